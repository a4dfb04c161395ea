// The lobby's entry: which window greets the player, the first installed
// version, the episode item and the episode download panel.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "SceneFixture.h"
#include "data/BundleManager.h"
#include "data/ServerDataTable.h"
#include "engine/Clock.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/RectTransform.h"
#include "engine/Templates.h"
#include "engine/Text.h"
#include "screens/LobbyGreeting.h"
#include "screens/LobbyManager.h"
#include "screens/SceneLobby.h"
#include "screens/UIDownloadEpisode.h"
#include "screens/UIEpisodeItemList.h"
#include "screens/UiBuild.h"

namespace screenstest {
namespace {

using engine::DateTime;

// Leaving out the time gives noon, and the seconds and the last field stay zero, so two calls with
// the same arguments give equal dates.
DateTime At(int y, int mo, int d, int h = 12, int mi = 0) { return DateTime{y, mo, d, h, mi, 0, 0}; }

TEST(LobbyGreetingTest, AtMostOneWindowInTheOrderSpinThenPeriodPackThenStarterPack) {
    const DateTime now = At(2026, 12, 28, 9, 30);
    // One case of the decision table. periodOpens is what the pack callback answers; the date,
    // purchase count, level and sale flag go straight into the facts.
    struct Row {
        const char* what;
        DateTime lastBonus;
        int payCount, level;
        bool onSale, periodOpens;
        LobbyGreeting expected;
    };
    // The dates pin a comparison of calendar days in order. 23:59 yesterday is under ten hours
    // before 9:30 and still a new day, the same day and month a year back counts as new too, and
    // the 30th, though different from the 28th, does not. Levels 50 and 49 stand on either side of
    // the starter pack's limit.
    const Row rows[] = {
        {"yesterday: the spin, whatever else holds", At(2026, 12, 27, 23, 59), 0, 60, true, true, LobbyGreeting::DailySpin},
        {"same day and month a year ago", At(2025, 12, 28, 9, 0), 0, 1, false, false, LobbyGreeting::DailySpin},
        {"earlier today, a period pack opens", At(2026, 12, 28, 0, 1), 0, 60, true, true, LobbyGreeting::PeriodPack},
        {"earlier today, level 50, never paid, on sale", At(2026, 12, 28, 8, 0), 0, 50, true, false, LobbyGreeting::StarterPack},
        {"level 49", At(2026, 12, 28, 8, 0), 0, 49, true, false, LobbyGreeting::None},
        {"one purchase", At(2026, 12, 28, 8, 0), 1, 80, true, false, LobbyGreeting::None},
        {"store not initialized", At(2026, 12, 28, 8, 0), 0, 80, false, false, LobbyGreeting::None},
        {"a date after now is no new day", At(2026, 12, 30, 8, 0), 0, 10, false, false, LobbyGreeting::None},
    };
    for (const Row& row : rows) {
        LobbyGreetingFacts facts{row.lastBonus, now, row.payCount, row.level, row.onSale};
        int asked = 0;
        // The period pack is asked through a callback, so the test can count the questions as well
        // as choose the answer.
        const LobbyGreeting got = DecideLobbyGreeting(facts, [&] {
            ++asked;
            return row.periodOpens;
        });
        EXPECT_EQ(got, row.expected) << row.what;
        // The count is 1 even in the rows that end in None, such as level 49, so the period pack
        // is asked before the starter pack's conditions settle the result. Only the spin decides
        // without asking.
        EXPECT_EQ(asked, row.expected == LobbyGreeting::DailySpin ? 0 : 1) << row.what << ": packs asked only without a spin";
    }
}

class LobbyTest : public SceneFixture {
protected:
    // The fixed clock and the emptied hooks are in place before the base fixture sets up, so
    // nothing it starts can read the real date or a hook left over from another test.
    void SetUp() override {
        clock = std::make_shared<engine::FixedClock>(At(2026, 12, 28, 10, 0));
        engine::Clock::SetCurrent(clock);
        SceneLobby::periodPackOpens = nullptr;
        SceneLobby::starterPackOnSale = nullptr;
        SceneFixture::SetUp();
    }
    // The base fixture is torn down first, while the fixed clock is still installed. The hooks and
    // the current clock are static and would otherwise outlive the test, with lambdas and a date
    // that belong to it.
    void TearDown() override {
        SceneFixture::TearDown();
        SceneLobby::periodPackOpens = nullptr;
        SceneLobby::starterPackOnSale = nullptr;
        engine::Clock::SetCurrent(nullptr);
    }
    // Looked up afresh at each call, and null when the current scene is of another type, which is
    // why a test asserts it once before relying on it.
    SceneLobby* Lobby() { return dynamic_cast<SceneLobby*>(Scenes().CurrentScene.Get()); }
    // The show step again, as each entry into the lobby runs it.
    void EnterAgain() {
        // The show step is a routine, so starting it is not enough: the two steps let it reach its
        // greeting before the caller reads lastGreeting.
        Lobby()->StartRoutine(Lobby()->OnSceneShow());
        Step(2);
    }
    // Counts the captured lines that hold the phrase; each comparison adds 0 or 1. A change to the
    // wording of the lobby's log line has to be made here too, or the counts fall to zero.
    static int GreetingLines(const engine::LogCapture& log) {
        int n = 0;
        for (const auto& line : log.Lines()) n += line.text.find("greeting with the") != std::string::npos;
        return n;
    }
    // Shared with engine::Clock, so Advance on this pointer moves the time the lobby reads.
    std::shared_ptr<engine::FixedClock> clock;
};

TEST_F(LobbyTest, EachEntryRecordsOneGreetingAndTheSpinComesBackUntilTaken) {
    // The capture starts before the lobby is reached, so the line of the very first entry is
    // counted too.
    engine::LogCapture log;
    ReachLobby();
    Step(2);
    ASSERT_TRUE(Lobby());
    EXPECT_EQ(Lobby()->lastGreeting, LobbyGreeting::DailySpin) << "no stored date: the first entry offers the spin";
    EXPECT_EQ(GreetingLines(log), 1);

    EnterAgain();
    EXPECT_EQ(Lobby()->lastGreeting, LobbyGreeting::DailySpin) << "not spun: offered again";
    EXPECT_EQ(GreetingLines(log), 2);

    PlayerDataManager* player = PlayerDataManager::Instance();
    // With the bonus stored for the clock's own day the spin drops out, and level 55 with the sale
    // hook answering true then meets the starter pack's conditions.
    player->SetDailyBonusReceived();
    player->CurrentLevelNo = 55;
    SceneLobby::starterPackOnSale = [] { return true; };
    EnterAgain();
    EXPECT_EQ(Lobby()->lastGreeting, LobbyGreeting::StarterPack);

    // The starter pack still qualifies here, so this entry shows the period pack winning over it
    // and not merely standing in for it.
    SceneLobby::periodPackOpens = [] { return true; };
    EnterAgain();
    EXPECT_EQ(Lobby()->lastGreeting, LobbyGreeting::PeriodPack);

    // 86400 seconds move the clock from 10:00 on the 28th to 10:00 on the 29th. The stored bonus
    // is now a day old, and the spin comes before both packs although their hooks still answer
    // true.
    clock->Advance(86400);
    EnterAgain();
    EXPECT_EQ(Lobby()->lastGreeting, LobbyGreeting::DailySpin) << "a new day";
    // Five entries in all: the one made by ReachLobby and four calls of EnterAgain.
    EXPECT_EQ(GreetingLines(log), 5) << "one line per entry, never two";
    EXPECT_EQ(Lobby()->greetingCount, 5);
}

TEST_F(LobbyTest, WithoutAnyGreetingNothingIsLogged) {
    ReachLobby();
    Step(2);
    // The first entry has already offered the spin by now. The bonus is stored and the capture
    // opened only afterwards, so the single entry under test starts with no spin due and an empty
    // log. Both pack hooks are still null from SetUp.
    PlayerDataManager::Instance()->SetDailyBonusReceived();
    engine::LogCapture log;
    EnterAgain();
    EXPECT_EQ(Lobby()->lastGreeting, LobbyGreeting::None);
    EXPECT_EQ(GreetingLines(log), 0);
}

TEST_F(LobbyTest, TheFirstInstalledVersionIsKeptAcrossAnUpdate) {
    ReachLobby();
    Step();
    const std::string first = GlobalSetting::ConfigData.AppVersion;
    EXPECT_EQ(engine::Prefs::GetString(LobbyManager::kFirstInstalledVersionKey), first);
    EXPECT_TRUE(LobbyManager::Instance()->isInit);
    EXPECT_FALSE(LobbyManager::Instance()->isFirstLoad);

    // Stands in for an update: the configured version changes and a second LobbyManager goes
    // through its start. It has to find the stored key and leave it alone, or the first version
    // would be lost.
    GlobalSetting::ConfigData.AppVersion = "9.9.9";
    world->CreateObject("Again")->AddComponent<LobbyManager>();
    Step();
    EXPECT_EQ(engine::Prefs::GetString(LobbyManager::kFirstInstalledVersionKey), first);
    // ConfigData is shared by the whole program, so it is loaded again to keep "9.9.9" out of
    // later tests.
    GlobalSetting::LoadConfigData();
}

TEST_F(LobbyTest, ThePlayButtonStartsTheCurrentLevel) {
    ReachLobby();
    PlayerDataManager::Instance()->CurrentLevelNo = 3;
    // No step runs between the press and the checks, so the loading flag, the map and the last
    // played level must all be set within the call itself.
    Lobby()->OnPressPlay();
    EXPECT_TRUE(Scenes().IsLoadingScene);
    ASSERT_TRUE(MapData::main);
    EXPECT_EQ(MapData::main->gid, 3);
    EXPECT_EQ(PlayerDataManager::Instance()->lastPlayedLevel, 3);
}

// Episode 3 under a panel with a ball template.
class EpisodeItemTest : public LobbyTest {
protected:
    void SetUp() override {
        LobbyTest::SetUp();
        // The markers are found by child name, so "Current" and "Disabled" must match what the
        // episode item switches on and off for each ball.
        engine::Templates::Register("TestLevelBall", [](engine::GameObject& root) {
            root.AddComponent<engine::RectTransform>();
            root.AddComponent<engine::Image>();
            ui::MakeText(root.transform(), "TextLevel", "", 20, engine::TextAnchor::MiddleCenter, {0.5f, 0.5f}, {0, 0}, {50, 50});
            ui::MakePanel(root.transform(), "Current", {0.5f, 0.5f}, {0, 0}, {10, 10}, engine::Color::White());
            ui::MakePanel(root.transform(), "Disabled", {0.5f, 0.5f}, {0, 0}, {10, 10}, engine::Color::White());
        });
        engine::Canvas* canvas = ui::MakeCanvas(*world, "EpisodeCanvas", 0);
        // The panel's height of 120 is the closed height, which the item has to return to after it
        // has been open.
        engine::Image* panel = ui::MakePanel(canvas->transform(), "Panel", {0.5f, 0.5f}, {0, 0}, {600, 120},
                                             engine::Color::White());
        // The item's references are wired by hand, and before the first step, so its start step
        // already finds the panel whose size it keeps.
        item = panel->gameObject().AddComponent<UIEpisodeItemList>();
        item->RectPanel = panel->gameObject().GetComponent<engine::RectTransform>();
        item->TextEpisodeNo = ui::MakeText(panel->transform(), "No", "", 20, engine::TextAnchor::MiddleCenter, {0.5f, 0.5f}, {0, 0}, {100, 40});
        item->TextLevelRange = ui::MakeText(panel->transform(), "Range", "", 20, engine::TextAnchor::MiddleCenter, {0.5f, 0.5f}, {0, 0}, {100, 40});
        item->ImageEpisodeState = ui::MakePanel(panel->transform(), "State", {0.5f, 0.5f}, {0, 0}, {40, 40}, engine::Color::White());
        item->levelBallParent = &panel->transform();
        item->levelBallTemplate = "TestLevelBall";
        Step();  // the start step keeps the base size
    }
    UIEpisodeItemList* item = nullptr;
};

TEST_F(EpisodeItemTest, ALockedEpisodeDoesNotOpenAndAnOpenOneMakesItsTwentyBalls) {
    // Episode 3 covers levels 41 to 60: two episodes of 20 come before it. Level 40 is therefore
    // the last one that still leaves it locked.
    PlayerDataManager::Instance()->CurrentLevelNo = 40;
    item->SetData(3);
    EXPECT_EQ(item->TextEpisodeNo->text, "Episode.3");
    EXPECT_EQ(item->TextLevelRange->text, "41~60 Levels");
    EXPECT_EQ(item->ImageEpisodeState->sprite, item->SpriteStateLock);
    // The argument chooses between an animated opening (false) and one that is finished when the
    // call returns (true). A locked episode ignores the press and makes no balls.
    item->OnPressButton(false);
    EXPECT_EQ(item->tweenState, EpisodeItemTweenState::Close);
    EXPECT_TRUE(item->listObjLevelBalls.empty());

    PlayerDataManager::Instance()->CurrentLevelNo = 45;
    // The lock state is worked out from the player's level in SetData, so a change of level needs
    // this second call to show.
    item->SetData(3);
    EXPECT_EQ(item->ImageEpisodeState->sprite, item->SpriteStateNormal);
    item->OnPressButton(true);
    EXPECT_EQ(item->tweenState, EpisodeItemTweenState::Open);
    EXPECT_EQ(item->RectPanel->sizeDelta.y, UIEpisodeItemList::kOpenHeight);
    ASSERT_EQ(item->listObjLevelBalls.size(), 20u);
    auto shown = [](engine::GameObject* ball, const char* child) { return ball->transform().Find(child)->gameObject().activeSelf(); };
    for (int i = 0; i < 20; ++i) {
        engine::GameObject* ball = item->listObjLevelBalls[i].Get();
        // Ball i stands for level 41 + i. With the player at 45, balls 0 to 3 carry the cleared
        // sprite, ball 4 shows "Current" and balls 5 to 19 show "Disabled".
        const int level = 41 + i;
        ASSERT_EQ(ball->name(), std::to_string(level));
        EXPECT_EQ(shown(ball, "Current"), level == 45) << level;
        EXPECT_EQ(shown(ball, "Disabled"), level > 45) << level;
        EXPECT_EQ(ball->GetComponent<engine::Image>()->sprite == item->SpriteLevelBallCleared, level < 45) << level;
    }

    // Copied because closing empties the item's own list. The copied references still tell
    // afterwards whether each ball is gone.
    const auto balls = item->listObjLevelBalls;
    item->OnPressButton(false);
    EXPECT_EQ(item->tweenState, EpisodeItemTweenState::Closing);
    item->OnPressButton(false);  // ignored while it closes
    EXPECT_EQ(item->tweenState, EpisodeItemTweenState::Closing);
    ASSERT_TRUE(StepUntil([&] { return item->tweenState == EpisodeItemTweenState::Close; }, 100));
    EXPECT_TRUE(item->listObjLevelBalls.empty());
    EXPECT_EQ(item->RectPanel->sizeDelta.y, 120);
    // An emptied list does not prove that the objects are gone, so one more step lets the
    // destruction happen before the references are read.
    Step();
    for (const auto& ball : balls) EXPECT_FALSE(ball.Get()) << "the balls are destroyed";
}

TEST_F(EpisodeItemTest, ATweenedOpeningEndsOpenAtFullHeight) {
    PlayerDataManager::Instance()->CurrentLevelNo = 45;
    item->SetData(3);
    item->OnPressButton(false);
    EXPECT_EQ(item->tweenState, EpisodeItemTweenState::Opening);
    // The animation gets up to 100 steps and has to end on exactly kOpenHeight, the same height
    // the immediate opening sets.
    ASSERT_TRUE(StepUntil([&] { return item->tweenState == EpisodeItemTweenState::Open; }, 100));
    EXPECT_EQ(item->RectPanel->sizeDelta.y, UIEpisodeItemList::kOpenHeight);
}

TEST(DownloadEpisodeTextTest, ProgressFloorsThePercentAndCountsFilesOnlyWhenThereAreSeveral) {
    // 0.456 is 45.6 percent and floors to 45. The file index counts from zero, so index 1 of 3
    // reads as 2/3.
    EXPECT_EQ(UIDownloadEpisode::ProgressText(0.456f, 1, 3), "45 %(2/3)");
    EXPECT_EQ(UIDownloadEpisode::ProgressText(0.456f, 1, 1), "45 %");
    EXPECT_EQ(UIDownloadEpisode::ProgressText(1, 0, 1), "100 %");
    // Converting NaN to an integer is undefined in C++, so such a progress has to be caught first
    // and shown as 0.
    EXPECT_EQ(UIDownloadEpisode::ProgressText(std::nanf(""), 0, 1), "0 %");
}

TEST_F(LobbyTest, TheDownloadPanelEndsInItsRetryWithoutAContentServerAndCancelRemovesIt) {
    ReachLobby();
    engine::Canvas* canvas = ui::MakeCanvas(*world, "DownloadCanvas", 0);
    engine::GameObject* obj = world->CreateObject("Download", &canvas->transform());
    auto* panel = obj->AddComponent<UIDownloadEpisode>();
    panel->TextEpisodeNo = ui::MakeText(obj->transform(), "No", "", 20, engine::TextAnchor::MiddleCenter, {0.5f, 0.5f}, {0, 0}, {100, 40});
    panel->TextProgress = ui::MakeText(obj->transform(), "Progress", "", 20, engine::TextAnchor::MiddleCenter, {0.5f, 0.5f}, {0, 0}, {100, 40});
    panel->TextMessage = ui::MakeText(obj->transform(), "Message", "", 20, engine::TextAnchor::MiddleCenter, {0.5f, 0.5f}, {0, 0}, {100, 40});
    // Plain objects are enough for the two buttons, as the test reads only whether they are active
    // and calls the handlers itself.
    panel->ObjRetryButton = world->CreateObject("Retry", &obj->transform());
    panel->ObjCloseButton = world->CreateObject("Close", &obj->transform());

    // The last argument decides whether the close button shows: hidden here with false, shown in
    // the second call with true.
    panel->SetData(2, "episode2", false);
    Step(3);
    EXPECT_EQ(panel->TextEpisodeNo->text, "Caramel Coast");
    EXPECT_EQ(panel->TextProgress->text, "0 %");
    EXPECT_FALSE(panel->ObjCloseButton->activeSelf());
    EXPECT_TRUE(panel->ObjRetryButton->activeSelf()) << "no bundle loaded: the retry";
    EXPECT_EQ(panel->TextMessage->text, ServerDataTable::Instance()->GetLangValue("Popup_ResoureceDown_Des2"));
    // A failed load is not an end. isDone stays false while the retry is on offer, so code that
    // waits for it keeps waiting until a download finishes or is cancelled.
    EXPECT_FALSE(panel->isDone);

    panel->SetData(77, "episode77", true);
    EXPECT_EQ(panel->TextEpisodeNo->text, "Episode 77") << "no name row";
    EXPECT_TRUE(panel->ObjCloseButton->activeSelf());
    // The retry button goes away within the call, which leaves no second press while the load
    // runs. Three steps later the load has failed again and the button is back.
    panel->OnPressButtonRetry();
    EXPECT_FALSE(panel->ObjRetryButton->activeSelf()) << "loading again";
    Step(3);
    EXPECT_TRUE(panel->ObjRetryButton->activeSelf());

    // The raw pointer would dangle once the panel is destroyed, so a reference is taken first and
    // read after the step.
    engine::Ref<engine::GameObject> ref(obj);
    panel->OnPressButtonCancel();
    EXPECT_TRUE(panel->isCancel);
    // Cancelling sets isDone as well, so whoever waits for the end must look at isCancel to tell a
    // finished download from an abandoned one.
    EXPECT_TRUE(panel->isDone);
    Step();
    EXPECT_FALSE(ref.Get());
}

}  // namespace
}  // namespace screenstest
