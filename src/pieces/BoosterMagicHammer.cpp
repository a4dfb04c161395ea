/*
 * Runs the hammer from choosing to the end of the turn. UseMagicHammer waits for a target cell,
 * plays the strike effect there, crushes the cell and then passes it to ProcessWorkingBlock.
 * CheckCanCrush decides beforehand which cells the aiming accepts. The static isMagicHammerUsing
 * spans the whole run, so each way out of it has to leave the flag in the right state.
 */
#include "pieces/BoosterMagicHammer.h"

#include "board/BoardManager.h"
#include "board/Slot.h"
#include "engine/Templates.h"
#include "engine/World.h"
#include "pieces/BlockInterface.h"
#include "pieces/CandyFactory.h"
#include "pieces/Chip.h"
#include "pieces/GreenSlimeParent.h"
#include "pieces/PastryBag.h"
#include "pieces/SoundSFX.h"
#include "play/GameMain.h"
#include "play/ScoreType.h"

namespace game {
namespace {

constexpr float kStrikeDelay = 0.5f;
constexpr float kHammerLife = 0.8f;

}  // namespace

void BoosterMagicHammer::ForceStart() {
    boosterType = BoosterType::Hammer;
    Booster::ForceStart();
}

void BoosterMagicHammer::UseBooster(bool isTutorial) {
    ChooseBoardBooster(isTutorial, "Select a Gem or an Obstacle you want removed!", SFXIndex::GameItemButtonClickHammer);
}

void BoosterMagicHammer::CancelBooster() { Booster::CancelBooster(); }

void BoosterMagicHammer::OnDestroy() {
    // The flag is static and outlives this object. A hammer destroyed while chosen or resolving
    // clears it here, or it could still read true on the next board.
    if (onSelect || resolving_) isMagicHammerUsing = false;
    Booster::OnDestroy();
}

bool BoosterMagicHammer::CheckCanCrush(Slot* cell) {
    if (!cell || !cell->canBeCrush) return false;
    // An obstacle decides alone: the piece in the same cell is looked at only when there is no
    // obstacle.
    if (const BlockInterface* block = cell->GetBlock()) return block->EnableBoosterHammer();
    const Chip* chip = cell->GetChip();
    return chip && chip->chipType != ChipType::BringDown && chip->chipType != ChipType::CandyChip;
}

void BoosterMagicHammer::ProcessWorkingBlock(Slot* cell) {
    // The obstacle is read afresh from the cell, because the crush before this call may have
    // removed it; then nothing is left to set off.
    BlockInterface* block = cell ? cell->GetBlock() : nullptr;
    if (!block) return;
    const IBlockType kind = block->blockType;
    // The range test relies on the six factory kinds being consecutive in IBlockType.
    if (kind >= IBlockType::CandyFactory_1 && kind <= IBlockType::CandyFactory_6) {
        if (auto* factory = dynamic_cast<CandyFactory*>(block)) factory->SpewCandyByBooster(BoosterType::Hammer);
    } else if (kind == IBlockType::GreenSlime) {
        if (auto* slime = dynamic_cast<GreenSlimeParent*>(block)) slime->CrushByBooster(BoosterType::Hammer);
    } else if (kind == IBlockType::PastryBag) {
        if (auto* bag = dynamic_cast<PastryBag*>(block)) bag->CrushByBooster(BoosterType::Hammer);
    }
}

engine::Routine BoosterMagicHammer::UseMagicHammer() {
    isMagicHammerUsing = true;
    // Shared with Aim, which fills it in. Still empty afterwards means that no cell was chosen.
    auto target = std::make_shared<std::optional<BoardPosition>>();
    co_await Aim(target);
    if (!*target) {
        isMagicHammerUsing = false;
        co_return;
    }
    const int x = (*target)->x, y = (*target)->y;
    if (!BeginResolving()) co_return;
    GameMain* gm = GameMain::main.Get();
    BoardManager* board = BoardManager::main.Get();
    engine::GameObject* copy = MakeEffectCopy(kTemplate);
    const engine::Vector3 at = board->GetSlotPosition(x, y);
    copy->transform().SetPosition({at.x, at.y, 0});
    // Held as a Ref because the effect may be gone by the time the wait is over.
    const engine::Ref<engine::GameObject> copyRef(copy);
    co_await engine::WaitSeconds(kStrikeDelay);
    // The board is fetched again after the wait, as the pointer from before it may no longer be
    // valid.
    if ((board = BoardManager::main.Get()))
        board->SlotCrush(x, y, false, ScoreType::ChipCrushByItemBlock, true, 0, -1, Side::Null, false, -1);
    SoundSFX::Play(SFXIndex::GameItemUseHammer);
    if (board) ProcessWorkingBlock(board->GetSlot(x, y));
    ShowChosen(false);
    ReleasePressed();
    CompleteUseBooster();
    // The effect outlasts the strike: 0.5 s before it and 0.8 s after, about 1.3 s in all.
    if (engine::GameObject* c = copyRef.Get()) world().Destroy(c, kHammerLife);
    resolving_ = false;
    if ((gm = GameMain::main.Get())) {
        gm->isPlaying = true;
        gm->TurnEndAfterUsingBooster();
    }
    ReleasePressed();
    isMagicHammerUsing = false;
}

}  // namespace game
