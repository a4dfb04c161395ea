#pragma once
// A cracker block of one to three hit points. The obstacle issue gives it its
// hits; until then it only stands on its cell.
#include "pieces/BlockInterface.h"

namespace game {

class Crunky : public BlockInterface {};

}  // namespace game
