/*
 * Turns the aimed cell into a row or column bomb and sets it off at once. Both kinds share one
 * routine, and boosterType alone picks which bomb is spawned. The bomb takes the colour of the
 * piece it replaces, or 0 when an obstacle was hit or the cell had no piece.
 */
#include "pieces/BoosterLineBomb.h"

#include "board/BoardManager.h"
#include "board/Slot.h"
#include "foundation/SpawnStringBlock.h"
#include "pieces/BlockInterface.h"
#include "pieces/BoosterCandyPack.h"
#include "pieces/Chip.h"
#include "pieces/SoundSFX.h"
#include "play/GameMain.h"

namespace game {

void BoosterHBomb::ForceStart() {
    boosterType = BoosterType::HBomb;
    Booster::ForceStart();
}

void BoosterVBomb::ForceStart() {
    boosterType = BoosterType::VBomb;
    Booster::ForceStart();
}

bool BoosterLineBomb::CheckCanCrush(Slot* cell) { return BoosterCandyPack::CheckCanCrush(cell); }

void BoosterLineBomb::UseBooster(bool isTutorial) {
    // While a free use is marked, presses and cancels are both ignored. CompleteUseItem or the
    // level-end listener clears the mark.
    if (isUsingAdItem) return;
    ChooseBoardBooster(isTutorial, GuideText(), SFXIndex::GameItemButtonClickCandyBomb);
}

void BoosterLineBomb::CancelBooster() {
    if (isUsingAdItem) return;
    Booster::CancelBooster();
}

engine::Routine BoosterLineBomb::UseCandyPack() {
    auto target = std::make_shared<std::optional<BoardPosition>>();
    co_await Aim(target);
    if (!*target) co_return;
    const int x = (*target)->x, y = (*target)->y;
    if (!BeginResolving()) co_return;
    BoardManager* board = BoardManager::main.Get();
    ShowChosen(false);
    SoundSFX::Play(SFXIndex::GameItemUseHammer);
    int colour = 0;
    const engine::Ref<Chip> aside = ClearCellForBomb(x, y, &colour);
    Slot* cell = board->GetSlot(x, y);
    engine::GameObject* obj = !cell ? nullptr
                              : boosterType == BoosterType::HBomb ? SpawnStringBlock::GetSpawnBlockObjectHBomb(colour)
                                                                  : SpawnStringBlock::GetSpawnBlockObjectVBomb(colour);
    if (Chip* bomb = obj ? obj->GetComponent<Chip>() : nullptr) {
        cell->SetChip(bomb);
        bomb->transform().SetLocalPosition({0, 0, 0});
        // Destroying the bomb is what fires it; the kept piece goes back into the cell straight
        // afterwards, without a wait.
        bomb->DestroyChip(-1, Side::Null, false);
    }
    PutBack(x, y, aside);
    CompleteUseBooster();
    ReleasePressed();
    resolving_ = false;
    EndBoardTurn();
    ReleasePressed();
}

}  // namespace game
