#pragma once
// A jam bottle that spews candy when filled. The breeding issue gives it its
// behaviour; until then it only stands on its cell.
#include "pieces/BlockInterface.h"

namespace game {

class CandyFactory : public BlockInterface {};

}  // namespace game
