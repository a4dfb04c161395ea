// The sound manager's record of plays, their timing, caps and switches.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Sound.h"
#include "engine/World.h"

using namespace engine;

namespace {

// Drives the sound manager with a world stepped at a fixed rate, so that the end of a play can be
// given as an exact frame number. Tests start plays, step the world, then read the outcome from
// three places: the returned handle, the onEnd callback and the manager's history. Refused and
// muted requests give an invalid handle but still enter the history, which is how the tests tell
// them apart. Music is addressed by connection name instead of by handle. The last test needs a
// process with no live World and therefore does without the fixture.
class SoundTest : public ::testing::Test {
protected:
    SoundTest() { world.time().targetFrameRate = 50; }  // 0.02 s a frame

    // Gives the refused flags oldest first, so a whole run of plays can be compared with one
    // expected list.
    std::vector<bool> RefusedFlags() const {
        std::vector<bool> out;
        for (const auto& r : sound.History()) out.push_back(r.refused);
        return out;
    }

    World world;
    // Must stay below world: members are built in order of declaration, so Get() runs here with a
    // world already in place.
    SoundManager& sound = SoundManager::Get();
};

TEST_F(SoundTest, PlayEndsAfterDelayPlusLengthOverPitchAndCallsOnEndOnce) {
    struct Case {
        const char* name;
        float length;  // < 0: not registered (the default 0.5 s)
        float pitch, delay, timeScale;
        // The delay plus the length over the pitch's size, divided by 0.02 s, and at least 1. With
        // length 0.4 and pitch 2 that is 0.2 s, or frame 10; a delay of 0.1 before the default 0.5
        // gives 0.6 s, or frame 30.
        int endFrame;
    };
    const Case cases[] = {
        {"default length", -1, 1, 0, 1, 25},
        {"registered length", 0.3f, 1, 0, 1, 15},
        {"higher pitch is shorter", 0.4f, 2, 0, 1, 10},
        {"negative pitch counts by its size", 0.4f, -2, 0, 1, 10},
        {"delay comes first", -1, 1, 0.1f, 1, 30},
        {"zero length ends on the next frame", 0, 1, 0, 1, 1},
        {"game time stopped: sound goes on", -1, 1, 0, 0, 25},
    };
    for (const Case& c : cases) {
        // A new world for each case, since a clip length must not carry over. The delay row relies
        // on this: had the 0.4 s set for the same clip in the row before stayed, it would end on
        // frame 25 and not 30.
        World w;
        w.time().targetFrameRate = 50;
        w.time().timeScale = c.timeScale;
        SoundManager& s = SoundManager::Get();
        if (c.length >= 0) s.SetClipLength("pop", c.length);
        int calls = 0;
        int64_t calledIn = -1;
        SoundHandle h = s.PlaySfx("pop", {.pitch = c.pitch, .delay = c.delay, .onEnd = [&] {
                                              ++calls;
                                              calledIn = w.time().frameCount;
                                          }});
        ASSERT_TRUE(h.valid()) << c.name;
        // Stops one frame short of the end, so a play that finishes early fails here. For an end
        // frame of 1 the loop body never runs.
        for (int f = 1; f < c.endFrame; ++f) {
            w.Step();
            ASSERT_TRUE(h.IsPlaying()) << c.name << ", frame " << f;
        }
        // One step reaches the end frame and five more would show a second call of onEnd.
        w.RunFrames(5 + 1);
        EXPECT_FALSE(h.IsPlaying()) << c.name;
        EXPECT_EQ(calls, 1) << c.name;
        EXPECT_EQ(calledIn, c.endFrame) << c.name;
    }
}

TEST_F(SoundTest, StoppedPlaysAndLoopsNeverCallOnEnd) {
    int ends = 0;
    SoundHandle loop = sound.PlaySfx("rain", {.loop = true, .onEnd = [&] { ++ends; }});
    SoundHandle once = sound.PlaySfx("click", {.onEnd = [&] { ++ends; }});
    world.RunFrames(5);
    // Frame 5 of the 25 that the default length takes, so the play is cut off well before its own
    // end.
    once.Stop();
    EXPECT_FALSE(once.IsPlaying());
    // Four times the default length: the loop has to survive several ends without reporting one.
    world.RunFrames(100);
    EXPECT_TRUE(loop.IsPlaying());
    loop.Stop();
    loop.Stop();  // twice is harmless
    EXPECT_FALSE(loop.IsPlaying());
    world.RunFrames(5);
    EXPECT_EQ(ends, 0);
    EXPECT_EQ(sound.PlayingSfxCount(), 0);
}

TEST_F(SoundTest, HandleOutlivesTheWorld) {
    SoundHandle h;
    {
        World w;
        h = SoundManager::Get().PlaySfx("pop", {.loop = true});
        ASSERT_TRUE(h.IsPlaying());
    }
    EXPECT_FALSE(h.IsPlaying());
    h.Stop();
    // Validity says that the play was accepted, not that it is still going, so it stays true after
    // the world is gone.
    EXPECT_TRUE(h.valid());
}

TEST_F(SoundTest, CapRefusesPlaysBeyondTheCountUntilOneEnds) {
    std::vector<SoundHandle> crush;
    for (int i = 0; i < 5; ++i) crush.push_back(sound.PlaySfx("crush", {.capGroup = "crush", .capCount = 3}));
    EXPECT_TRUE(sound.PlaySfx("crush").valid()) << "no group, no cap";
    EXPECT_TRUE(sound.PlaySfx("bomb", {.capGroup = "bomb", .capCount = 3}).valid()) << "other groups count apart";

    // Three plays fill the group and two are refused. The last two are accepted because the cap
    // looks at the group and not at the clip: the ungrouped play uses the same clip name.
    EXPECT_EQ(RefusedFlags(), (std::vector<bool>{false, false, false, true, true, false, false}));
    for (int i = 0; i < 5; ++i) EXPECT_EQ(crush[i].valid(), i < 3) << i;
    EXPECT_EQ(sound.PlayingSfxCount("crush"), 3);

    crush[0].Stop();  // a stop frees its place at once
    EXPECT_TRUE(sound.PlaySfx("crush", {.capGroup = "crush", .capCount = 3}).valid());
    // The stop freed one place and the play above took it, so the group is back at three.
    EXPECT_FALSE(sound.PlaySfx("crush", {.capGroup = "crush", .capCount = 3}).valid());
    world.RunFrames(25);  // all 0.5 s plays are over
    EXPECT_EQ(sound.PlayingSfxCount("crush"), 0);
    EXPECT_TRUE(sound.PlaySfx("crush", {.capGroup = "crush", .capCount = 3}).valid());
}

TEST_F(SoundTest, NumberAndNameGroupsAreApartAndCountDefaultsToOne) {
    EXPECT_TRUE(sound.PlaySfx("a", {.capGroup = 7}).valid());
    EXPECT_TRUE(sound.PlaySfx("a", {.capGroup = "7"}).valid());
    EXPECT_FALSE(sound.PlaySfx("a", {.capGroup = 7}).valid());
    EXPECT_FALSE(sound.PlaySfx("a", {.capGroup = 7, .capCount = 0}).valid()) << "a count below one means one";
    // One play of the group is going, which is below two. Had the two refused attempts above taken
    // places, the count would be three and this would fail.
    EXPECT_TRUE(sound.PlaySfx("a", {.capGroup = 7, .capCount = 2}).valid()) << "the newcomer's count decides";
    // The record holds the group as text, so the number 7 and the name "7" look the same in the
    // history although they are capped apart.
    EXPECT_EQ(sound.History().back().group, "7");
}

TEST_F(SoundTest, StopAllSfxEndsEverythingWithoutOnEnd) {
    int ends = 0;
    SoundHandle a = sound.PlaySfx("a", {.onEnd = [&] { ++ends; }});
    SoundHandle b = sound.PlaySfx("b", {.loop = true, .onEnd = [&] { ++ends; }});
    sound.StopAllSfx();
    // Longer than the 25 frames of the default length, so a callback left behind would have fired
    // by now.
    world.RunFrames(30);
    EXPECT_FALSE(a.IsPlaying());
    EXPECT_FALSE(b.IsPlaying());
    EXPECT_EQ(ends, 0);
}

TEST_F(SoundTest, EffectsOffStopsPlaysAndMutesNewOnes) {
    int ends = 0;
    SoundHandle playing = sound.PlaySfx("a", {.loop = true});
    sound.SetSfxEnabled(false);
    EXPECT_FALSE(playing.IsPlaying());
    SoundHandle muted = sound.PlaySfx("b", {.onEnd = [&] { ++ends; }});
    EXPECT_FALSE(muted.valid());
    EXPECT_FALSE(muted.IsPlaying());
    ASSERT_EQ(sound.History().size(), 2u);
    EXPECT_TRUE(sound.History().back().muted);
    // Muted and refused are separate outcomes: switching effects off sets only the first, although
    // both leave the handle invalid.
    EXPECT_FALSE(sound.History().back().refused);
    world.RunFrames(30);
    EXPECT_EQ(ends, 0);

    sound.SetSfxEnabled(true);
    EXPECT_TRUE(sound.PlaySfx("c").IsPlaying());
    EXPECT_FALSE(sound.History().back().muted);
}

TEST_F(SoundTest, HistoryRecordsTheRequest) {
    world.RunFrames(10);
    sound.PlaySfx("swap", {.volume = 0.5f, .pitch = 1.5f, .loop = true, .delay = 0.25f, .capGroup = "ui", .capCount = 2});
    ASSERT_EQ(sound.History().size(), 1u);
    const SoundRecord& r = sound.History().front();
    EXPECT_EQ(r.kind, SoundKind::Sfx);
    EXPECT_EQ(r.clip, "swap");
    EXPECT_EQ(r.volume, 0.5f);
    EXPECT_EQ(r.pitch, 1.5f);
    EXPECT_TRUE(r.loop);
    EXPECT_EQ(r.delay, 0.25f);
    EXPECT_EQ(r.group, "ui");
    // Ten frames of 0.02 s; the tolerance allows for rounding in the clock.
    EXPECT_NEAR(r.time, 0.2, 1e-9);
    EXPECT_FALSE(r.refused);
    EXPECT_FALSE(r.muted);

    // With the earlier play this makes eleven more than the limit, so that record is dropped too
    // and r must not be read from here on.
    for (size_t i = 0; i < SoundManager::kHistoryLimit + 10; ++i) sound.PlaySfx("spam");
    EXPECT_EQ(sound.History().size(), SoundManager::kHistoryLimit);
    EXPECT_EQ(sound.History().front().clip, "spam") << "the oldest go first";
}

TEST_F(SoundTest, OnEndMayStartTheNextSound) {
    int secondEnded = -1;
    sound.PlaySfx("first", {.onEnd = [&] {
                                sound.PlaySfx("second", {.onEnd = [&] { secondEnded = static_cast<int>(world.time().frameCount); }});
                            }});
    world.RunFrames(60);
    // The first sound ends on frame 25 and the second, started inside that callback, runs its full
    // 25 frames from there.
    EXPECT_EQ(secondEnded, 50);
    EXPECT_EQ(sound.History().size(), 2u);
}

TEST_F(SoundTest, MusicConnectionsPlayApart) {
    sound.PlayMusic("BGM", "lobby");
    sound.PlayMusic("Game", "battle");
    EXPECT_TRUE(sound.IsMusicPlaying("BGM"));
    EXPECT_TRUE(sound.IsMusicPlaying("Game"));
    EXPECT_FALSE(sound.IsMusicPlaying("Lobby"));
    EXPECT_EQ(sound.MusicClip("BGM"), "lobby");

    sound.PlayMusic("BGM", "lobby");  // already playing: no restart
    // The count tracks real starts: two so far, a third for the change of clip, and one for each
    // of the two restarts further down.
    EXPECT_EQ(sound.History().size(), 2u);
    sound.PlayMusic("BGM", "map");
    EXPECT_EQ(sound.MusicClip("BGM"), "map");
    EXPECT_EQ(sound.History().size(), 3u);

    sound.StopMusic("BGM");
    EXPECT_FALSE(sound.IsMusicPlaying("BGM"));
    EXPECT_EQ(sound.MusicClip("BGM"), "");
    EXPECT_TRUE(sound.IsMusicPlaying("Game"));

    // Stopping empties the reported clip, yet the connection still remembers "map" and can start
    // it again.
    sound.RestartMusic("BGM");
    EXPECT_TRUE(sound.IsMusicPlaying("BGM"));
    EXPECT_EQ(sound.MusicClip("BGM"), "map");
    sound.RestartMusic("Game");  // a restart of a playing clip is a new play
    const SoundRecord& last = sound.History().back();
    EXPECT_EQ(last.kind, SoundKind::Music);
    EXPECT_EQ(last.connection, "Game");
    EXPECT_EQ(last.clip, "battle");
    EXPECT_TRUE(last.loop);
    EXPECT_EQ(sound.History().size(), 5u);
    sound.RestartMusic("Nothing");
    EXPECT_FALSE(sound.IsMusicPlaying("Nothing"));

    sound.SetMusicVolume("BGM", 0.25f);
    // Volumes are held to at most 1, which is also what a connection gets when none was set.
    sound.SetMusicVolume("Game", 3);
    EXPECT_EQ(sound.MusicVolume("BGM"), 0.25f);
    EXPECT_EQ(sound.MusicVolume("Game"), 1.f);
    EXPECT_EQ(sound.MusicVolume("Lobby"), 1.f);
    sound.StopMusic("BGM");
    sound.PlayMusic("BGM", "lobby");
    EXPECT_EQ(sound.History().back().volume, 0.25f) << "a connection keeps its volume";
}

TEST_F(SoundTest, MusicOffKeepsRequestsAndStartsThemOverWhenOn) {
    sound.PlayMusic("BGM", "lobby");
    sound.PlayMusic("Game", "battle");
    sound.StopMusic("Game");
    sound.SetMusicEnabled(false);
    EXPECT_FALSE(sound.IsMusicPlaying("BGM"));
    sound.PlayMusic("Lobby", "shop");
    EXPECT_TRUE(sound.History().back().muted);
    EXPECT_FALSE(sound.IsMusicPlaying("Lobby"));
    size_t before = sound.History().size();

    sound.SetMusicEnabled(true);
    EXPECT_TRUE(sound.IsMusicPlaying("BGM"));
    EXPECT_TRUE(sound.IsMusicPlaying("Lobby"));
    EXPECT_FALSE(sound.IsMusicPlaying("Game")) << "a stopped connection stays stopped";
    // Two new records, for BGM, which was playing when music went off, and for Lobby, which was
    // asked for while it was off.
    ASSERT_EQ(sound.History().size(), before + 2);
    for (size_t i = before; i < sound.History().size(); ++i) EXPECT_FALSE(sound.History()[i].muted);
}

TEST(SoundNoWorld, PlaysAreRefusedWithAWarning) {
    // Plays need a current world, so no World may be alive in this process when the test runs.
    ASSERT_EQ(World::Current(), nullptr);
    LogCapture log;
    SoundManager& silent = SoundManager::Get();
    EXPECT_FALSE(silent.PlaySfx("pop").valid());
    silent.PlayMusic("BGM", "lobby");
    EXPECT_FALSE(silent.IsMusicPlaying("BGM"));
    EXPECT_TRUE(silent.History().empty());
    // The sound effect and the music request together log one warning, not one each.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

}  // namespace
