#pragma once
// Placement of a UI widget inside its parent's rectangle: anchors, pivot,
// anchored position and size delta, as UI layout systems define them. It sits
// beside the object's Transform; the window lays widgets out from it.
#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class RectTransform : public Component {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition{};
    Vector2 sizeDelta{100, 100};

protected:
    bool WantsUpdate() const override { return false; }
};

}  // namespace engine
