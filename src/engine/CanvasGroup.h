#pragma once
// Opacity and input switches for a UI subtree.
#include "engine/Component.h"

namespace engine {

class CanvasGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;

protected:
    bool WantsUpdate() const override { return false; }
};

}  // namespace engine
