// The lobby's level map: set from the stored progress, its markers, and
// which presses and reached events open a level's start window.
#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>

#include "SceneFixture.h"
#include "engine/Log.h"
#include "screens/LevelMap.h"
#include "screens/PopupStartLevel.h"
#include "screens/SceneLobby.h"

namespace screenstest {
namespace {

TEST(LevelNameTest, OnlyAWholeDecimalNumberIsALevel) {
    struct Row {
        const char* name;
        std::optional<int> level;
    };
    // One leading sign is accepted, but spaces, trailing characters and a sign without digits are
    // not. 99999999999 does not fit a 32-bit int and must give no level instead of a wrapped
    // number. 0 and -2 do parse; whether such a level can be started is decided elsewhere.
    const Row rows[] = {{"12", 12}, {"+3", 3}, {"-2", -2}, {"0", 0},          {"", std::nullopt},
                        {"12a", std::nullopt}, {"a", std::nullopt}, {" 5", std::nullopt}, {"5 ", std::nullopt},
                        {"99999999999", std::nullopt}, {"+", std::nullopt}, {"+-3", std::nullopt}, {"1.5", std::nullopt}};
    for (const Row& row : rows) EXPECT_EQ(ParseLevelName(row.name), row.level) << '"' << row.name << '"';
}

// The lobby with the player at level 5: 1 with three stars, 2 with one,
// 3 without a stored entry, 4 with two.
class LevelMapTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        ReachLobby();
        PlayerDataManager* player = PlayerDataManager::Instance();
        // Written after the lobby has been reached, so the map set up on entry does not know these
        // values until the lobby is enabled again below.
        player->CurrentLevelNo = 5;
        player->dicPlayedLevelStarPoint = {{1, 3}, {2, 1}, {4, 2}};
        // Leaving and entering again runs the enable step, which sets the map.
        Lobby()->SetEnabled(false);
        Lobby()->SetEnabled(true);
    }
    // Null when the current scene is not the lobby. Map() dereferences the result unchecked, so
    // both are usable only after ReachLobby().
    static SceneLobby* Lobby() { return dynamic_cast<SceneLobby*>(Scenes().CurrentScene.Get()); }
    static LevelMap& Map() { return *Lobby()->levelMap.Get(); }
    static bool Shown(int level, const char* child) {
        // Uses the state in the hierarchy, so a child inside a hidden parent counts as not shown.
        // The child must exist under exactly this name, as the result of Find is not checked.
        return Map().Marker(level)->transform().Find(child)->gameObject().activeInHierarchy();
    }
    // The level's start window is on top and nothing is loading yet.
    static bool Opened(int level) {
        auto* window = dynamic_cast<PopupStartLevel*>(PopupManager::Instance()->Top());
        return window && window->currentLevel == level && !Scenes().IsLoadingScene;
    }
    static bool AnyStartWindow() { return PopupManager::Instance()->IsOpen(PopupType::PopupStartLevel); }
};

TEST_F(LevelMapTest, TheMapShowsTheCurrentLevelTheStoredStarsAndTheMarkerStates) {
    EXPECT_EQ(Map().CurrentLevel(), 5);
    EXPECT_EQ(Map().LevelCount(), MapData::LevelCount());
    EXPECT_EQ(Map().StarsOf(1), 3);
    EXPECT_EQ(Map().StarsOf(2), 1);
    EXPECT_EQ(Map().StarsOf(3), 0);
    EXPECT_TRUE(Map().IsComplete(3)) << "below the current level: complete, without stars";
    EXPECT_EQ(Map().StarsOf(4), 2);
    EXPECT_FALSE(Map().IsComplete(5));
    // count() is used because operator[] would itself add the missing entry.
    EXPECT_EQ(PlayerDataManager::Instance()->dicPlayedLevelStarPoint.count(3), 0u) << "the lookup adds no entry";

    for (int level : {1, 3, 4}) {
        EXPECT_FALSE(Shown(level, "Current")) << level;
        EXPECT_FALSE(Shown(level, "Disabled")) << level;
        EXPECT_TRUE(Shown(level, "Stars")) << level;
        EXPECT_EQ(Map().Marker(level)->transform().Find("TextLevel")->gameObject().GetComponent<engine::Text>()->text,
                  std::to_string(level));
    }
    EXPECT_TRUE(Shown(5, "Current"));
    EXPECT_FALSE(Shown(5, "Disabled"));
    EXPECT_FALSE(Shown(6, "Current"));
    EXPECT_TRUE(Shown(6, "Disabled"));
    EXPECT_FALSE(Shown(6, "Stars"));

    // Progress moves on: the next entry follows it.
    PlayerDataManager::Instance()->CurrentLevelNo = 6;
    // Refreshes the map in place, without the disabling and enabling that SetUp() uses.
    Lobby()->RefreshLevelMap();
    EXPECT_FALSE(Shown(5, "Current"));
    EXPECT_TRUE(Shown(6, "Current"));
    EXPECT_FALSE(Shown(6, "Disabled"));
}

