#pragma once
// A magical crow: a crow that attacks pieces during its move. The crow issue
// gives it its moves; until then it only stands on its cell.
#include "pieces/Crow.h"

namespace game {

class MagicalCrow : public Crow {};

}  // namespace game
