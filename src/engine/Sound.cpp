/*
 * Keeps the books on sound playback by time alone. PlaySfx turns an accepted request into an entry
 * with a computed end; a hook in the world's Input phase calls FinishDue, which takes out entries
 * whose end has come and runs their callbacks. Handles reach the shared list through a weak
 * pointer and an id, so they can outlast the manager. Music is a clip, a volume and a wanted flag
 * per connection. Effects and music both leave records in one bounded history.
 */
#include "engine/Sound.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"

namespace engine {
namespace detail {

struct SoundPlay {
    uint64_t id = 0;
    SoundGroup group;
    double end = 0;
    bool loop = false;
    std::function<void()> onEnd;
};

struct SoundCore {
    std::vector<SoundPlay> playing;  // in start order
    // Ids count up from 1 and are not reused, so a handle to a finished sound finds nothing.
    uint64_t nextId = 1;

    // The pointer holds only until the list next changes.
    SoundPlay* Find(uint64_t id) {
        for (SoundPlay& p : playing)
            if (p.id == id) return &p;
        return nullptr;
    }
};

}  // namespace detail

namespace {
constexpr double kTimeEps = 1e-6;  // frame times are sums of steps; keep an exact end on its frame

float Clamp01Finite(float v) { return std::isnan(v) ? 0.f : std::clamp(v, 0.f, 1.f); }
}  // namespace

// ---------------------------------------------------------------- handle

void SoundHandle::Stop() {
    auto core = core_.lock();
    if (!core) return;
    // onEnd is not called for a stopped sound; StopAllSfx skips it as well.
    std::erase_if(core->playing, [this](const detail::SoundPlay& p) { return p.id == id_; });
}

bool SoundHandle::IsPlaying() const {
    auto core = core_.lock();
    return core && core->Find(id_) != nullptr;
}

// ---------------------------------------------------------------- manager

SoundManager::SoundManager(World& world) : world_(&world), core_(std::make_shared<detail::SoundCore>()) {
    hook_ = world.AddHook(FrameHook::Input, [this] { FinishDue(); });
}

SoundManager::SoundManager(Inert) : core_(std::make_shared<detail::SoundCore>()) {}

// The hook captured this, so it must be gone before the manager is.
SoundManager::~SoundManager() {
    if (world_) world_->RemoveHook(hook_);
}

SoundManager& SoundManager::Get() {
    if (World* w = World::Current()) return w->Service<SoundManager>();
    // With no current world, callers share one manager that has no hook and starts nothing.
    static SoundManager silent{Inert{}};
    return silent;
}

double SoundManager::Now() const { return world_ ? world_->time().unscaledTime : 0.0; }

void SoundManager::Record(SoundRecord r) {
    history_.push_back(std::move(r));
    if (history_.size() > kHistoryLimit) history_.pop_front();
}

void SoundManager::SetClipLength(std::string clip, float seconds) {
    // Plays already started keep the end computed from the old length.
    clipLengths_[std::move(clip)] = std::isfinite(seconds) ? std::max(seconds, 0.f) : kDefaultClipLength;
}

float SoundManager::ClipLength(std::string_view clip) const {
    auto it = clipLengths_.find(clip);
    return it == clipLengths_.end() ? kDefaultClipLength : it->second;
}

SoundHandle SoundManager::PlaySfx(std::string_view clip, SfxOptions options) {
    if (!world_) {
        if (!warnedSilent_) Log::Warning("SoundManager: no world; '" + std::string(clip) + "' not played");
        warnedSilent_ = true;
        return {};
    }
    if (clip.empty()) {
        Log::Warning("SoundManager: PlaySfx without a clip name");
        return {};
    }
    const double now = Now();
    // The record keeps volume, pitch and delay as asked for, before the corrections below.
    SoundRecord rec{SoundKind::Sfx,  std::string(clip), {},    options.volume, options.pitch, options.loop,
                    options.delay,   options.capGroup.ToString(), now};
    if (!sfxEnabled_) {
        rec.muted = true;
        Record(std::move(rec));
        return {};
    }
    // At the cap the new sound is refused and the older ones go on. A sound still in its delay
    // counts, as it is listed from the start, and a capCount below 1 acts as 1.
    if (!options.capGroup.empty() && PlayingSfxCount(options.capGroup) >= std::max(options.capCount, 1)) {
        rec.refused = true;
        Record(std::move(rec));
        return {};
    }
    Record(std::move(rec));

    // A negative pitch lasts as long as its positive twin, and the floor of 0.01 keeps the divisor
    // below above zero.
    float pitch = std::fabs(options.pitch);
    if (std::isnan(pitch)) pitch = 1;
    pitch = std::max(pitch, 0.01f);
    float delay = options.delay > 0 ? options.delay : 0.f;  // NaN too
    detail::SoundPlay play;
    play.id = core_->nextId++;
    play.group = std::move(options.capGroup);
    play.loop = options.loop;
    // A 2 second clip at pitch 2 with a delay of 0.5 ends 1.5 seconds from now.
    play.end = now + delay + static_cast<double>(ClipLength(clip)) / pitch;
    play.onEnd = std::move(options.onEnd);
    uint64_t id = play.id;
    core_->playing.push_back(std::move(play));
    return SoundHandle(core_, id);
}

void SoundManager::FinishDue() {
    const double now = Now();
    auto& playing = core_->playing;
    // Looping sounds are never due. An end of 1.0 is due at time 0.9999999, thanks to the
    // tolerance.
    auto due = std::stable_partition(playing.begin(), playing.end(),
                                     [now](const detail::SoundPlay& p) { return p.loop || p.end > now + kTimeEps; });
    if (due == playing.end()) return;
    std::vector<detail::SoundPlay> done(std::make_move_iterator(due), std::make_move_iterator(playing.end()));
    playing.erase(due, playing.end());
    // Callbacks run in order of end time, ties in start order. A sound in done gets its callback
    // even if an earlier one stops all sounds.
    std::stable_sort(done.begin(), done.end(), [](const auto& a, const auto& b) { return a.end < b.end; });
    // Callbacks may play or stop sounds: the list is settled before they run.
    for (auto& p : done)
        if (p.onEnd) p.onEnd();
}

void SoundManager::StopAllSfx() {
    std::vector<detail::SoundPlay> gone;
    gone.swap(core_->playing);  // callbacks' captures die after the list is clean
}

int SoundManager::PlayingSfxCount() const { return static_cast<int>(core_->playing.size()); }

int SoundManager::PlayingSfxCount(const SoundGroup& group) const {
    int n = 0;
    for (const auto& p : core_->playing)
        if (p.group == group) ++n;
    return n;
}

// Switching off cuts what is playing, loops included; switching on does not bring it back.
void SoundManager::SetSfxEnabled(bool on) {
    sfxEnabled_ = on;
    if (!on) StopAllSfx();
}

void SoundManager::SetSfxVolume(float v) { sfxVolume_ = Clamp01Finite(v); }

// ---------------------------------------------------------------- music

SoundManager::Connection* SoundManager::FindConnection(std::string_view name) {
    auto it = music_.find(name);
    return it == music_.end() ? nullptr : &it->second;
}

const SoundManager::Connection* SoundManager::FindConnection(std::string_view name) const {
    auto it = music_.find(name);
    return it == music_.end() ? nullptr : &it->second;
}

void SoundManager::RecordMusic(std::string_view connection, const Connection& c, bool muted) {
    SoundRecord rec;
    rec.kind = SoundKind::Music;
    rec.clip = c.clip;
    rec.connection = std::string(connection);
    rec.volume = c.volume;
    rec.loop = true;
    rec.time = Now();
    rec.muted = muted;
    Record(std::move(rec));
}

void SoundManager::PlayMusic(std::string_view connection, std::string_view clip) {
    if (!world_) return;
    if (clip.empty()) {
        Log::Warning("SoundManager: PlayMusic on '" + std::string(connection) + "' without a clip name");
        return;
    }
    Connection& c = music_.try_emplace(std::string(connection)).first->second;
    // This also holds while music is disabled. After StopMusic the same clip starts again, since
    // wanted is false.
    if (c.wanted && c.clip == clip) return;  // already playing it: no restart
    c.clip = std::string(clip);
    c.wanted = true;
    RecordMusic(connection, c, !musicEnabled_);
}

void SoundManager::StopMusic(std::string_view connection) {
    // The clip name stays, so RestartMusic can bring it back.
    if (Connection* c = FindConnection(connection)) c->wanted = false;
}

void SoundManager::StopAllMusic() {
    for (auto& [name, c] : music_) c.wanted = false;
}

void SoundManager::RestartMusic(std::string_view connection) {
    Connection* c = FindConnection(connection);
    // SetMusicVolume can create a connection that has no clip yet.
    if (!c || c->clip.empty()) return;
    c->wanted = true;
    RecordMusic(connection, *c, !musicEnabled_);
}

bool SoundManager::IsMusicPlaying(std::string_view connection) const {
    const Connection* c = FindConnection(connection);
    return musicEnabled_ && c && c->wanted;
}

std::string SoundManager::MusicClip(std::string_view connection) const {
    // Unlike IsMusicPlaying, this names the wanted clip even while music is disabled.
    const Connection* c = FindConnection(connection);
    return c && c->wanted ? c->clip : std::string{};
}

void SoundManager::SetMusicVolume(std::string_view connection, float v) {
    if (!world_) return;
    music_.try_emplace(std::string(connection)).first->second.volume = Clamp01Finite(v);
}

float SoundManager::MusicVolume(std::string_view connection) const {
    const Connection* c = FindConnection(connection);
    return c ? c->volume : 1.f;
}

void SoundManager::SetMusicEnabled(bool on) {
    // Compares with the old flag, so it must run before the assignment; a repeated call with true
    // records nothing.
    if (on && !musicEnabled_ && world_)
        for (auto& [name, c] : music_)
            if (c.wanted) RecordMusic(name, c, false);  // back on: each starts over
    musicEnabled_ = on;
}

}  // namespace engine
