#pragma once
// Base of everything drawn in world space: a sorting layer (by name) and an
// order within it. The component's enabled flag is the renderer's.
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class Renderer : public Component {
public:
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;

protected:
    bool WantsUpdate() const override { return false; }
};

}  // namespace engine
