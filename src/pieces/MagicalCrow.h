#pragma once
// A magical crow: a crow that would attack specials next to it. Like the
// crow it neither moves nor takes hits yet.
#include "pieces/Crow.h"

namespace game {

class MagicalCrow : public Crow {};

}  // namespace game
