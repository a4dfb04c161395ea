#pragma once
// A panel that shows and hides through its own clips ("show" and "hide",
// played by a ClipPlayer on the same object). `uiAnimation` counts the
// panel clips running anywhere, so a page switch can wait for them.
#include <string>

#include "engine/Component.h"

namespace game {

class CPanel : public engine::Component {
public:
    std::string currentClip;  // the clip playing, empty when none
    std::string show;
    std::string hide;
    static inline int uiAnimation = 0;

    // Shows or hides the panel, through its clip when it has one; nothing
    // when the panel is already in that state.
    void SetActive(bool on);
    bool IsShown() const;

protected:
    void OnUpdate() override { PanelStep(); }
    // A clip left unfinished (the object hidden, deactivated or destroyed)
    // no longer counts as running.
    void OnDisable() override { AbandonClip(); }
    void OnDestroy() override { AbandonClip(); }
    // The per-frame step: advances the running clip.
    virtual void PanelStep();

private:
    void StartClip(const std::string& clip);
    void AbandonClip();
    float clipTime_ = 0;
    bool clipCounted_ = false;
};

}  // namespace game
