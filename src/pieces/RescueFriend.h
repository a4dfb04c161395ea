#pragma once
// A rescue friend waiting on its cell for the milk road. The obstacle issue
// gives it its rescue; until then it only stands on its cell.
#include "pieces/BlockInterface.h"

namespace game {

class RescueFriend : public BlockInterface {};

}  // namespace game
