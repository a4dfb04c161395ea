#pragma once
// A chocolate jail over a cell's piece. The obstacle issue gives it its hits
// and its goal count; until then it only stands on its cell.
#include "pieces/BlockInterface.h"

namespace game {

class ChocolateJail : public BlockInterface {};

}  // namespace game
