#pragma once
// A milk carton that raises the cracker milk when hit. The obstacle issue
// gives it its hits; until then it only stands on its cell.
#include "pieces/BlockInterface.h"

namespace game {

class MilkCarton : public BlockInterface {};

}  // namespace game
