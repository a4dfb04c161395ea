/*
 * Keeps a generator cell supplied: when falls are allowed and the cell is empty, unblocked and not
 * paused, its frame step asks the board for a piece one pitch upstream. A bring-down object or
 * cracker is tried first; failing that, a cell with a probability list draws from it, and other
 * cells work through their scripted list. A just-generated flag on GameMain is shared by the
 * generators.
 */
#include "board/SlotGenerator.h"

#include <algorithm>

#include "board/BoardManager.h"
#include "board/RefOf.h"
#include "board/Slot.h"
#include "board/SlotForChip.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Transform.h"
#include "level/MapBoardData.h"
#include "level/MapData.h"
#include "level/MapDataGeneratorDrop.h"
#include "level/MapDataGeneratorSpecialDrop.h"
#include "pieces/Chip.h"
#include "play/GameMain.h"

namespace game {

void SlotGenerator::OnCreate() {
    slot = GetComponent<Slot>();
    slotForChip = RefOf(GetComponent<SlotForChip>());
    Slot* cell = slot.Get();
    if (!cell) return;
    cell->generator = true;
    // The offset points against the drop direction: a cell that drops down spawns above itself.
    // The direction is read once, so it must be set before this component is created.
    const float pitch = BoardManager::slotoffset;
    switch (cell->DropDir()) {
        case DropDirection::Down: vCreateOffset = {0, pitch, 0}; break;
        case DropDirection::Right: vCreateOffset = {-pitch, 0, 0}; break;
        case DropDirection::Left: vCreateOffset = {pitch, 0, 0}; break;
        case DropDirection::Up: vCreateOffset = {0, -pitch, 0}; break;
    }
}

void SlotGenerator::OnUpdate() {
    GameMain* gm = GameMain::main.Get();
    if (!gm) return;
    // Most frames the cell holds a piece and the flag below is down already:
    // then the step neither clears nor makes anything.
    if (const SlotForChip* held = slotForChip.Get(); held && held->GetChip() && !gm->isJustGenerateChip) return;
    BoardManager* board = BoardManager::main.Get();
    Slot* cell = slot.Get();
    SlotForChip* holder = slotForChip.Get();
    if (!gm || !board || !MapData::main || !cell || !holder || !board->boardData) return;
    // A filled cell gets this far only while the flag is up, just to lower it; the holder test
    // below then stops it.
    gm->isJustGenerateChip = false;
    if (!gm->CanIGravity() || holder->GetChip() || cell->GetBlock() || cell->isPausingGravity) return;

    const engine::Vector3 spawn = transform().position() + vCreateOffset;
    if (ReleaseBringDown(spawn)) return;
    if (board->dicGeneratorSpecialDrop.contains(BoardPosition(cell->x, cell->y)))
        SpawnFromProbabilityList(spawn);
    else
        SpawnFromScriptedList(spawn);
    board->SetChipPositionNextDownChip(cell->x, cell->y);
    gm->isJustGenerateChip = true;
}

// True when the step ended with a bring-down object or a cracker.
bool SlotGenerator::ReleaseBringDown(engine::Vector3 spawn) {
    GameMain* gm = GameMain::main.Get();
    BoardManager* board = BoardManager::main.Get();
    Slot* cell = slot.Get();
    // Created minus already collected: with a target of 10, 7 remaining and 5 created, 5 + 7 - 10
    // = 2 are still out.
    const int onBoard = gm->createdBringDownCount + gm->targetBringDownRemainCount - gm->targetBringDownCount;
    if (onBoard >= MapData::main->keepShowBringDownObjectCount) return false;
    if (gm->createdBringDownCount >= gm->targetBringDownCount) return false;
    if (!MapBoardData::InBoard(cell->x, cell->y) || !board->bringDownGenerator[cell->x][cell->y]) return false;
    switch (MapData::main->target) {
        case GoalTarget::BringDown: board->GetBringDownChip(cell->x, cell->y, spawn); return true;
        case GoalTarget::CollectCracker:
            // Returning false lets OnUpdate go on to an ordinary piece while crackers are held
            // back.
            if (!gm->canMakeOreoCracker) return false;
            board->GetOreoCrackerChip(cell->x, cell->y, spawn);
            return true;
        default: return false;
    }
}

// AddPowerup is given no spawn point, so its piece is moved there afterwards; a null result is
// passed over.
void SlotGenerator::MoveTo(Chip* chip, engine::Vector3 spawn) {
    if (chip) chip->transform().SetPosition(spawn);
}

void SlotGenerator::SpawnFromProbabilityList(engine::Vector3 spawn) {
    BoardManager* board = BoardManager::main.Get();
    Slot* cell = slot.Get();
    const MapDataGeneratorSpecialDrop* list = board->dicGeneratorSpecialDrop[BoardPosition(cell->x, cell->y)].get();
    if (!list || list->totalProb <= 0 || GameMain::main->isGameResult) {
        board->GetNewSimpleChip(cell->x, cell->y, spawn);
        return;
    }
    const int r = engine::Random::Global().Range(0, list->totalProb);
    int sum = 0;
    for (const MapDataDropProbBlock& entry : list->dropBlocks) {
        sum += entry.prob;
        // The first entry whose running sum exceeds r wins: weights 30, 0 and 70 with r = 30 pass
        // the first two and take the third. totalProb must equal the sum of the weights, or a draw
        // can pass them all.
        if (r >= sum || entry.prob < 1) continue;
        // Listed colours start at 1. A listed 0 becomes colour 0 here, whereas the scripted list
        // takes it as a random colour.
        const int colour = std::max(0, entry.chipColor - 1);
        const auto kind = static_cast<Powerup>(MapData::ChipTypeToPowerup(entry.chipType));
        if (kind == Powerup::Chameleon)
            board->GetNewSimpleChip(cell->x, cell->y, spawn, board->boardData->GetRandomChip());
        else if (kind != Powerup::None)
            MoveTo(board->AddPowerup(cell->x, cell->y, kind, colour), spawn);
        else
            board->GetNewSimpleChip(cell->x, cell->y, spawn, colour);
        return;
    }
}

void SlotGenerator::SpawnFromScriptedList(engine::Vector3 spawn) {
    BoardManager* board = BoardManager::main.Get();
    Slot* cell = slot.Get();
    // Once the script is used up, the cell goes on with simple pieces and no colour of its own
    // choosing.
    if (generatorDropIndex >= MapData::MaxDropList) {
        board->GetNewSimpleChip(cell->x, cell->y, spawn);
        return;
    }
    auto it = board->dicGeneratorDrop.find(BoardPosition(cell->x, cell->y));
    if (it == board->dicGeneratorDrop.end() || !it->second) return;
    const MapDataDropBlock& entry = it->second->dropBlocks[generatorDropIndex];
    const int colour = entry.chipColor == 0 ? board->boardData->GetRandomChip() : entry.chipColor - 1;
    const auto kind = static_cast<Powerup>(MapData::ChipTypeToPowerup(entry.chipType));
    if (kind != Powerup::None)
        MoveTo(board->AddPowerup(cell->x, cell->y, kind, colour), spawn);
    else
        board->GetNewSimpleChip(cell->x, cell->y, spawn, colour);
    // Bring-down releases end the step before this point, so they use up no entry.
    ++generatorDropIndex;
}

}  // namespace game
