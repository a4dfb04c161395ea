// Levels in a row through the windows (match3 --games): a lost level is
// given up and played again from the lobby, a won one leads to the next,
// with today's result window and with one that shows Next later and opens
// the next level's start window.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "data/PlayerDataManager.h"
#include "engine/Log.h"
#include "engine/Paths.h"
#include "engine/Prefs.h"
#include "level/MapData.h"
#include "play/HeadlessRun.h"
#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Routine.h"
#include "engine/Templates.h"
#include "screens/PopupBuild.h"
#include "screens/PopupManager.h"
#include "screens/PopupStartLevel.h"
#include "screens/PopupTemplates.h"
#include "screens/UiBuild.h"
#include "support/WorldFixture.h"

namespace playtest {
namespace {

using namespace game;

// A result window whose buttons show two seconds after it opens, and whose
// Next opens the next level's start window in the game scene.
class LaterNextResult : public Popup {
public:
    // Static, so the count outlives the windows that raise it; the test sets it to 0 before its
    // run.
    static inline int startWindowsOpened = 0;
    // Filled in by BuildLaterNextResult; OnStart hands it to the routine, so it must be set before
    // the window starts.
    engine::Ref<engine::GameObject> group;

    void OnEventOK() override {
        if (!PopupManager::Instance()->IsOpened(*this)) return;
        // The level is read before the window closes. Clearing eventClose first keeps the opener's
        // close handler from running, so the start window is the only way on: a win on level 3
        // asks for level 4.
        const int level = MapData::main ? MapData::main->gid : 0;
        eventClose = nullptr;
        CloseSelf();
        if (PopupStartLevel::OpenFor(level + 1)) ++startWindowsOpened;
    }

protected:
    void OnStart() override {
        Popup::OnStart();
        StartRoutine(ShowLater(group));
    }

private:
    // Static with its own copy of the reference, so the routine does not touch the window after
    // the wait. The object may be gone after two seconds, hence the test on Get().
    static engine::Routine ShowLater(engine::Ref<engine::GameObject> target) {
        co_await engine::WaitUnscaled(2);
        if (engine::GameObject* g = target.Get()) g->SetActive(true);
    }
};

void BuildLaterNextResult(engine::GameObject& root) {
    ui::Stretch(root);
    auto* popup = root.AddComponent<LaterNextResult>();
    engine::Image* group =
        ui::MakePanel(root.transform(), "groupNext", {0.5f, 0.5f}, {0, 0}, {400, 200}, engine::Color::White());
    engine::Button* next =
        ui::MakeButton(group->transform(), "ButtonNext", "Next", {0.5f, 0.5f}, {0, 0}, {300, 90},
                       engine::Color::White(), nullptr);
    Popup::Bind(*next, *popup, &Popup::OnEventOK);
    // Hidden from the start: a press can reach Next only after ShowLater has turned the group on.
    group->gameObject().SetActive(false);
    popup->group = &group->gameObject();
}

// Plays runs through HeadlessRun and checks the text they print, one line per level played. Launch
// gives each run its own data folder and stored level, Lines splits the output and Read takes the
// level and outcome from a line. The tests then replay the rule by hand: a win raises the expected
// level, a loss keeps it.
class GamesRunTest : public testsupport::WorldFixture {
protected:
    void TearDown() override {
        // The current level is static and would otherwise outlast the world into the next test.
        MapData::main.reset();
        WorldFixture::TearDown();
    }
    // A new world on a data folder of its own, as a new launch of the program.
    void Launch(const std::string& folder, int storedLevel) {
        // The old level and world go first, so nothing of them is alive while the folder and the
        // preferences change. The level is stored before the new world and the player data are
        // made.
        MapData::main.reset();
        world.reset();
        engine::Paths::SetDataDir(dataDir / folder);
        engine::Prefs::Reset();
        engine::Prefs::SetInt(PlayerDataManager::KEY_LEVEL, storedLevel);
        world = std::make_unique<engine::World>();
        world->time().targetFrameRate = 50;
        PlayerDataManager::Instance();
    }
    static std::vector<std::string> Lines(const std::string& text) {
        std::vector<std::string> lines;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    struct Line {
        int level = 0;
        std::string outcome;
    };
    // The first word is skipped. A line too short to parse leaves level 0 or an empty outcome, and
    // level 0 never equals an expected level, which starts at 1 or 12.
    static Line Read(const std::string& line) {
        std::istringstream in(line);
        std::string word;
        Line l;
        in >> word >> l.level >> l.outcome;
        return l;
    }
};

TEST_F(GamesRunTest, ALostLevelIsGivenUpAndPlayedAgainFromTheLobbyAsASingleRunPlaysIt) {
    // The single run of level 12, which the bot loses on this seed.
    Launch("single", 1);
    HeadlessRun::Options single;
    single.level = 12;
    single.autoplay = true;
    single.seed = 2;
    std::istringstream none;
    std::ostringstream singleOut;
    ASSERT_EQ(HeadlessRun::Run(*world, single, none, singleOut), 0);
    const std::vector<std::string> alone = Lines(singleOut.str());
    ASSERT_EQ(alone.size(), 1u);
    // The loss matters: the games run must print this same first line, so its second game has to
    // be level 12 again.
    ASSERT_EQ(Read(alone[0]).outcome, "lose");

    // A player whose level is 12.
    Launch("games", 12);
    engine::LogCapture log;
    HeadlessRun::Options games;
    games.games = 3;
    games.seed = 2;
    std::ostringstream out;
    ASSERT_EQ(HeadlessRun::RunGames(*world, games, out), 0);
    const std::vector<std::string> lines = Lines(out.str());
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], alone[0]) << "a level started from the lobby plays as the single run plays it";
    // Three losses leave 12 expected with 3 losses; a loss, a win and a loss end at 13 with 1.
    int expected = 12, losses = 0;
    for (const std::string& text : lines) {
        const Line line = Read(text);
        EXPECT_EQ(line.level, expected) << text;
        ASSERT_TRUE(line.outcome == "win" || line.outcome == "lose") << text;
        if (line.outcome == "win") {
            ++expected;
            losses = 0;
        } else {
            ++losses;
        }
    }
    PlayerDataManager* player = PlayerDataManager::Instance();
    EXPECT_EQ(player->CurrentLevelNo, expected);
    // Still at 12 means that no game was won, so the stored streak must equal all the losses of
    // the run.
    if (expected == 12) {
        EXPECT_EQ(player->lastLevelStreakFailCount, losses) << "every loss was made final";
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST_F(GamesRunTest, AResultWindowThatShowsNextLaterAndOpensTheStartWindowIsFollowedThrough) {
    PopupTemplates::Register();
    // Registered after the standard windows, so that this builder takes the place of theirs under
    // the same name.
    engine::Templates::Register("PopupGameStart", BuildLaterNextResult);
    LaterNextResult::startWindowsOpened = 0;
    Launch("later", 1);
    engine::LogCapture log;
    HeadlessRun::Options games;
    games.games = 3;
    games.seed = 7;
    std::ostringstream out;
    const int rc = HeadlessRun::RunGames(*world, games, out);
    // The usual builder is put back before rc is checked, because a failed ASSERT leaves the test
    // at once and later tests would get the replacement.
    engine::Templates::Register("PopupGameStart", BuildGameStart);
    ASSERT_EQ(rc, 0);
    const std::vector<std::string> lines = Lines(out.str());
    ASSERT_EQ(lines.size(), 3u);
    int expected = 1, wins = 0;
    for (const std::string& text : lines) {
        const Line line = Read(text);
        EXPECT_EQ(line.level, expected) << text;
        if (line.outcome == "win") {
            ++expected;
            ++wins;
        }
    }
    ASSERT_GT(wins, 0) << "the seed gives at least one win before the last level";
    // Next is not followed after the last game, so a win there opens no start window: win, win,
    // lose gives 2, while lose, win, win gives 2 - 1 = 1.
    EXPECT_EQ(LaterNextResult::startWindowsOpened, wins - (Read(lines.back()).outcome == "win" ? 1 : 0));
    EXPECT_FALSE(log.Contains("has no button")) << "no press went to a button still hidden";
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

}  // namespace
}  // namespace playtest
