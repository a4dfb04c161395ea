#pragma once
// A pocket that swallows pieces that fall into it. The obstacle issue gives
// it its goal; until then it only stands on its cell.
#include "pieces/BlockInterface.h"

namespace game {

class Pocket : public BlockInterface {};

}  // namespace game
