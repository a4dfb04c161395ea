#pragma once
// A crow that hops onto a piece each turn. The crow issue gives it its moves;
// until then it only stands on its cell.
#include "pieces/BlockInterface.h"

namespace game {

class Crow : public BlockInterface {};

}  // namespace game
