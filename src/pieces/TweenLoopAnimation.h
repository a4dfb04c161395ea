#pragma once
// Replays the tween animation of its object from the beginning every
// `delay` seconds, for as long as the object is enabled.
#include "engine/Component.h"
#include "engine/Routine.h"

namespace game {

class TweenLoopAnimation : public engine::Component {
public:
    float delay = 0;

protected:
    void OnStart() override { StartRoutine(Loop()); }
    bool WantsUpdate() const override { return false; }

private:
    engine::Routine Loop();
};

}  // namespace game
