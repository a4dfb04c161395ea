// The dig grids of a digging level: boards 1..n-1 laid end to end in the
// dig direction, and the transforms between dig and board coordinates.
#include "level/MapData.h"

namespace game {
namespace {

// The outer vector is x, which gives the [x][y] access used below. A height of 0 gives w empty
// columns, so the sizes have to be checked before a cell is read.
template <class T>
DigGrid<T> MakeGrid(int w, int h, const T& value) {
    return DigGrid<T>(static_cast<size_t>(w), std::vector<T>(static_cast<size_t>(h), value));
}

}  // namespace

void MapData::SetWidthDigAndHeightDig() {
    // Board 0 is not part of the dig grids, so three boards in direction 1 give a grid 9 wide and
    // 18 high. The max keeps a level without boards at 0 instead of -9, which MakeGrid would cast
    // to a huge size.
    const int span = 9 * std::max(0, SubMapCount() - 1);
    switch (diggingScrollDirection) {
        case 1:
        case 2: widthDig = 9; heightDig = span; break;
        case 3:
        case 4: widthDig = span; heightDig = 9; break;
        default: break;
    }
}

// Needs the boards and the dig direction in place, and has to run again when either changes. The
// sizes come first because the grids and the bounds check in the copy depend on them.
void MapData::InitForDiggingMode() {
    SetWidthDigAndHeightDig();
    blocksDig = MakeGrid(widthDig, heightDig, IBlockType::None);
    chipsDig = MakeGrid(widthDig, heightDig, 0);
    tunnelDig = MakeGrid(widthDig, heightDig, 0);
    dropDirectionDig = MakeGrid(widthDig, heightDig, DropDirection::Down);
    dropLockDig = MakeGrid(widthDig, heightDig, false);
    rockCandyTileDig = MakeGrid(widthDig, heightDig, 0);
    powerUpsDig = MakeGrid(widthDig, heightDig, 0);
    param1Dig = MakeGrid(widthDig, heightDig, 0);
    param2Dig = MakeGrid(widthDig, heightDig, 0);
    const int n = SubMapCount();
    for (int i = 1; i < n; ++i) {
        switch (diggingScrollDirection) {
            // Directions 1 and 3 lay the boards out backwards, 2 and 4 forwards. With n = 4, board
            // 1 starts at 18 and board 3 at 0 in direction 1; in direction 2 board 1 starts at 0
            // and board 3 at 18.
            case 1: CopyBoardIntoDigGrids(*listBoardData[static_cast<size_t>(i)], 0, 9 * (n - 1 - i)); break;
            case 2: CopyBoardIntoDigGrids(*listBoardData[static_cast<size_t>(i)], 0, 9 * (i - 1)); break;
            case 3: CopyBoardIntoDigGrids(*listBoardData[static_cast<size_t>(i)], 9 * (n - 1 - i), 0); break;
            case 4: CopyBoardIntoDigGrids(*listBoardData[static_cast<size_t>(i)], 9 * (i - 1), 0); break;
            default: return;
        }
    }
}

void MapData::CopyBoardIntoDigGrids(const MapBoardData& board, int dx, int dy) {
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 9; ++y) {
            const int gx = x + dx;
            const int gy = y + dy;
            if (gx < 0 || gy < 0 || gx >= widthDig || gy >= heightDig) continue;
            const auto ux = static_cast<size_t>(gx);
            const auto uy = static_cast<size_t>(gy);
            // A cell without a slot becomes DiggingBlank whatever block the board holds there; the
            // other layers are copied unchanged.
            blocksDig[ux][uy] = board.slots[x][y] ? board.blocks[x][y] : IBlockType::DiggingBlank;
            chipsDig[ux][uy] = board.chips[x][y];
            tunnelDig[ux][uy] = board.tunnel[x][y];
            dropDirectionDig[ux][uy] = board.dropDirection[x][y];
            dropLockDig[ux][uy] = board.dropLock[x][y];
            rockCandyTileDig[ux][uy] = board.rockCandyTile[x][y];
            powerUpsDig[ux][uy] = board.powerUps[x][y];
            param1Dig[ux][uy] = board.param1[x][y];
            param2Dig[ux][uy] = board.param2[x][y];
        }
}

// The step runs against the order in which lines are reached: in direction 1 a growing
// currentLineDataIndex maps to a falling y, while the step is +y.
int2 MapData::GetDiggingDirectionXYDelta() const {
    switch (diggingScrollDirection) {
        case 1: return {0, 1};
        case 2: return {0, -1};
        case 3: return {1, 0};
        case 4: return {-1, 0};
        default: return {0, 0};
    }
}

// Takes board coordinates, 0..8, not dig coordinates.
bool MapData::DigCheckLastLine(int x, int y) const {
    switch (diggingScrollDirection) {
        case 1: return y == 0;
        case 2: return y == 8;
        case 3: return x == 0;
        case 4: return x == 8;
        default: return false;
    }
}

int2 MapData::TransformXYConsiderCurrentLineDataIndex(int x, int y) const {
    // Lines are counted from 1. With heightDig 18, index 1 is row 17 in direction 1 and row 0 in
    // direction 2; index 0 would fall outside the grid. The coordinate along the dig direction is
    // replaced, the other passes through.
    switch (diggingScrollDirection) {
        case 1: return {x, heightDig - currentLineDataIndex};
        case 2: return {x, currentLineDataIndex - 1};
        case 3: return {widthDig - currentLineDataIndex, y};
        case 4: return {currentLineDataIndex - 1, y};
        default: return {x, y};
    }
}

int2 MapData::TransformXYToBoardDataXY(int x, int y) const {
    switch (diggingScrollDirection) {
        case 1:
        // Dig row 13 is row 4 of its board; which board that is has to be worked out separately.
        case 2: return {x, y % 9};
        case 3:
        case 4: return {x % 9, y};
        default: return {x, y};
    }
}

}  // namespace game
