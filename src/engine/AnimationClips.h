#pragma once
// ClipPlayer: plays named clips directly, without a state machine (the older
// way of animating an object).
//
// A clip has a length in seconds, a wrap mode and an optional `apply`
// callback that sets the pose at a time in seconds, so a template can animate
// any fields:
//   auto* clips = root.AddComponent<ClipPlayer>();
//   clips->AddClip("Pop", 0.3f, WrapMode::Once, [t = &root.transform()](float s) { ... });
//   clips->Play("Pop");
//
// Each frame, in the animation step (see Animator.h), every playing clip
// advances by delta time x speed and its pose applies; clips that are
// fading apply in order of increasing weight, so the heaviest one's values
// win where clips touch the same fields. Wrap modes at the end of a clip:
// Once stops it (its last pose at `length` applies first), Loop starts it
// over, PingPong runs it backwards and forwards, ClampForever holds the last
// pose and stays playing. Play and CrossFade apply the first pose at once.
//
// playAutomatically plays `clip` whenever the object becomes active; going
// inactive stops every clip (pooled objects start over); disabling only the
// component freezes them.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Animator.h"

namespace engine {

enum class WrapMode { Once, Loop, PingPong, ClampForever };

struct AnimationClip {
    std::string name;
    float length = 1;
    WrapMode wrapMode = WrapMode::Once;
    std::function<void(float seconds)> apply;
};

class ClipPlayer : public AnimatedComponent {
public:
    bool playAutomatically = true;
    std::string clip;  // the clip Play() and playAutomatically use
    float speed = 1;

    // A clip of the same name is replaced (and stops).
    void AddClip(AnimationClip c);
    void AddClip(std::string name, float length, WrapMode wrap = WrapMode::Once,
                 std::function<void(float)> apply = nullptr);
    bool RemoveClip(std::string_view name);
    bool HasClip(std::string_view name) const { return Find(name) >= 0; }
    const AnimationClip* GetClip(std::string_view name) const;
    int clipCount() const { return static_cast<int>(clips_.size()); }

    // From the start; every other clip stops. False (with a warning) for an unknown name.
    bool Play();
    bool Play(std::string_view name);
    // Fades name in and every other playing clip out over fadeSeconds; name
    // starts from the beginning unless it is already playing. fadeSeconds <= 0 is Play.
    bool CrossFade(std::string_view name, float fadeSeconds = 0.3f);
    // Applies the pose at time (wrapped by the clip's mode); the playing state does not change.
    void Sample(std::string_view name, float time);
    void Stop();
    void Stop(std::string_view name);

    bool IsPlaying() const;
    bool IsPlaying(std::string_view name) const;
    float Length(std::string_view name) const;  // 0 for an unknown clip
    float Time(std::string_view name) const;    // seconds played, before wrapping
    void SetTime(std::string_view name, float seconds);
    float Weight(std::string_view name) const;

    // One step of dt seconds, as a frame gives it (before speed).
    void Advance(float dt) { AnimationStep(dt); }
    // For routines: ends on the frame after the clip stopped playing (at once if it is not playing).
    detail::WaitAwaiter WaitForEnd(std::string name);

protected:
    void AnimationStep(float dt) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Run {
        bool playing = false;
        double time = 0;
        float weight = 0;
        float fadeRate = 0;  // weight per second, signed
    };
    int Find(std::string_view name) const;
    int FindOrWarn(std::string_view name, const char* what) const;
    void StartFresh(int index, float weight);
    void ApplyPlaying();

    std::vector<AnimationClip> clips_;
    std::vector<Run> runs_;
};

// The pose time of a clip played for `time` seconds under its wrap mode.
float WrapClipTime(const AnimationClip& clip, double time);

}  // namespace engine
