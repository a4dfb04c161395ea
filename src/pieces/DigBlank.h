#pragma once
// The blank cell of a digging board: walled, uncrushable and uncontrollable
// (the board build sets that). The digging issue gives it the rest.
#include "pieces/BlockInterface.h"

namespace game {

class DigBlank : public BlockInterface {};

}  // namespace game
