/*
 * Runs a panel's show and hide clips and keeps the shared uiAnimation count in step with them.
 * SetActive starts a clip, PanelStep advances it each frame on unscaled time, and the end of a
 * hide clip is what deactivates the object.
 */
#include "play/CPanel.h"

#include <algorithm>

#include "engine/AnimationClips.h"
#include "engine/GameObject.h"
#include "engine/Time.h"

namespace game {
namespace {

// The longest frame a clip advances by, as the engine caps a frame.
constexpr float kMaxFrameTime = 1.0f / 3.0f;

}  // namespace

bool CPanel::IsShown() const { return gameObject().activeSelf() && currentClip != hide; }

void CPanel::SetActive(bool on) {
    if (gameObject().activeSelf() == on && (currentClip.empty() || (currentClip == hide) != on)) return;
    AbandonClip();
    currentClip.clear();
    if (on) {
        gameObject().SetActive(true);
        if (!show.empty()) {
            StartClip(show);
            // Samples the opening pose in this same frame; the clock is then rewound so this step
            // takes nothing off the clip.
            PanelStep();
            clipTime_ = 0;
        }
        return;
    }
    if (hide.empty()) {
        gameObject().SetActive(false);
        return;
    }
    StartClip(hide);
}

void CPanel::StartClip(const std::string& clip) {
    currentClip = clip;
    clipTime_ = 0;
    clipCounted_ = true;
    ++uiAnimation;
}

void CPanel::AbandonClip() {
    // The flag lets each started clip be uncounted once, however many of the end, disable and
    // destroy paths run.
    if (!clipCounted_) return;
    clipCounted_ = false;
    --uiAnimation;
}

void CPanel::PanelStep() {
    if (currentClip.empty()) return;
    clipTime_ += std::min(engine::Time::UnscaledDeltaTime(), kMaxFrameTime);
    engine::ClipPlayer* player = GetComponent<engine::ClipPlayer>();
    const float length = player ? player->Length(currentClip) : 0;
    if (player) player->Sample(currentClip, std::min(clipTime_, length));
    // Without a ClipPlayer the length is 0, so the clip ends on its first step.
    if (clipTime_ < length) return;
    const bool hiding = currentClip == hide;
    currentClip.clear();
    AbandonClip();
    if (hiding) gameObject().SetActive(false);
}

}  // namespace game
