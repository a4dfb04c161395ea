#pragma once
// The sound manager: what the game plays, kept as a record. Headless there is
// no audio; plays run for their clip's length and end on time, so game code
// that waits for a sound behaves as on a device.
//
// Effects (PlaySfx):
//   - A play lasts delay + length / |pitch| seconds of unscaled time (sound
//     keeps going while the game is slowed or paused); a loop lasts until
//     stopped. Clip lengths come from SetClipLength, 0.5 s when unknown.
//   - It counts as playing from the call on, its delay included. When it runs
//     to its end, at the start of the first frame at or past the end time,
//     onEnd is called once. Stopping (Stop, StopAllSfx, effects off) ends it
//     without onEnd.
//   - Caps: a play with a capGroup is refused while capCount plays of that
//     group are playing. Refusing the newcomer keeps the sounds already
//     heard whole: when a dozen pieces crush in one frame the first few are
//     heard and nothing restarts or stutters.
//   - Effects off: plays are refused and recorded as muted; turning effects
//     off stops what is playing.
//   A refused or muted play returns an empty handle and never calls onEnd.
//
// Music: named connections ("BGM", "Lobby", "Game", ...), each playing one
// looping clip at its own volume. PlayMusic of the clip already playing on a
// connection changes nothing; RestartMusic plays it again from the start.
// With music off, connections keep what they were asked to play and are
// silent (IsMusicPlaying is false, requests are recorded as muted); turning
// music on again starts each of them from the start.
//
// History() records every play request, music included, the newest last;
// it keeps the last kHistoryLimit entries.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/World.h"

namespace engine {

// Key of a cap group: a number (a sound table index) or a name; empty means
// no cap. A number and a name never match each other.
class SoundGroup {
public:
    SoundGroup() = default;
    SoundGroup(int id) : id_(id < 0 ? -1 : id) {}
    SoundGroup(const char* name) : name_(name ? name : "") {}
    SoundGroup(std::string name) : name_(std::move(name)) {}
    SoundGroup(std::string_view name) : name_(name) {}

    bool empty() const { return id_ < 0 && name_.empty(); }
    // "" when empty, the number in decimal, or the name.
    std::string ToString() const { return id_ >= 0 ? std::to_string(id_) : name_; }
    bool operator==(const SoundGroup&) const = default;

private:
    int id_ = -1;
    std::string name_;
};

struct SfxOptions {
    float volume = 1;  // 0..1, times the effects volume
    float pitch = 1;   // playback speed; the length divides by |pitch| (at least 0.01)
    bool loop = false;
    float delay = 0;   // seconds before the sound starts
    SoundGroup capGroup{};
    int capCount = 1;  // plays of capGroup allowed at once (at least 1)
    std::function<void()> onEnd{};
};

enum class SoundKind { Sfx, Music };

struct SoundRecord {
    SoundKind kind = SoundKind::Sfx;
    std::string clip;
    std::string connection;  // music only
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    float delay = 0;
    std::string group;  // SoundGroup::ToString()
    double time = 0;    // unscaled time of the request
    bool refused = false;  // over its cap
    bool muted = false;    // effects or music were off
};

namespace detail {
struct SoundCore;
}

// One accepted effect play. Safe to keep and use after the play ended or the
// world is gone (it then reads as not playing).
class SoundHandle {
public:
    SoundHandle() = default;
    // Ends the play at once, without onEnd.
    void Stop();
    bool IsPlaying() const;
    // False for the empty handle of a refused or muted play.
    bool valid() const { return id_ != 0; }

private:
    friend class SoundManager;
    SoundHandle(std::weak_ptr<detail::SoundCore> core, uint64_t id) : core_(std::move(core)), id_(id) {}
    std::weak_ptr<detail::SoundCore> core_;
    uint64_t id_ = 0;
};

// Per world (World::Service<SoundManager>()); Get() gives the current world's.
class SoundManager final : public WorldService {
public:
    static constexpr float kDefaultClipLength = 0.5f;
    static constexpr size_t kHistoryLimit = 4096;

    explicit SoundManager(World& world);
    ~SoundManager() override;

    // The current world's manager. Without a world: a silent one that
    // refuses every play (with a warning) and records nothing.
    static SoundManager& Get();

    void SetClipLength(std::string clip, float seconds);
    float ClipLength(std::string_view clip) const;

    SoundHandle PlaySfx(std::string_view clip, SfxOptions options = {});
    void StopAllSfx();
    int PlayingSfxCount() const;
    int PlayingSfxCount(const SoundGroup& group) const;
    void SetSfxEnabled(bool on);
    bool SfxEnabled() const { return sfxEnabled_; }
    // 0..1, the effects' master volume.
    void SetSfxVolume(float v);
    float SfxVolume() const { return sfxVolume_; }

    void PlayMusic(std::string_view connection, std::string_view clip);
    void StopMusic(std::string_view connection);
    void StopAllMusic();
    void RestartMusic(std::string_view connection);
    bool IsMusicPlaying(std::string_view connection) const;
    // The clip the connection was last asked to play; "" when none or stopped.
    std::string MusicClip(std::string_view connection) const;
    // 0..1 per connection (1 until set); kept across plays and stops.
    void SetMusicVolume(std::string_view connection, float v);
    float MusicVolume(std::string_view connection) const;
    void SetMusicEnabled(bool on);
    bool MusicEnabled() const { return musicEnabled_; }

    const std::deque<SoundRecord>& History() const { return history_; }
    void ClearHistory() { history_.clear(); }

private:
    struct Inert {};
    explicit SoundManager(Inert);
    struct Connection {
        std::string clip;
        float volume = 1;
        bool wanted = false;  // asked to play (and not stopped)
    };

    double Now() const;
    void Record(SoundRecord r);
    void FinishDue();
    Connection* FindConnection(std::string_view name);
    const Connection* FindConnection(std::string_view name) const;
    void RecordMusic(std::string_view connection, const Connection& c, bool muted);

    World* world_ = nullptr;  // null for the silent manager
    int hook_ = 0;
    bool warnedSilent_ = false;
    std::shared_ptr<detail::SoundCore> core_;
    std::map<std::string, float, std::less<>> clipLengths_;
    std::map<std::string, Connection, std::less<>> music_;
    std::deque<SoundRecord> history_;
    bool sfxEnabled_ = true;
    bool musicEnabled_ = true;
    float sfxVolume_ = 1;
};

}  // namespace engine
