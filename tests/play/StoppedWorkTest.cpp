// Work of the level stopped half-way through a wait: however it is stopped
// (the level quit, the controller's routines stopped, the piece taken back by
// its pool, the panel hidden), no busy counter of the controller stays
// raised; one left raised would hold every later turn of the level.
#include <functional>
#include <string>

#include "LevelPlayFixture.h"
#include "pieces/PieceSpawn.h"
#include "play/CPanelGameUI.h"

namespace playtest {
namespace {

class StoppedWorkTest : public LevelPlayFixture {
protected:
    void PlayableLevel() {
        Level({"R R R R R R", "R R R R R R", "R R R R R R", "R R R R R R"}, 8, {{"N6", 30}});
        StartAndClose();
        ASSERT_TRUE(StepUntilPlayable());
    }
    // The names of the counters above 0, empty when all are at res
    std::string Raised() const {
        std::string names;
        for (const BusyCounter* c : {&gm->animate, &gm->matching, &gm->rolling, &gm->gravity,
                                     &gm->fillingMilkEffectCount, &gm->throwingMoveEffectCount,
                                     &gm->throwingCollectItemCount, &gm->SpewingCandyFactoryCount})
            if (c->value() != 0) names += std::string(names.empty() ? "" : ", ") + c->name();
        return names;
    }
    void Quit() {
        gm->OnPressButtonExit();
        ASSERT_EQ(Popups().TopKind(), PopupType::PopupGameQuit);
        ASSERT_TRUE(Popups().PressButton("ButtonOK"));
    }
};

TEST_F(StoppedWorkTest, NoCounterStaysRaisedWhenWorkIsStoppedMidWait) {
    constexpr int kCrow = static_cast<int>(CollectBlockType::Crow);
    struct Case {
        const char* name;
        // Starts the work and runs it into its wait; true once it holds its counter.
        std::function<bool()> start;
        std::function<void()> stop;
    };
    const auto quit = [this] { Quit(); };
    const auto stopController = [this] { gm->StopAllRoutines(); };
    const auto lineBomb = [this] {
        Chip* bomb = board->AddPowerup(2, 1, Powerup::ColorHBomb, -1);
        if (!bomb || !bomb->DestroyChip(-1, Side::Null, false)) return false;
        Step(3);  // into the sweep, a step of cells at a time
        return gm->matching > 0;
    };
    const Case cases[] = {
        {"the five-move warning when the level is quit",
         [this] {
             gm->StartRoutine(gm->ShowTextEffect(SpawnStringEffectType::TextEffect5Move));
             Step(2);
             return gm->animate == 1;
         },
         quit},
        {"the festival's text when the controller's routines stop",
         [this] {
             gm->ResultGameWin();
             Step(2);
             return gm->isBonusTime && gm->animate == 1;
         },
         stopController},
        {"the festival's conversions when the controller's routines stop",
         [this] {
             gm->ResultGameWin();
             return StepUntil([this] { return gm->MoveCount() < 8; }, 500);
         },
         stopController},
        {"a goal flight when the controller's routines stop",
         [this] {
             gm->countOfEachTargetCount[kCrow] = 1;
             engine::GameObject* crow = world->CreateObject("crow");
             crow->transform().SetPosition({0, -8 * 68, 0});  // a flight of one second
             gm->ThrowCollectItem(crow, CollectBlockType::Crow, 0, nullptr);
             Step(5);
             return gm->throwingCollectItemCount == 1;
         },
         stopController},
        {"bought moves flying in when the panel is hidden",
         [this] {
             world->CreateObject("Panel")->AddComponent<CPanelGameUI>();
             gm->ThrowPurchasedMoves(5);
             Step(5);
             return gm->throwingMoveEffectCount == 1;
         },
         [] { CPanelGameUI::Instance()->gameObject().SetActive(false); }},
        {"a swap when the board animator's routines stop",
         [this] {
             SwapNow(2, 1, Side::Right);
             Step(3);
             return animator->Swaping() && gm->animate == 1;
         },
         [this] { animator->StopAllRoutines(); }},
        {"a swap when the level is quit",
         [this] {
             SwapNow(2, 1, Side::Right);
             Step(3);
             return animator->Swaping() && gm->animate == 1;
         },
         quit},
        {"a line bomb's sweep when its piece goes back to its pool", lineBomb,
         [this] {
             for (Chip* chip : world->FindAll<Chip>())
                 if (chip->destroing) PieceSpawn::DespawnBlock(&chip->gameObject());
         }},
        {"a line bomb's sweep when the level is quit", lineBomb, quit},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RestartWorld(5);
        SceneControlManager::Instance()->CurrentSceneType = SceneType::Game;
        HeadlessRun::RegisterEffectStandIns();
        PlayableLevel();
        ASSERT_TRUE(c.start()) << "not at work: " << Raised();
        c.stop();
        EXPECT_TRUE(StepUntil([this] { return Raised().empty(); }, 300)) << "still raised: " << Raised();
        EXPECT_FALSE(animator->Swaping());
    }
}

}  // namespace
}  // namespace playtest
