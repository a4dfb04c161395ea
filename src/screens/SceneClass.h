#pragma once
// The root component of a scene the player can be in. The scene flow makes
// a root current, runs its show step, and at the next change lets it hide
// itself and then parks it (DontDestroyAtSceneChange) or destroys it with
// everything under it. Objects a scene makes belong under its root, so that
// a destroyed root takes them all with it.
#include "engine/Component.h"
#include "engine/Routine.h"

namespace game {

class SceneClass : public engine::Component {
public:
    // Parked (deactivated, kept registered) instead of destroyed when another
    // scene becomes current.
    bool DontDestroyAtSceneChange = false;

    // Run by the scene flow after the root became current; the flow waits for
    // it to end. The base waits one frame.
    virtual engine::Routine OnSceneShow();
    // Called first when the root stops being current.
    virtual void OnSceneHideStart() {}
    // Called second, just before the root is parked or destroyed.
    virtual void OnSceneHideEnd() {}

protected:
    // The newest root made is the current one.
    void OnCreate() override;
    bool WantsUpdate() const override { return false; }
};

}  // namespace game
