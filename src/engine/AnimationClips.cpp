/*
 * Plays named clips, each a function that poses something for a given time. clips_ and runs_ run
 * in parallel: the same index gives a clip and its play state, so both must change together. Play
 * and CrossFade set up runs, AnimationStep advances their times and weights, and ApplyPlaying
 * calls the pose functions. Those functions may change the player's clips, so they are copied out
 * before they are called.
 */
#include "engine/AnimationClips.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "engine/GameObject.h"
#include "engine/Log.h"

namespace engine {

// Maps a running time into the clip. With a length of 2, Loop turns 5 into 1 and -0.5 into 1.5,
// while PingPong turns 3 into 1, on the way back. A length of zero or less gives 0, which also
// keeps fmod from dividing by zero.
float WrapClipTime(const AnimationClip& clip, double time) {
    const double len = clip.length;
    if (len <= 0) return 0;
    switch (clip.wrapMode) {
        case WrapMode::Once:
        case WrapMode::ClampForever: return static_cast<float>(std::clamp(time, 0.0, len));
        case WrapMode::Loop: {
            double t = std::fmod(time, len);
            return static_cast<float>(t < 0 ? t + len : t);
        }
        case WrapMode::PingPong: {
            double t = std::fmod(std::fabs(time), 2 * len);
            return static_cast<float>(t <= len ? t : 2 * len - t);
        }
    }
    return 0;
}

int ClipPlayer::Find(std::string_view name) const {
    for (size_t i = 0; i < clips_.size(); ++i)
        if (clips_[i].name == name) return static_cast<int>(i);
    return -1;
}

int ClipPlayer::FindOrWarn(std::string_view name, const char* what) const {
    int i = Find(name);
    if (i < 0)
        Log::Warning("ClipPlayer: " + std::string(what) + " of unknown clip '" + std::string(name) + "' on '" +
                     gameObject().name() + "'");
    return i;
}

void ClipPlayer::AddClip(AnimationClip c) {
    int i = Find(c.name);
    if (i >= 0) {
        clips_[i] = std::move(c);
        // Replacing a clip also stops it; the new one has to be started again.
        runs_[i] = {};
        return;
    }
    clips_.push_back(std::move(c));
    runs_.push_back({});
}

void ClipPlayer::AddClip(std::string name, float length, WrapMode wrap, std::function<void(float)> apply) {
    AddClip(AnimationClip{std::move(name), length, wrap, std::move(apply)});
}

bool ClipPlayer::RemoveClip(std::string_view name) {
    int i = Find(name);
    if (i < 0) return false;
    clips_.erase(clips_.begin() + i);
    // The clips after this one move down by one, so an index from Find does not hold across a
    // removal.
    runs_.erase(runs_.begin() + i);
    return true;
}

const AnimationClip* ClipPlayer::GetClip(std::string_view name) const {
    int i = Find(name);
    return i < 0 ? nullptr : &clips_[i];
}

void ClipPlayer::StartFresh(int index, float weight) {
    runs_[index] = {true, 0.0, weight, 0.f};
}

bool ClipPlayer::Play() { return Play(clip); }

// An unknown name changes nothing: what was playing goes on. Otherwise all runs end and the first
// pose is applied at once, without waiting for the next step.
bool ClipPlayer::Play(std::string_view name) {
    int i = FindOrWarn(name, "Play");
    if (i < 0) return false;
    for (Run& r : runs_) r = {};
    StartFresh(i, 1);
    ApplyPlaying();
    return true;
}

bool ClipPlayer::CrossFade(std::string_view name, float fadeSeconds) {
    if (fadeSeconds <= 0) return Play(name);
    int i = FindOrWarn(name, "CrossFade");
    if (i < 0) return false;
    // Weight change per second: a fade of 0.25 s gives 4, so a step of 0.05 s moves the weight by
    // 0.2.
    const float rate = 1.f / fadeSeconds;
    for (size_t k = 0; k < runs_.size(); ++k)
        if (runs_[k].playing && static_cast<int>(k) != i) runs_[k].fadeRate = -rate;
    // A target that is already playing keeps its time and weight and only fades up from there.
    if (!runs_[i].playing) StartFresh(i, 0);
    runs_[i].fadeRate = rate;
    ApplyPlaying();
    return true;
}

void ClipPlayer::Sample(std::string_view name, float time) {
    int i = FindOrWarn(name, "Sample");
    if (i < 0 || !clips_[i].apply) return;
    auto fn = clips_[i].apply;  // the pose may change our clips
    fn(WrapClipTime(clips_[i], time));
}

void ClipPlayer::Stop() {
    for (Run& r : runs_) r = {};
}

void ClipPlayer::Stop(std::string_view name) {
    int i = Find(name);
    if (i >= 0) runs_[i] = {};
}

bool ClipPlayer::IsPlaying() const {
    return std::any_of(runs_.begin(), runs_.end(), [](const Run& r) { return r.playing; });
}

bool ClipPlayer::IsPlaying(std::string_view name) const {
    int i = Find(name);
    return i >= 0 && runs_[i].playing;
}

float ClipPlayer::Length(std::string_view name) const {
    int i = Find(name);
    return i < 0 ? 0.f : clips_[i].length;
}

// The running time is not wrapped: a looping clip of 2 s can read 5 here.
float ClipPlayer::Time(std::string_view name) const {
    int i = Find(name);
    return i < 0 ? 0.f : static_cast<float>(runs_[i].time);
}

void ClipPlayer::SetTime(std::string_view name, float seconds) {
    int i = Find(name);
    if (i >= 0) runs_[i].time = seconds;
}

float ClipPlayer::Weight(std::string_view name) const {
    int i = Find(name);
    return i < 0 ? 0.f : runs_[i].weight;
}

void ClipPlayer::ApplyPlaying() {
    // Lightest first, so the heaviest clip's values stand.
    std::vector<int> order;
    for (size_t k = 0; k < runs_.size(); ++k)
        if (runs_[k].playing && clips_[k].apply) order.push_back(static_cast<int>(k));
    if (order.empty()) return;
    // Weights are not blended; they only set the order of the calls. The sort is stable, so of two
    // equally heavy clips the one later in clips_ is applied last.
    std::stable_sort(order.begin(), order.end(), [this](int a, int b) { return runs_[a].weight < runs_[b].weight; });
    // Copy what is needed first: a pose may add or remove clips.
    std::vector<std::pair<std::function<void(float)>, float>> calls;
    calls.reserve(order.size());
    for (int k : order) calls.emplace_back(clips_[k].apply, WrapClipTime(clips_[k], runs_[k].time));
    for (auto& [fn, t] : calls) fn(t);
}

void ClipPlayer::AnimationStep(float dt) {
    // speed scales the clip time only. Fades use dt itself, so a fade keeps its length at any
    // speed.
    const double step = static_cast<double>(dt) * speed;
    std::vector<std::pair<std::function<void(float)>, float>> finals;  // last poses of clips that end now
    for (size_t k = 0; k < runs_.size(); ++k) {
        Run& r = runs_[k];
        if (!r.playing) continue;
        r.time += step;
        if (r.fadeRate != 0) {
            // The slack lets a fade of n frames end on frame n despite rounding.
            constexpr float kSlack = 1e-5f;
            r.weight = Clamp01(r.weight + r.fadeRate * dt);
            if (r.fadeRate > 0 && r.weight >= 1 - kSlack) {
                r.weight = 1;
                r.fadeRate = 0;
            } else if (r.fadeRate < 0 && r.weight <= kSlack) {
                // A clip that has faded out stops without a last pose.
                r = {};
                continue;
            }
        }
        const AnimationClip& c = clips_[k];
        // A hair of slack: a 0.5 s clip ends on the 30th step of 1/60 s despite rounding.
        if (c.wrapMode == WrapMode::Once && r.time + 1e-6 >= c.length) {
            // The step may overshoot the end, so the pose at the exact length is queued. It runs
            // after the loop, because a pose that adds or removes clips would break the references
            // r and c.
            if (c.apply) finals.emplace_back(c.apply, c.length);
            r = {};
        }
    }
    // These come before the clips still playing, whose values therefore stand.
    for (auto& [fn, t] : finals) fn(t);
    ApplyPlaying();
}

// Also ends when the player is gone, and at once when the clip is unknown or not playing. A
// looping clip ends the wait only when something stops it. The name is held by value because the
// condition outlives this call.
detail::WaitAwaiter ClipPlayer::WaitForEnd(std::string name) {
    Ref<ClipPlayer> self(this);
    return WaitUntil([self, name = std::move(name)] {
        const ClipPlayer* p = self.Get();
        return !p || !p->IsPlaying(name);
    });
}

void ClipPlayer::OnEnable() {
    AnimatedComponent::OnEnable();
    // HasClip is asked first so that a missing default clip passes without the warning Play would
    // log.
    if (playAutomatically && !clip.empty() && HasClip(clip)) Play(clip);
}

void ClipPlayer::OnDisable() {
    AnimatedComponent::OnDisable();
    // Runs are dropped only when the object itself is inactive; turning off just this component
    // leaves them as they are.
    if (!gameObject().activeInHierarchy()) Stop();
}

}  // namespace engine