TEST_F(LevelMapTest, SetLevelBallDressesAMarkerAndIgnoresNull) {
    // Passes simply by returning, as there is no marker to check.
    SceneLobby::SetLevelBall(nullptr, 3);
    engine::GameObject* marker = Map().Marker(7);
    // The number passed in decides the look, not the marker's own place on the map: with the
    // player at 5, level 2 is open and level 7 is not, although both are set on the same marker.
    SceneLobby::SetLevelBall(marker, 2);
    EXPECT_EQ(marker->name(), "2");
    EXPECT_FALSE(marker->transform().Find("Disabled")->gameObject().activeSelf());
    SceneLobby::SetLevelBall(marker, 7);
    EXPECT_TRUE(marker->transform().Find("Disabled")->gameObject().activeSelf());
}

struct Choice {
    const char* how;  // "press" a marker, or a "reached" event
    std::string target;  // a marker's level, a name it is given, or the event's level
    int starts;          // the level started, 0 for none
};
// How a case reads in a failure message.
void PrintTo(const Choice& c, std::ostream* os) { *os << c.how << " '" << c.target << "'"; }

class LevelChoiceTest : public LevelMapTest, public ::testing::WithParamInterface<Choice> {};

TEST_P(LevelChoiceTest, OnlyAReachedLevelOpensItsStartWindow) {
    const Choice& c = GetParam();
    // Converted to std::string because comparing two const char pointers would compare addresses,
    // not text.
    if (std::string(c.how) == "press") {
        engine::GameObject* marker = Map().Marker(3);
        // The press takes its level from the marker's name. Level 3's marker renamed to "2" must
        // therefore open level 2, and a name that is no number must open nothing.
        marker->SetName(c.target);
        marker->GetComponent<UILevelBallButtonEvent>()->OnPressLevelBallButton();
    } else {
        // std::stoi throws on text without a number, so the target of a "reached" case has to be
        // numeric.
        Map().levelReached.Invoke(std::stoi(c.target));
    }
    if (c.starts) {
        EXPECT_TRUE(Opened(c.starts));
        EXPECT_EQ(SceneLobby::lastOpenedLevel, c.starts);
    } else {
        EXPECT_FALSE(Scenes().IsLoadingScene);
        EXPECT_FALSE(AnyStartWindow());
    }
}

// The player is at level 5, so 1, 2 and 5 open while 6 lies ahead. 0 and -3 are below the first
// level, and "Level3" and the empty name give no level at all.
INSTANTIATE_TEST_SUITE_P(Lobby, LevelChoiceTest,
                         ::testing::Values(Choice{"press", "2", 2}, Choice{"press", "5", 5}, Choice{"press", "6", 0},
                                           Choice{"press", "Level3", 0}, Choice{"press", "", 0},
                                           Choice{"reached", "5", 5}, Choice{"reached", "1", 1},
                                           Choice{"reached", "6", 0}, Choice{"reached", "0", 0},
                                           Choice{"reached", "-3", 0}),
                         [](const ::testing::TestParamInfo<Choice>& info) {
                             // Test names may hold only letters, digits and underscores and must
                             // differ from each other, so "-3" becomes reached_minus3 and the
                             // empty name press_empty.
                             std::string name = std::string(info.param.how) + "_";
                             if (info.param.target.empty()) return name + "empty";
                             for (char ch : info.param.target)
                                 if (ch == '-') name += "minus";
                                 else if (std::isalnum(static_cast<unsigned char>(ch))) name += ch;
                             return name;
                         });

TEST_F(LevelMapTest, ADisabledLobbyHearsNoMapEvents) {
    Lobby()->SetEnabled(false);
    // While the lobby is disabled the press must have no effect, and it must not be kept for
    // later. After enabling, the same press opens level 2.
    Map().PressMarker(2);
    EXPECT_FALSE(Scenes().IsLoadingScene);
    EXPECT_FALSE(AnyStartWindow());
    Lobby()->SetEnabled(true);
    Map().PressMarker(2);
    EXPECT_TRUE(Opened(2));
}

TEST_F(LevelMapTest, ALevelThatDoesNotShipOpensNothingWithOneLine) {
    // Progress is set past the last level, so the level asked for below counts as reached and can
    // be refused only because it does not exist.
    PlayerDataManager::Instance()->CurrentLevelNo = MapData::LevelCount() + 5;
    // The capture has to stand before the event so that it sees the warning.
    engine::LogCapture log;
    Map().levelReached.Invoke(MapData::LevelCount() + 1);
    EXPECT_FALSE(Scenes().IsLoadingScene);
    EXPECT_FALSE(AnyStartWindow());
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
}

}  // namespace
}  // namespace screenstest
