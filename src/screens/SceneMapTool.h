#pragma once
// The level editor's root: the editor's scene is a first scene of its own,
// so its root makes itself current when it starts.
#include "screens/SceneClass.h"

namespace game {

class SceneMapTool : public SceneClass {
protected:
    void OnStart() override;
};

}  // namespace game
