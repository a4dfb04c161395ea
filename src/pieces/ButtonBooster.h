#pragma once
// A button of the booster bar: it adds the booster component of its kind
// to its own object, and its click chooses that booster.
#include "data/BoosterType.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {
class Transform;
}

namespace game {

class Booster;

class ButtonBooster : public engine::Component {
public:
    engine::Ref<Booster> booster;

    void ForceStart(int kind);
    void AddBoosterComponent(int kind);
    // The click handler: the player chooses the booster.
    void UseBoosterInterface();
    void SetOnSelect(bool value);

    // The button object with the children the booster looks up (the
    // template "ButtonBooster"), under parent at the given place.
    static ButtonBooster* Make(engine::Transform& parent, BoosterType kind, engine::Vector2 position);

protected:
    bool WantsUpdate() const override { return false; }
};

}  // namespace game
