/*
 * Drops the pack's effect copy on the aimed cell, clears the cell, and puts a
 * RainbowRainbowMixEffect piece there to play the explosion. The piece that ClearCellForBomb set
 * aside returns only after that effect has ended. Play stays halted from BeginResolving to
 * EndBoardTurn.
 */
#include "pieces/BoosterCandyPack.h"

#include "board/BoardManager.h"
#include "board/Slot.h"
#include "engine/World.h"
#include "pieces/BlockInterface.h"
#include "pieces/CameraShake.h"
#include "pieces/Chip.h"
#include "pieces/PieceSpawn.h"
#include "pieces/RainbowChipMixEffect.h"
#include "pieces/SoundSFX.h"
#include "play/GameMain.h"

namespace game {
namespace {

constexpr float kDropRaise = 107;
constexpr float kShakeDelay = 0.16f;
constexpr float kLandDelay = 2.14f;
constexpr float kPackLife = 1.0f;

}  // namespace

void BoosterCandyPack::ForceStart() {
    boosterType = BoosterType::CandyPack;
    Booster::ForceStart();
}

// An obstacle's own answer decides alone, whatever piece lies under it; without one, only a
// SimpleChip passes.
bool BoosterCandyPack::CheckCanCrush(Slot* cell) {
    if (!cell || !cell->canBeCrush) return false;
    if (const BlockInterface* block = cell->GetBlock()) return block->EnableBoosterCandyPack();
    const Chip* chip = cell->GetChip();
    return chip && chip->chipType == ChipType::SimpleChip;
}

void BoosterCandyPack::UseBooster(bool isTutorial) {
    ChooseBoardBooster(isTutorial, "Select a position to place the Gem Bomb!", SFXIndex::GameItemButtonClickCandyBomb);
}

engine::Routine BoosterCandyPack::UseCandyPack() {
    auto target = std::make_shared<std::optional<BoardPosition>>();
    co_await Aim(target);
    if (!*target) co_return;
    const int x = (*target)->x, y = (*target)->y;
    if (!BeginResolving()) co_return;
    BoardManager* board = BoardManager::main.Get();
    const engine::Ref<engine::GameObject> copy(MakeEffectCopy(kTemplate));
    ShowChosen(false);
    SoundSFX::Play(SFXIndex::GameItemUseCandyBomb);
    const engine::Vector3 at = board->GetSlotPosition(x, y);
    copy->transform().SetPosition({at.x, at.y + kDropRaise, at.z});
    co_await engine::WaitSeconds(kShakeDelay);
    ShakeMainCamera(0.3f, 3);
    co_await engine::WaitSeconds(kLandDelay);
    int colour = 0;
    const engine::Ref<Chip> aside = ClearCellForBomb(x, y, &colour);
    // The waits add up to 0.16 + 2.14 = 2.3 seconds, so board and cell are looked up afresh
    // instead of relying on the earlier pointer.
    board = BoardManager::main.Get();
    Slot* cell = board ? board->GetSlot(x, y) : nullptr;
    engine::GameObject* obj = cell ? PieceSpawn::Block(SpawnStringBlockType::RainbowRainbowMixEffect) : nullptr;
    auto* king = obj ? obj->GetComponent<RainbowRainbowMixEffect>() : nullptr;
    if (king) {
        cell->SetChip(king);
        king->transform().SetLocalPosition({0, 0, 0});
        // Awaited because the effect occupies the cell; putting the kept piece back sooner would
        // replace it while it works.
        co_await king->StartRoutine(king->BoosterKingCandyEffect());
    }
    PutBack(x, y, aside);
    CompleteUseBooster();
    ReleasePressed();
    if (engine::GameObject* c = copy.Get()) world().Destroy(c, kPackLife);
    // Cleared before the turn ends, so IsBusy no longer reports this booster when the turn code
    // runs.
    resolving_ = false;
    EndBoardTurn();
    ReleasePressed();
}

}  // namespace game
