#pragma once
// The board scene with what the player's input needs besides: a main camera
// over the board, the board input and a scripted input source. Screen pixels
// of a cell come from the camera, so a test presses and drags exactly where
// the cells are drawn.
//
// The combination effects can be replaced by a recording one, which notes
// where and with which colours it was started and then gives its cells back
// at once, as the effects still to come will at their end.
#include <string>
#include <vector>

#include "BoardFixture.h"
#include "board/ControlAssistant.h"
#include "engine/Camera.h"
#include "engine/Input.h"
#include "engine/Sound.h"
#include "engine/Templates.h"
#include "foundation/SpawnStringBlockType.h"
#include "pieces/BlockInterface.h"
#include "pieces/BombMixEffect.h"
#include "pieces/PieceSpawn.h"
#include "pieces/SmallCandyMixEffect.h"
#include "pieces/SoundSFX.h"

namespace boardtest {

// What a started combination or candy roll saw.
struct MixRecord {
    std::string name;
    int x = -1, y = -1;
    int targetId = -2, subId = -2;
    Side rollSide = Side::Null;
};

inline std::vector<MixRecord>& MixRecords() {
    static std::vector<MixRecord> records;
    return records;
}

inline MixRecord RecordOf(Chip& effect, int targetId, int subId, Side side) {
    Slot* cell = effect.GetSlot();
    return {effect.gameObject().name(), cell ? cell->x : -1, cell ? cell->y : -1, targetId, subId, side};
}

class RecordingMixEffect : public BombMixEffect {
public:
    void StartMixEffect() override {
        MixRecords().push_back(RecordOf(*this, targetId, subId, Side::Null));
        destroingLock = false;
        destroing = true;
        StartRoutine(DestroyChipFunction());
    }
};

class RecordingCandyRoll : public SmallCandyMixEffect {
public:
    void Rolling(Side direction) override {
        MixRecords().push_back(RecordOf(*this, targetId, subId, direction));
        SmallCandyMixEffect::Rolling(direction);
    }
};

// An obstacle that only stands on its cell.
class StillBlock : public BlockInterface {};

class SwapFixture : public BoardFixture {
protected:
    void SetUp() override {
        BoardFixture::SetUp();
        MixRecords().clear();
        MakeInput();
    }

    void MakeInput() {
        engine::GameObject* eye = world->CreateObject("Main Camera");
        eye->SetTag(engine::Camera::kMainCameraTag);
        eye->transform().SetPosition({0, 0, -10});
        camera = eye->AddComponent<engine::Camera>();
        control = world->CreateObject("Control")->AddComponent<ControlAssistant>();
        control->controlCamera = camera;
        script = &world->Service<engine::InputSystem>().UseScript();
    }

    // A level of 20 moves on these rows, at rest.
    void BuildAtRest(const std::vector<std::string>& rowsTopFirst) {
        level->moveCount = 20;
        BuildBoard(rowsTopFirst);
        ASSERT_TRUE(StepUntilQuiet());
    }

    engine::Vector2 ScreenAt(int x, int y) const {
        engine::Vector3 p = camera->WorldToScreenPoint(At(x, y)->transform().position());
        return {p.x, p.y};
    }

    StillBlock* PutObstacle(int x, int y) {
        auto* block = world->CreateObject("Obstacle")->AddComponent<StillBlock>();
        At(x, y)->SetBlock(block);
        block->slot = At(x, y);
        return block;
    }

    // The combination effects (and the candy roll) record their start.
    static void RecordCombinations() {
        for (int k = static_cast<int>(SpawnStringBlockType::SimpleSimpleMixEffect);
             k <= static_cast<int>(SpawnStringBlockType::SmallCandyRainbowBombMixEffect); ++k) {
            auto kind = static_cast<SpawnStringBlockType>(k);
            const bool roll = kind == SpawnStringBlockType::SmallCandyMixEffect;
            engine::Templates::Register(PieceSpawn::BlockName(kind), [roll](engine::GameObject& root) {
                if (roll)
                    root.AddComponent<RecordingCandyRoll>();
                else
                    root.AddComponent<RecordingMixEffect>();
            });
        }
    }

    int Played(SFXIndex index) const {
        int n = 0;
        for (const auto& r : world->Service<engine::SoundManager>().History())
            n += r.clip == SoundSFX::GetClipName(index) ? 1 : 0;
        return n;
    }

    bool Swapping() const { return animator->Swaping(); }
    // Runs until the running swap (if any) and its turn have ended.
    bool StepUntilSwapAndTurnEnd(int maxFrames = 200) {
        return StepUntil([this] { return !Swapping() && gm->isTurnResultEnd && Quiet(); }, maxFrames);
    }

    engine::Camera* camera = nullptr;
    ControlAssistant* control = nullptr;
    engine::ScriptedInput* script = nullptr;
};

}  // namespace boardtest
