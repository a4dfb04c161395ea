/*
 * Adds each hit to a milk height kept in GameMain, so hits on different cartons add up, and has
 * the board make the matching row. The hit that brings the height to its target clears the listed
 * bells and cartons.
 */
#include "pieces/MilkCarton.h"

#include <vector>

#include "engine/World.h"
#include "pieces/PieceServices.h"

namespace game {

void MilkCarton::BlockCrush(int /*fromCrushId*/, int /*subId*/) {
    GameMain* gm = pieces::Controller();
    if (destroying || !gm) return;
    ++gm->curOreoMilkHeight;
    BoardManager* board = pieces::Board();
    if (board) board->GenerateMilkTileRow(gm->curOreoMilkHeight);
    if (gm->curOreoMilkHeight != gm->targetOreoMilkHeight) return;
    // Set before the removals, so a further hit on this carton does not raise the milk again.
    destroying = true;
    gm->canMakeOreoCracker = true;
    if (!board) return;
    for (const engine::Ref<engine::GameObject>& bell : board->listCowBell)
        if (engine::GameObject* obj = bell.Get()) world().Destroy(obj);
    board->listCowBell.clear();
    // Taken first: the list is the board's, and a removal may reach it.
    const std::vector<engine::Ref<MilkCarton>> cartons = std::move(board->listMilkCarton);
    board->listMilkCarton.clear();
    for (const engine::Ref<MilkCarton>& ref : cartons)
        if (MilkCarton* carton = ref.Get()) carton->DestroyMilkCarton();
}

}  // namespace game
