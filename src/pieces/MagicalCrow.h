#pragma once
// A magical crow, the crow kind that goes for specials next to it. Like the
// crow it neither moves nor takes hits.
#include "pieces/Crow.h"

namespace game {

class MagicalCrow : public Crow {};

}  // namespace game
