#pragma once
// One board (sub-map) of a level: parallel 9 by 9 grids indexed [x][y]
// (x the column from the left, y the row from the bottom), the generators,
// rails, moving and rotating areas and road gates. It is read from a board
// record's token texts and written back into the same texts; the level
// build prepares it for play and the editor changes it cell by cell.
#include <array>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/BoardPosition.h"
#include "foundation/DropDirection.h"
#include "foundation/RescueGingerManSize.h"
#include "level/BoardGrid.h"
#include "level/ChipType.h"
#include "level/GoalTarget.h"
#include "level/IBlockType.h"
#include "level/MapDataGeneratorDrop.h"
#include "level/MapDataGeneratorSpecialDrop.h"
#include "level/MapDataMovingSlot.h"
#include "level/MapDataRotationSlot.h"
#include "level/MovingDirection.h"
#include "level/PositionMap.h"

namespace game {

struct PacketGameMapData;

class MapBoardData {
public:
    static constexpr std::array<int, 6> kDefaultDropBlockProb{25, 25, 25, 25, 0, 0};

    BoardGrid<IBlockType> blocks{};
    BoardGrid<bool> bringDownGenerator{};
    BoardGrid<bool> bringDownGoal{};
    int chipCount = 0;  // colours with a weight, counted for play
    // Piece colour: 1..6, 0 random, -1 no piece (0..5 once generated for play).
    BoardGrid<int> chips{};
    BoardGrid<int> clothButton{};
    // Generator records are shared with the board engine's copies of these maps.
    PositionMap<std::shared_ptr<MapDataGeneratorDrop>> dicGeneratorDropBlock;
    PositionMap<std::shared_ptr<MapDataGeneratorSpecialDrop>> dicGeneratorSpecialDropBlock;
    PositionMap<BoardPosition> dicRailNextPosition;
    std::array<int, 6> dropBlockProb = kDefaultDropBlockProb;  // weights of colours 1..6
    BoardGrid<DropDirection> dropDirection{};
    BoardGrid<bool> dropLock{};
    std::vector<int> dropRandomChipColor;  // weighted list of 0-based colours
    BoardGrid<bool> dropWallsH{};
    BoardGrid<bool> dropWallsV{};
    int gateEnterX = -1;
    int gateEnterY = -1;
    int gateExitX = -1;
    int gateExitY = -1;
    int height = 9;
    BoardGrid<int> inOrder{};  // order number of a number chocolate
    bool isNewMap = false;     // the editor has not stored this board yet
    BoardGrid<bool> jellyTile{};
    BoardGrid<int> knot{};
    std::vector<MapDataMovingSlot> listMovingSlot;
    std::vector<MapDataRotationSlot> listRotationSlot;
    BoardGrid<bool> milkTile{};
    // The editor's copies for a test play; not allocated until it makes them.
    std::optional<BoardGrid<IBlockType>> orgBlocks;
    std::optional<BoardGrid<int>> orgChips;
    std::optional<BoardGrid<RescueGingerManSize>> orgRescueGingerManSize;
    std::optional<BoardGrid<bool>> orgSlots;
    std::optional<BoardGrid<int>> orgTunnel;
    BoardGrid<int> param1{};  // pastry bag: turn count
    BoardGrid<int> param2{};  // pastry bag: chocolate count
    BoardGrid<int> powerUps{};  // Powerup of the cell's piece
    BoardGrid<bool> rail{};
    BoardGrid<int> railImage{};
    BoardGrid<RescueGingerManSize> rescueGinerManSize{};
    BoardGrid<int> rescueGingerManSubPosX{};
    BoardGrid<int> rescueGingerManSubPosY{};
    BoardGrid<int> rescueMouseRoadType{};
    BoardGrid<int> ribbon{};
    BoardGrid<int> rockCandyTile{};  // 1 or 2 layers
    BoardGrid<bool> safeObsSlot{};
    BoardGrid<bool> slots = FilledGrid(true);  // the cell exists
    BoardGrid<int> teleport{};
    BoardGrid<int> tunnel{};
    int tutorial1X = -1;
    int tutorial1Y = -1;
    int tutorial2X = -1;
    int tutorial2Y = -1;
    BoardGrid<bool> wallsH{};
    BoardGrid<bool> wallsV{};
    int width = 9;
    BoardGrid<bool> yarn{};

    // An empty board: every cell exists with a random piece falling down.
    MapBoardData() = default;
    // The reader: the empty board, then the record's texts. Values outside
    // what the format allows are logged and left at their defaults.
    explicit MapBoardData(const PacketGameMapData& record);

