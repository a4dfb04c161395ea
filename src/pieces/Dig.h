#pragma once
// A dig block of the digging goal (plain, with candy, a bomb or a treasure).
// The digging issue gives it its hits; until then it only stands on its cell.
#include "pieces/BlockInterface.h"

namespace game {

class Dig : public BlockInterface {};

}  // namespace game
