// The crush entry points: every hit on a cell (matches, specials,
// combinations, boosters, the level controller) goes through SlotCrush or
// BlockCrush, and SetScore scores one crushed cell.
#include <algorithm>

#include "board/BoardManager.h"
#include "board/Slot.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "foundation/Utils.h"
#include "level/MapBoardData.h"
#include "level/MapData.h"
#include "pieces/BlockInterface.h"
#include "pieces/Chip.h"
#include "pieces/ChocolateJail.h"
#include "pieces/GreenSlimeChild.h"
#include "play/GameMain.h"
#include "play/ScoreEffect.h"
#include "play/ScoreManager.h"

namespace game {

void BoardManager::NotifyAreasOfCrush(int x, int y) {
    if (!boardData) return;
    for (auto& area : boardData->listMovingSlot) area.CheckTriggerCrushSlot(x, y);
    for (auto& area : boardData->listRotationSlot) area.CheckTriggerCrushSlot(x, y);
}

bool BoardManager::SlotCrush(int x, int y, bool radius, ScoreType scoreType, bool includeCrushChip,
                             int addScoreBlockCount, int fromCrushId, Side crushDir, bool doPaintJelly, int subId) {
    NotifyAreasOfCrush(x, y);
    Slot* slot = GetSlot(x, y);
    GameMain* gm = GameMain::main.Get();
    const GoalTarget goal = MapData::main ? MapData::main->target : GoalTarget::Score;
    if (slot) {
        if (!slot->canBeCrush) return false;
        if (BlockInterface* block = slot->GetBlock()) {
            // These cover a piece: the hit stays on the cell.
            if (dynamic_cast<ChocolateJail*>(block) || dynamic_cast<GreenSlimeChild*>(block)) radius = false;
        } else if (goal == GoalTarget::RescueVS) {
            if (gm && gm->currentTurn != VSTurn::Player)
                slot->RockCandyFill();
            else
                slot->RockCandyCrush();
        } else if (goal == GoalTarget::Jelly) {
            if (doPaintJelly) slot->PaintJelly();
        } else {
            slot->RockCandyCrush();
        }
        if (includeCrushChip) CrushPieceOfSlot(slot, scoreType, addScoreBlockCount, fromCrushId, crushDir);
    }
    return BlockCrush(x, y, radius, fromCrushId, subId);
}

void BoardManager::CrushPieceOfSlot(Slot* slot, ScoreType scoreType, int addScoreBlockCount, int fromCrushId,
                                    Side crushDir) {
    Chip* chip = slot->GetChip();
    // An invulnerable piece (a special just made) takes no hit, and one that
    // is merging into a special or already going has been counted.
    if (!chip || chip->isMuteki || chip->isCombineBomb || chip->destroing) return;
    if (!chip->gameObject().activeInHierarchy()) return;
    const int colour = chip->id;
    // A line bomb reached from along its own line turns across it first, so
    // that it always fires across the hit's direction.
    const bool alongRow = crushDir == Side::Right || crushDir == Side::Left;
    const bool alongColumn = crushDir == Side::Top || crushDir == Side::Bottom;
    if (chip->chipType == ChipType::HBomb && alongRow)
        AddPowerup(slot->x, slot->y, Powerup::ColorVBomb, chip->id);
    else if (chip->chipType == ChipType::VBomb && alongColumn)
        AddPowerup(slot->x, slot->y, Powerup::ColorHBomb, chip->id);
    // Only a piece that goes scores: a crush that the piece refuses or that
    // its cell's obstacle takes in its place destroys nothing.
    Chip* now = slot->GetChip();
    if (now && now->DestroyChip(fromCrushId, crushDir, false))
        SetScore(slot->x, slot->y, scoreType, colour, addScoreBlockCount);
}

bool BoardManager::BlockCrush(int x, int y, bool radius, int fromCrushId, int subId) {
    Slot* slot = GetSlot(x, y);
    if (slot && !slot->canBeCrush) return false;
    if (radius && !(slot && slot->GetBlock())) {
        for (Side side : Utils::straightSides) {
            const int nx = x + Utils::SideOffsetX(side), ny = y + Utils::SideOffsetY(side);
            Slot* near = GetSlot(nx, ny);
            if (near && !near->canBeCrush) continue;
            BlockInterface* block = near ? near->GetBlock() : nullptr;
            if (block && block->CanBeCrushedByNearSlot()) block->BlockCrush(fromCrushId, subId);
        }
    }
    BlockInterface* block = slot ? slot->GetBlock() : nullptr;
    if (!block) return false;
    const bool wasDestroying = block->destroying;
    block->BlockCrush(fromCrushId, subId);
    return !wasDestroying;
}

void BoardManager::DelaySlotCrush(float delay, int x, int y, bool radius, ScoreType scoreType, bool includeCrushChip,
                                  int addScoreBlockCount, int fromCrushId, Side crushDir, bool doPaintJelly,
                                  int subId) {
    StartRoutine(DelaySlotCrushRoutine(delay, x, y, radius, scoreType, includeCrushChip, addScoreBlockCount,
                                       fromCrushId, crushDir, doPaintJelly, subId));
}

engine::Routine BoardManager::DelaySlotCrushRoutine(float delay, int x, int y, bool radius, ScoreType scoreType,
                                                    bool includeCrushChip, int addScoreBlockCount, int fromCrushId,
                                                    Side crushDir, bool doPaintJelly, int subId) {
    co_await engine::WaitSeconds(delay);
    SlotCrush(x, y, radius, scoreType, includeCrushChip, addScoreBlockCount, fromCrushId, crushDir, doPaintJelly,
              subId);
}

void BoardManager::SetScore(int x, int y, ScoreType scoreType, int colorId, int addScoreBlockCount) {
    GameMain* gm = GameMain::main.Get();
    if (!gm || scoreType == ScoreType::None) return;
    if (MapData::main && MapData::main->target == GoalTarget::RescueVS && gm->currentTurn != VSTurn::Player) return;
    Slot* slot = GetSlot(x, y);
    if (!slot) return;
    // Wide enough for any unit, block count and combo; the sum saturates.
    long long points = ScoreManager::Instance().GetScoreUnit(scoreType);
    if (addScoreBlockCount > 0) points += static_cast<long long>(addScoreBlockCount) * ScoreManager::baseBlockScore;
    if (!gm->isBonusTime) points *= std::max(1, gm->ComboCount);
    gm->SetScore(ScoreManager::Add(gm->Score(), points));
    ScoreEffect::SetScoreEffect(ScoreManager::Add(0, points), slot->transform().position(), colorId);
}

}  // namespace game