    MapBoardData(MapBoardData&&) = default;
    MapBoardData& operator=(MapBoardData&&) = default;
    // A copy with generator records of its own (a plain copy would share them).
    MapBoardData Clone() const;

    static bool InBoard(int x, int y) { return x >= 0 && x < 9 && y >= 0 && y < 9; }

    // --- Format operations ------------------------------------------------
    void SetRailNextPosition(int x, int y, int nextX, int nextY);
    void AddGeneratorDropList(BoardPosition cell);
    void AddGeneratorSpecialDropList(BoardPosition cell);
    MapDataGeneratorDrop* GetGeneratorDrop(BoardPosition cell);
    MapDataGeneratorSpecialDrop* GetGeneratorSpecialDrop(BoardPosition cell);

    // --- Writer -----------------------------------------------------------
    std::string GetBoardJsonFormat(GoalTarget goal) const;
    std::string GetSlotInfoJsonFormat(int x, int y, GoalTarget goal) const;
    std::string GetRoadJsonFormat() const;
    std::string GetDropBlockProbJsonFormat() const;
    std::string GetMovingJsonFormat() const;
    std::string GetRotaitonJsonFormat() const;
    std::string GetGeneratorDropJsonFormat() const;
    std::string GetGeneratorSpecialDropJsonFormat() const;
    std::string GetMapParamJsonFormat() const;

    // --- Play -------------------------------------------------------------
    // Weighted list: index i repeated weight-of-i times, in index order.
    static std::vector<int> GenerateRandomList(std::span<const int> weights);
    void InitForGamePlay();
    void FirstChipGeneration();
    void NewRandomChipFirstGeneration(int x, int y, bool unmatching);
    int GetRandomChip() const;
    int GetRandomChipExceptOneColor(int color) const;
    int GetRandomBringDown() const;
    void AddChipTypeInRandomList();
    int GetChipCount() const;
    bool GetSlot(int x, int y) const;
    int GetChip(int x, int y) const;
    int GetChipDig(int x, int y) const;
    bool IsExitPosition(int x, int y) const { return x == gateExitX && y == gateExitY; }

    // --- Editing ----------------------------------------------------------
    void SetChip(int x, int y, ChipType kind, int color);
    void SetBlock(int x, int y, IBlockType kind);
    void SetRescueBear(int x, int y, int w, int h);
    void RemoveRescueBear(int x, int y);
    void RemoveRail(int x, int y);
    void RemoveGeneratorDropList(BoardPosition cell);
    void RemoveGeneratorSpecialDropList(BoardPosition cell);
    void SetGeneratorDropBlock(BoardPosition cell, int index, std::string_view token);
    void SetGeneratorSpecialDropBlock(BoardPosition cell, int index, std::string_view token, int prob);
    void AddRotationSlot(bool isGrid, int cx, int cy, int size, bool isClockwork);
    void RemoveRotationSlot(int cx, int cy);
    void AddMovingSlot(int sx, int sy, MovingDirection direction, int w, int h, int moveCount);
    void RemoveMovingSlot(int sx, int sy);

private:
    MapBoardData(const MapBoardData&) = default;

    // Reader steps, in the order the fields are read.
    void ReadRoad(std::string_view text);
    void ReadBoardData(std::string_view text);
    void ReadCell(int x, int y, std::string_view text);
    bool ReadCellContent(int x, int y, std::string_view content, std::string_view firstFlag);
    bool ReadOrderNumber(int x, int y, std::string_view firstFlag);
    void ReadPieceContent(int x, int y, std::string_view content);
    void ReadFlag(int x, int y, std::string_view flag);
    void ReadLetterFlag(int x, int y, std::string_view flag);
    void ReadDirectionFlag(int x, int y, std::string_view flag);
    void ReadBlockFlag(int x, int y, std::string_view flag);
    void ReadRescueFlag(int x, int y, std::string_view flag);
    void ReadRibbonFlag(int x, int y, std::string_view flag);
    void ReadRailFlag(int x, int y, std::string_view flag);
    void ReadMoving(std::string_view text);
    void ReadRotation(std::string_view text);
    void ReadDropBlockProb(std::string_view text);
    void ReadDrop(std::string_view text);
    void ReadScriptedDrop(std::string_view entry);
    void ReadProbabilityDrop(std::string_view entry);
    void ReadMapParam(std::string_view text);

    // Writer steps of one cell.
    std::string CellContent(int x, int y) const;
    std::string PieceContent(int x, int y) const;
    std::string CellFlags(int x, int y, GoalTarget goal) const;
    std::string PieceFlags(int x, int y) const;
    std::string FloorFlags(int x, int y, GoalTarget goal) const;
    std::string LinkFlags(int x, int y) const;
    std::string RailFlag(int x, int y) const;
};

}  // namespace game
