#pragma once
// The sound table: the clip of each SFXIndex, and the plays that hand a clip
// to the sound manager. Game code plays effects only through here, so this
// is the one place where events meet sound assets. 83 of the 181 indices
// have a clip; playing any other plays nothing.
//
// Plays use the manager's default volume and pitch (1 and 1) and return the
// manager's handle, empty when nothing plays (no clip, over a cap, effects
// off).
#include <functional>
#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/Routine.h"
#include "engine/Sound.h"
#include "foundation/DictEnumKeyGenericVal.h"
#include "pieces/SFXIndex.h"

namespace game {

class SoundSFX {
public:
    using EndCallBack = std::function<void()>;

    // Capped plays of one cap id that may sound at once.
    static constexpr int kCapCount = 3;
    // What a scroll tick plays: the table has no clip for Scroll.
    static constexpr std::string_view kScrollTickClip = "MZ_lobby_sfx_scroll";

    // Index value -> clip name, filled on first use.
    static const DictEnumKeyGenericVal<std::string>& Table();
    // Empty text when the index has no clip.
    static const std::string& GetClipName(SFXIndex index);

    static engine::SoundHandle Play(SFXIndex index, bool loop = false, float delay = 0, EndCallBack endCallBack = {});
    // A clip by name, without the table; an empty name plays nothing.
    static engine::SoundHandle Play(std::string_view clipName, bool loop = false, float delay = 0,
                                    EndCallBack endCallBack = {});
    static engine::SoundHandle PlayPitch(SFXIndex index, bool loop, float delay, float pitch,
                                         EndCallBack endCallBack = {});
    // At most kCapCount plays under cappedId sound at once; an empty cap id
    // caps the index with itself.
    static engine::SoundHandle PlayCap(SFXIndex index, std::string_view cappedId = {});
    // PlayCap after `delay` seconds of game time, run as a routine of `mono`:
    // lost when mono's object goes inactive or mono is destroyed first.
    static engine::RoutineHandle PlayCapDelay(engine::Component* mono, float delay, SFXIndex index,
                                              std::string cappedId = {});
    // Headless there are no audio files to look for; the start-up component
    // that calls this has nothing to report.
    static void CheckMissingAudioFile() {}

    // The tick of a scrolling list, never ending by itself: while the list
    // stands still it waits a frame; otherwise it plays kScrollTickClip and
    // waits the time the list takes to travel `speed` pixels.
    static engine::Routine ScrollTicks(std::function<float()> verticalVelocity, int speed = 100);
};

}  // namespace game
