#pragma once
// Opacity and input switches for a UI subtree.
//
// The groups on an object and on its ancestors combine: alphas multiply,
// interactable and blocksRaycasts must hold in every one. A group with
// ignoreParentGroups ends the walk: the groups above it do not count.
// Disabled group components count for nothing.
#include "engine/Component.h"

namespace engine {

class GameObject;

class CanvasGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    static float EffectiveAlpha(const GameObject& obj);
    static bool IsInteractable(const GameObject& obj);
    static bool BlocksRaycasts(const GameObject& obj);

protected:
    bool WantsUpdate() const override { return false; }
};

}  // namespace engine
