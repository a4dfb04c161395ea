#pragma once
// A green slime child covering a cell's piece. The breeding issue gives it
// its hits; until then it only stands on its cell.
#include "pieces/BlockInterface.h"

namespace game {

class GreenSlimeChild : public BlockInterface {};

}  // namespace game
