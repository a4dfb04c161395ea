#pragma once
// The per-cell grids of a level board: 9 columns of 9 rows, indexed
// [x][y] with x the column (0 at the left) and y the row (0 at the bottom).
#include <array>

namespace game {

template <class T>
using BoardGrid = std::array<std::array<T, 9>, 9>;

template <class T>
BoardGrid<T> FilledGrid(const T& value) {
    BoardGrid<T> grid;
    for (auto& column : grid) column.fill(value);
    return grid;
}

}  // namespace game
