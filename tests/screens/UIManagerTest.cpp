// The UI manager: the back key's routing, the coin-fly effect and the input
// it holds, the play periods of pause and resume, and the coin counter and
// loading text.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "SceneFixture.h"
#include "engine/Clock.h"
#include "engine/Prefs.h"
#include "engine/Sound.h"
#include "engine/Text.h"
#include "foundation/DateTimeText.h"
#include "screens/LoadingText.h"
#include "screens/UpdateCoin.h"
#include "services/AppEventManager.h"

namespace screenstest {
namespace {

using Action = UIManager::BackKeyAction;
using State = UIManager::BackKeyState;

// Checks the back key twice: first RouteBackKey as a plain function from a state to an action,
// with no world, then OnBackKey on the live manager. The other tests reach the lobby and step
// frames, reading results from callbacks, texts, sounds and composed events. The hold on the coin
// counter and the current clock are static, so a test that changes one also sees it put back.
// Input can be held by a scene change and a coin flight at once, which is why UIInput is checked
// along with the callbacks.
TEST(BackKeyRouting, FollowsTheTable) {
    auto lobby = [] {
        State s;
        s.scene = SceneType::Lobby;
        return s;
    };
    auto play = [] {
        State s;
        s.scene = SceneType::Game;
        s.hasLevel = true;
        return s;
    };
    struct Case {
        const char* name;
        State state;
        Action action;
    };
    std::vector<Case> cases;
    cases.push_back({"lobby, no window: quit", lobby(), Action::QuitApp});
    State s = lobby();
    s.popupOpen = true;
    cases.push_back({"a window closes first", s, Action::ClosePopup});
    // Added on top of the open window from the case before: the same state with one more flag
    // turns ClosePopup into None.
    s.popupDisablesBackKey = true;
    cases.push_back({"a window that refuses the key", s, Action::None});
    s = lobby();
    s.loadingScene = true;
    cases.push_back({"a scene change runs", s, Action::None});
    s = lobby();
    // A window is open as well, so the case shows that held input wins over closing it.
    s.popupOpen = true;
    s.inputHeld = true;
    cases.push_back({"input held (change, coin flight)", s, Action::None});
    s = lobby();
    s.modalLoading = true;
    cases.push_back({"modal loading", s, Action::None});
    cases.push_back({"level play: the leave window", play(), Action::ExitLevel});
    s = play();
    s.bonusTime = true;
    cases.push_back({"bonus festival", s, Action::None});
    s = play();
    s.outOfGame = true;
    cases.push_back({"the level is over", s, Action::None});
    s = play();
    s.hasLevel = false;
    cases.push_back({"a game scene without its level", s, Action::None});
    // A default state with just the scene set: the editor has no back action of its own, not even
    // quitting.
    s = State{};
    s.scene = SceneType::MapTool;
    cases.push_back({"the editor", s, Action::None});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(UIManager::RouteBackKey(c.state), c.action);
    }
}

class UIManagerTest : public SceneFixture {
protected:
    static UIManager& Ui() { return *UIManager::Instance(); }
    static int SoundsOf(const char* clip) {
        const auto& h = engine::SoundManager::Get().History();
        return static_cast<int>(std::count_if(h.begin(), h.end(), [clip](const engine::SoundRecord& r) { return r.clip == clip; }));
    }
};

TEST_F(UIManagerTest, BackKeyInTheLobbyClosesTheTopWindowElseQuits) {
    ReachLobby();
    bool closed = false;
    Popup* window = PopupManager::Instance()->Open(PopupType::PopupLiteTutorial, false, [&closed] { closed = true; });
    ASSERT_NE(window, nullptr);
    // One press does one thing. The window closes and the quit waits for the next press.
    EXPECT_EQ(Ui().OnBackKey(), Action::ClosePopup);
    EXPECT_TRUE(closed);
    EXPECT_FALSE(world->quitRequested());
    EXPECT_EQ(Ui().OnBackKey(), Action::QuitApp);
    EXPECT_TRUE(world->quitRequested());
}

TEST_F(UIManagerTest, CoinFlightsCountByAmountAndHoldTheInputUntilTheCallback) {
    // One coin flies for every full ten, with at least 1 and at most 10: 25 gives 2, 99 gives 9,
    // and 150 would give 15 but is cut to 10.
    for (auto [coins, flights] : {std::pair{1, 1}, {9, 1}, {10, 1}, {25, 2}, {99, 9}, {150, 10}, {5000, 10}}) {
        SCOPED_TRACE(coins);
        EXPECT_EQ(UIManager::CoinFlightCount(coins), flights);
    }
    ReachLobby();
    int calls = 0;
    // With an amount of 0 nothing flies, so the missing source is not needed and the callback runs
    // before the call returns.
    Ui().ShowGetCoinEffect(nullptr, {0, 0}, [&calls] { ++calls; }, 0);
    EXPECT_EQ(calls, 1) << "no coins: at once";
    EXPECT_FALSE(UIManager::IsInputHeld());

    engine::GameObject* source = world->CreateObject("RewardSource");
    // Set by hand so that the landing coin has something to clear.
    UIManager::holdOnUpdateCoin = true;
    // Gives the back key a window it could close; without one, None would not show that the coins
    // hold it back.
    PopupManager::Instance()->Open(PopupType::PopupLiteTutorial);
    const double start = world->time().time;
    double calledAt = -1;
    Ui().ShowGetCoinEffect(&source->transform(), {10, 20}, [&] { calledAt = world->time().time; }, 25);
    EXPECT_TRUE(UIManager::IsInputHeld());
    EXPECT_FALSE(engine::UIInput::Enabled());
    EXPECT_TRUE(Ui().IsCoinLayerShown());
    EXPECT_EQ(Ui().OnBackKey(), Action::None) << "the back key waits for the coins";
    EXPECT_TRUE(PopupManager::Instance()->IsOpen());
    ASSERT_TRUE(StepUntil([&] { return calledAt >= 0; }, 400));
    // 0.817 s of light, two coins 0.2 s apart, 1 s after the last one.
    EXPECT_NEAR(calledAt - start, 0.817 + 2 * 0.2 + 1, 0.03);
    // One landing sound for each of the two coins that 25 gives.
    EXPECT_EQ(SoundsOf("MZ_ingame_buy_coin_end"), 2);
    EXPECT_FALSE(UIManager::holdOnUpdateCoin) << "the first coin to land shows the new balance";
    EXPECT_FALSE(UIManager::IsInputHeld());
    EXPECT_TRUE(engine::UIInput::Enabled());
}

TEST_F(UIManagerTest, InputHeldByAChangeAndACoinFlightComesBackOnlyWhenBothEnd) {
    ReachLobby();
    engine::GameObject* source = world->CreateObject("RewardSource");
    bool landed = false;
    // Five coins make one flight of about 0.817 + 0.2 + 1 = 2.0 s, longer than the scene change,
    // so the change lets go of the input first.
    Ui().ShowGetCoinEffect(&source->transform(), {0, 0}, [&landed] { landed = true; }, 5);
    ASSERT_TRUE(Scenes().LoadScene(SceneType::MapTool, SceneChangeEffect::Color, {0, 0, 0, 0}));
    ASSERT_TRUE(UntilChanged());  // about 1.4 s: the coin still flies
    EXPECT_FALSE(landed);
    // The change has ended and given up its own hold, yet the input stays off because the coin
    // still has one.
    EXPECT_FALSE(engine::UIInput::Enabled());
    ASSERT_TRUE(StepUntil([&] { return landed; }, 400));
    EXPECT_TRUE(engine::UIInput::Enabled());
}

TEST_F(UIManagerTest, ResumeStartsANewPlayPeriodFromTenMinutesAway) {
    // This clock moves only through Advance, so the time away is exact and does not depend on the
    // frames stepped.
    auto clock = std::make_shared<engine::FixedClock>(engine::DateTime{2026, 5, 4, 10, 0, 0});
    engine::Clock::SetCurrent(clock);
    Ui();
    world->Pause(true);  // before the start routine: not recorded
    world->Pause(false);
    EXPECT_FALSE(Ui().IsAppPause);
    ReachLobby();
    ASSERT_TRUE(Ui().IsInit);
    PlayerDataManager& player = *PlayerDataManager::Instance();
    auto& composed = AppEventManager::Instance()->composed;
    struct Case {
        int awaySeconds;
        bool newPeriod;
    };
    // The two cases lie on either side of the limit: 599 s continues the period and 600 s starts a
    // new one, so exactly ten minutes counts as long enough.
    for (const Case& c : {Case{9 * 60 + 59, false}, Case{10 * 60, true}}) {
        SCOPED_TRACE(c.awaySeconds);
        composed.clear();
        // Removed so that finding the key afterwards proves that this round wrote it.
        engine::Prefs::DeleteKey("SessionEndDateTime");
        player.IsFirstSession = true;
        world->Pause(true);
        EXPECT_TRUE(Ui().IsAppPause);
        EXPECT_EQ(AppEventManager::m_TempBox.remotePushAs, AppEventTempBox::SessionStartedAs::Resumed);
        clock->Advance(c.awaySeconds);
        world->Pause(false);
        EXPECT_FALSE(Ui().IsAppPause);
        // The start time moves to the moment of the resume in both cases, even when the old period
        // goes on.
        EXPECT_EQ(player.GetSessionStartDateTimeString(), DateTimeText::ToDefaultText(clock->Now()));
        // The bool compares as 0 or 1, so a new period must compose the event exactly once.
        EXPECT_EQ(std::count(composed.begin(), composed.end(), "PLAYER_SESSION_START_M"), c.newPeriod);
        EXPECT_EQ(std::count(composed.begin(), composed.end(), "SEGMENT_UA_SOURCE_M"), c.newPeriod);
        EXPECT_EQ(player.IsFirstSession, !c.newPeriod);
        EXPECT_EQ(engine::Prefs::HasKey("SessionEndDateTime"), c.newPeriod);
    }
    // The clock is shared by the whole process and would stay frozen for later tests.
    engine::Clock::SetCurrent(nullptr);
}

TEST_F(UIManagerTest, CoinCounterKeepsItsTextWhileHeldAndTheLoadingTextCyclesItsDots) {
    ReachLobby();
    PlayerDataManager::Instance()->SetCoin(12345);
    engine::Text* counter = world->FindObject("TextCoin")->GetComponent<engine::Text>();
    Step();
    EXPECT_EQ(counter->text, "12,345");
    UIManager::holdOnUpdateCoin = true;
    PlayerDataManager::Instance()->SetCoin(99);
    // The frame gives the counter its chance to take the new balance, so the old text afterwards
    // is the hold's doing.
    Step();
    EXPECT_EQ(counter->text, "12,345");
    UIManager::holdOnUpdateCoin = false;
    // Releasing the hold is enough: the counter picks up 99 on the next frame without another
    // SetCoin.
    Step();
    EXPECT_EQ(counter->text, "99");

    engine::GameObject* obj = world->CreateObject("Loading");
    auto* text = obj->AddComponent<engine::Text>();
    obj->AddComponent<LoadingText>();
    std::vector<std::string> seen;
    for (int i = 0; i < 6; ++i) {
        // Each half second moves the text on by one state. Five states, from no dots to four,
        // bring the sixth step back to the plain word.
        world->Step(0.5f);
        seen.push_back(text->text);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"LOADING", "LOADING.", "LOADING..", "LOADING...", "LOADING....",
                                              "LOADING"}));
}

}  // namespace
}  // namespace screenstest
