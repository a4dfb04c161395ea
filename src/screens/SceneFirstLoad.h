#pragma once
// The root of the first scene: its start step is the start-up sequence,
// which ends by asking for the lobby.
#include "screens/SceneClass.h"

namespace game {

class SceneFirstLoad : public SceneClass {
protected:
    void OnStart() override;
};

}  // namespace game
