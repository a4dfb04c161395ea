#pragma once
// The rock-candy layer under a cell's pieces: a level that each crush
// lowers; reaching 0 counts the rock-candy goal.
#include "engine/Component.h"

namespace game {

class RockCandy : public engine::Component {
public:
    float effSpeed = 0.5f;

    int Level() const { return level_; }
    void SetLevel(int level) { level_ = level < 0 ? 0 : level; }
    // Lowers the level; true when that cleared the layer (the goal counts it).
    bool Crush();
    void Remove() {
        if (level_ > 0) level_ = 0;
    }
    void Fill() { ++level_; }

protected:
    bool WantsUpdate() const override { return false; }

private:
    int level_ = 0;
};

}  // namespace game
