#pragma once
// The floating score number shown where points were made.
#include "engine/Math.h"

namespace game {

class ScoreEffect {
public:
    // The pooled number rises from the position in the colour's font. It
    // belongs to the in-level panel's effects, which are not built yet, so
    // for now nothing is shown.
    static void SetScoreEffect(int score, engine::Vector3 position, int colorId);
};

}  // namespace game
