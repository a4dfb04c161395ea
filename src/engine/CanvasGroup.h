#pragma once
// Opacity and input switches for a UI subtree.
//
// The groups on an object and on its ancestors combine: alphas multiply,
// interactable and blocksRaycasts must hold in every one. A group with
// ignoreParentGroups ends the walk: the groups above it do not count.
// Disabled group components count for nothing.
#include <cstdint>

#include "engine/Component.h"

namespace engine {

class GameObject;

namespace detail {
// Process-wide: moves whenever a group switch that IsInteractable reads
// changes, or a group is enabled or disabled on an active object.
inline uint64_t g_canvasGroupChanges = 1;
}  // namespace detail

// A switch of a canvas group, read and written like a bool; a write that
// changes it moves CanvasGroup::Changes().
class GroupSwitch {
public:
    GroupSwitch(bool on = false) : on_(on) {}
    GroupSwitch(const GroupSwitch&) = default;
    GroupSwitch& operator=(const GroupSwitch& o) { return *this = o.on_; }
    GroupSwitch& operator=(bool on) {
        if (on != on_) {
            on_ = on;
            ++detail::g_canvasGroupChanges;
        }
        return *this;
    }
    operator bool() const { return on_; }

private:
    bool on_;
};

class CanvasGroup : public Component {
public:
    float alpha = 1;
    GroupSwitch interactable = true;
    bool blocksRaycasts = true;
    GroupSwitch ignoreParentGroups = false;

    static float EffectiveAlpha(const GameObject& obj);
    static bool IsInteractable(const GameObject& obj);
    static bool BlocksRaycasts(const GameObject& obj);

    // What an answer of IsInteractable may be kept against, with the object's
    // chain of parents: the same count and the same chain give the same answer.
    static uint64_t Changes() { return detail::g_canvasGroupChanges; }

protected:
    void OnEnable() override { ++detail::g_canvasGroupChanges; }
    void OnDisable() override { ++detail::g_canvasGroupChanges; }
    bool WantsUpdate() const override { return false; }
};

}  // namespace engine
