#pragma once
// The rock-candy layer under a cell's pieces: a level that each crush of the
// cell lowers; reaching 0 counts the rock-candy goal. A lost level shrinks
// away over the tile (or the whole tile shrinks when the last one goes), a
// gained one grows in.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Routine.h"
#include "engine/SpriteRenderer.h"

namespace game {

class RockCandy : public engine::Component {
public:
    static constexpr const char* kEffectChild = "Effect";

    float effSpeed = 0.5f;  // seconds of the shrink and grow effects
    // The overlay that shrinks away a lost level (on a child object), and
    // the tile itself (on this object).
    engine::SpriteRenderer* effectRenderer = nullptr;
    // One per level: index level - 1.
    std::vector<std::string> sprites;
    engine::SpriteRenderer* tileRenderer = nullptr;

    int Level() const { return level_; }
    // Lowering or raising shows the change; the level itself changes at once.
    void SetLevel(int value);
    // Lowers the level; true when that cleared the layer (the goal counts it).
    bool Crush();
    void Remove() {
        if (level_ > 0) SetLevel(0);
    }
    void Fill() { SetLevel(level_ + 1); }

protected:
    void OnCreate() override;
    bool WantsUpdate() const override { return false; }

private:
    int Clamp(int value) const;
    void ShowLevelSprite(engine::SpriteRenderer* renderer, int level) const;
    void ShowAtRest();
    engine::Routine Lower(int oldLevel);
    engine::Routine Raise();

    int level_ = 0;
    engine::RoutineHandle effect_;
};

}  // namespace game
