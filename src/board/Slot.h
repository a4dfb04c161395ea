#pragma once
// One board cell: its coordinates, its links to the eight neighbouring
// cells, walls, drop direction, gravity pause, its obstacle and its layers.
// A cell object also carries its piece holder (SlotForChip) and its falling
// step (SlotGravity), and may carry a generator or a teleport.
//
// x is the column (0 at the left), y the row (0 at the bottom).
#include <array>
#include <string>
#include <vector>

#include "board/BoardChanges.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/SpriteRenderer.h"
#include "foundation/DropDirection.h"
#include "foundation/Side.h"

namespace game {

class BlockInterface;
class Chip;
class RockCandy;
class SlotForChip;
class SlotGravity;

class Slot : public engine::Component {
public:
    static constexpr int kSideCount = 9;  // Side values 0..8, Null unused

    bool gravity = true;  // pieces may fall into and through the cell
    bool canBeCrush = true;
    bool canBeControl = true;
    bool isPausingGravity = false;
    bool generator = false;
    bool teleportTarget = false;
    bool isRailRoad = false;
    engine::Ref<Slot> railNextSlot;
    engine::Ref<engine::GameObject> railImageObject;
    bool isSafeObs = false;
    float fillingMilkEffectTime = 1.017f;
    bool isFillSweet = false;
    bool IsFilledSweet = false;
    engine::Ref<engine::SpriteRenderer> MilkLayer;
    std::vector<Side> fillingSide;
    int fillMilkFrameCount = 0;
    engine::Ref<BlockInterface> block;
    bool initialized = false;
    int x = 0;
    int y = 0;
    engine::Ref<RockCandy> rockCandy;
    DropDirection dropDirection = DropDirection::Down;
    bool IsPaintedJelly = false;
    engine::Ref<engine::SpriteRenderer> JellyLayer;
    float delayPaintJellyTime = 1.4f;
    float jellyEffectSpeed = 1;
    static inline bool isFirstJellyComplete = false;
    static inline int jellyModeTileTestLogicIndex = 0;
    engine::Ref<engine::SpriteRenderer> EmptyLayer;
    // Indexed by Side; empty where there is no neighbour or a wall cut the link.
    std::array<engine::Ref<Slot>, kSideCount> nearSlot{};
    // Indexed by Side, straight sides only.
    std::array<bool, 5> wallMask{};
    std::array<bool, 5> dropWallMask{};
    engine::Ref<SlotForChip> slotForChip;
    engine::Ref<SlotGravity> slotGravity;
    engine::Ref<engine::SpriteRenderer> SlotSpriteRenderer;
    bool bringDownEndSlot = false;
    bool isInfinityPauseGravity = false;

    // Runs once: links, wall masks and, on milk levels, the hidden milk layer.
    void Initialize();

    // Called for every neighbour of every cell in per-frame scans: kept inline.
    Slot* Item(Side side) const {
        const int i = static_cast<int>(side);
        return i > 0 && i < kSideCount ? nearSlot[i].Get() : nullptr;
    }
    Chip* GetChip() const;
    // Writes the board's chip grid too; none empties the holder.
    void SetChip(Chip* chip);
    BlockInterface* GetBlock() const;
    void SetBlock(BlockInterface* obstacle);

    DropDirection DropDir() const { return dropDirection; }
    void SetDropDirection(DropDirection direction) {
        dropDirection = direction;
        BoardChanges::NoteLinks();
    }
    bool DropLock() const { return dropLock_; }
    void SetDropLock(bool on) { dropLock_ = on; }

    // The side from which pieces enter the cell.
    Side GetSideSlotHead() const;
    // The neighbour whose pieces fall into this cell, whatever its own direction.
    Slot* GetNearSlotDropHead() const;
    // Neighbours relative to the drop direction, facing the fall.
    Slot* GetNearSlotDropUp() const;
    Slot* GetNearSlotDropDown() const;
    Slot* GetNearSlotDropLeft() const;
    Slot* GetNearSlotDropRight() const;
    Slot* GetNearSlotDropDownLeft() const;
    Slot* GetNearSlotDropDownRight() const;

    // Cuts the link on that side in both directions.
    void SetWall(Side side);
    void SetDropWall(Side side);
    bool IsExistDropWall() const;

    bool GetShadow() const;
    // Whether a piece is on its way into the cell from upstream.
    bool GetChipShadow() const;

    // time > 0 pauses falls for that long (the latest timed pause wins);
    // time <= 0 until ResumeGravity.
    void PauseGravity(float time);
    void ResumeGravity();

    void SetSlotBackground(int index);
    // The rail picture of code 1..16; any other code shows none.
    void SetRailImage(int index);
    void GenerateEmptyLayer();
    void EnableEmptyLayer();
    void DisableEmptyLayer();

    // The cell's rock-candy layer, made from the board record: a crush takes
    // a level off and may free a rescue figure; clearing it (an obstacle set
    // over it) counts nothing. Refilling rock candy does
    // nothing in this game.
    void GenerateRockCandy(int layer);
    bool IsExistRockCandy() const;
    void RockCandyCrush();
    void RockCandyRemove();
    void RockCandyFill() {}

    // Jelly levels: the hidden jelly layer, painted once by a crush (counted
    // toward the goal when decreaseCollect) or by the opening flight.
    void GenerateJellyLayer();
    void PaintJelly(bool decreaseCollect = true);
    void PaintJellyFirst();

    // Milk: one fill step of the road (milk comes in from the filled
    // neighbours and the entry gate), and the cracker milk shown at once.
    void FillMilk();
    void FillMilkTile();
    // The current fill run has passed its first step: milk may go on diagonally.
    bool IsEnableContinuousDiagonalFill() const { return fillMilkFrameCount > 0; }
    // Milk may cross a diagonal only beside a straight neighbour that holds milk.
    bool IsMilkBesideDiagonal(Side diagonal) const;
    // One milk-flow effect has ended.
    void InvokeBubbleEffectDespawn();
    static constexpr float kFillMilkStepTime = 0.12f;

    // Places the cell at the board position of its x and y.
    void SetPositionByGrid();
    // One row up in the grid; Dig also places the cell there.
    void MoveGrid() {
        ++y;
        BoardChanges::Note();
    }
    void Dig() {
        MoveGrid();
        SetPositionByGrid();
    }

protected:
    void OnCreate() override;
    void OnDestroy() override;
    bool WantsUpdate() const override { return false; }

private:
    Slot* Near(Side side) const { return nearSlot[static_cast<int>(side)].Get(); }
    Slot* RelativeNeighbour(int column) const;
    engine::Routine ResumeGravityAfter(float time);
    engine::Ref<engine::SpriteRenderer> MakeLayer(const std::string& templateName, bool childRenderer);
    bool CanPaintJelly() const;
    engine::Routine delayPaintJelly();
    engine::Routine delayPaintJellyFirst();
    engine::Routine FillingMilk();
    engine::Routine waitNextFrameMilkFill();
    void ShowMilkLayer(bool show);

    bool dropLock_ = false;
    engine::RoutineHandle pauseRoutine_;
};

}  // namespace game
