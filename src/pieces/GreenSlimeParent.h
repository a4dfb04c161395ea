#pragma once
// A green slime parent that breeds children at the end of a turn. The
// breeding issue gives it its behaviour; until then it only stands on its
// cell.
#include "pieces/BlockInterface.h"

namespace game {

class GreenSlimeParent : public BlockInterface {};

}  // namespace game
