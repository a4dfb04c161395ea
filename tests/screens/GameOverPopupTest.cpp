// The game-over window of a lost level (its two continues, its goal rows,
// its body's slide) and the quit window, over a level in play.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/DataManager.h"
#include "data/PlayerDataManager.h"
#include "data/ServerDataTable.h"
#include "engine/Image.h"
#include "engine/Platform.h"
#include "engine/Screen.h"
#include "engine/Transform.h"
#include "play/CPanelGameUI.h"
#include "play/InGameUICollectBlock.h"
#include "play/LevelPlayFixture.h"
#include "screens/PopupGameOver.h"
#include "screens/PopupGameQuit.h"
#include "sdk/AdNetwork.h"
#include "services/AdNetworkManager.h"
#include "services/AppEventManager.h"
#include "services/FirebaseAnalytics.h"

namespace playtest {
namespace {

// The price in the continue's shop row; the balances in the coin test are set just below, at and
// above it.
constexpr int kPrice = 900;

class GameOverPopupTest : public LevelPlayFixture {
protected:
    void SetUp() override {
        // The base is set up first, because Prepare() needs the player data. The portrait 720 x
        // 1280 screen is also a starting value: the quit window's first background offsets, -100
        // and 100, are those of a tall screen.
        LevelPlayFixture::SetUp();
        sdk::AdNetwork::Instance().Reset();
        engine::Platform::SetInternetReachability(engine::NetworkReachability::ViaLocalArea);
        engine::Screen::SetResolution(720, 1280);
        Prepare();
    }
    void TearDown() override {
        // Undoes what the tests change through static calls, including the sprite sizes set by the
        // goal list test and the landscape resolution, which would otherwise carry over into the
        // next test.
        sdk::AdNetwork::Instance().Reset();
        engine::SpriteSizes::Clear();
        engine::Screen::Reset();
        LevelPlayFixture::TearDown();
    }
    // Shared by SetUp() and Reboot(), so that the price row and the player pointer are set afresh
    // after a restart too.
    void Prepare() {
        SetContinueRow(kPrice);
        player = PlayerDataManager::Instance();
    }
    // A new run of the program in a new game scene.
    void Reboot() {
        RestartWorld(7);
        HeadlessRun::RegisterEffectStandIns();
        SceneControlManager::Instance()->CurrentSceneType = SceneType::Game;
        Prepare();
    }
    // Clears the whole table first, so it holds the continue row alone, or nothing when no price
    // is given.
    static void SetContinueRow(std::optional<int> price) {
        auto& shop = ServerDataTable::Instance()->m_dicTableItemShop;
        shop.Clear();
        if (!price) return;
        PacketDataSpecItemData row;
        row.iid = PopupGameOver::kContinueItem;
        row.normal_price = *price;
        shop.Add(row.iid, row);
    }
    void PlayableLevel(const std::vector<std::pair<std::string, int>>& goals = {{"N6", 30}}) {
        Level({"R R R R R R", "R R R R R R", "R R R R R R", "R R R R R R"}, 4, goals);
        StartAndClose();
        ASSERT_TRUE(StepUntilPlayable());
    }
    // The level is lost; the game-over window opens and has had its first frame.
    PopupGameOver* Lose() {
        // With the count at 0, the later MoveCount() is exactly what a continue has added.
        gm->SetMoveCount(0);
        gm->ResultGameLose(GameFailResultReason::MissionFailed);
        // Both kinds of game-over window pass this cast. If something else is on top the result is
        // null and no frame is run, so callers assert on it before use.
        auto* window = dynamic_cast<PopupGameOver*>(Popups().Top());
        if (window) Step();
        return window;
    }
    void WatchVideos() {
        sdk::AdNetwork& network = sdk::AdNetwork::Instance();
        // The fill is switched on before the load is asked for, and a load is asked for only if
        // the manager does not already report an ad.
        network.hasFill = true;
        if (!AdNetworkManager::Instance()->IsEnableFullAVIBanner()) network.LoadRewarded();
    }
    static bool GameOverOpen() {
        // The short and the long window have kinds of their own, so either one counts as the
        // game-over window.
        return Popups().IsOpen(PopupType::PopupGameOver) || Popups().IsOpen(PopupType::PopupGameOverCollectInfo);
    }
    // Frames of 0.02 s: level play sets frame rates of its own.
    void StepFor(double seconds) {
        // The small tolerance keeps rounding in the summed steps from adding a frame: 0.3 s is
        // meant to give 15 frames, even if the fifteenth sum falls a hair below 0.3.
        for (double t = 0; t + 1e-9 < seconds; t += 0.02) world->Step(0.02f);
    }
    // The "type" and "numberContinue" of every continue logged.
    static std::vector<std::pair<std::string, int64_t>> ContinuesLogged() {
        // Entries keep the order in which they were logged. A parameter that is absent leaves an
        // empty type or a 0, which then fails the comparison, and one of another value type makes
        // std::get throw.
        std::vector<std::pair<std::string, int64_t>> logged;
        for (const FirebaseAnalytics::Event& e : FirebaseAnalytics::LoggedEvents()) {
            if (e.name != PopupGameOver::kUsingBonusMove) continue;
            std::pair<std::string, int64_t> entry;
            for (const FirebaseAnalytics::Parameter& p : e.parameters) {
                if (p.name == "type") entry.first = std::get<std::string>(p.value);
                if (p.name == "numberContinue") entry.second = std::get<int64_t>(p.value);
            }
            logged.push_back(entry);
        }
        return logged;
    }
    // The number of losses made final. A loss that was continued must leave it as it was.
    static int Losses() { return AppEventManager::m_TempBox.sessionGameFailCount; }
    static std::vector<CollectBlockByGameOver*> Rows(const PopupGameOver& window) {
        std::vector<CollectBlockByGameOver*> rows;
        // Rows come back in child order and children without the component are skipped, so
        // comparing their texts checks the order of the goals as well.
        for (engine::Transform* t : window.TargetList->transform().children())
            if (auto* row = t->gameObject().GetComponent<CollectBlockByGameOver>()) rows.push_back(row);
        return rows;
    }

    // Not owned; Prepare() fetches it again after each restart.
    PlayerDataManager* player = nullptr;
};

TEST_F(GameOverPopupTest, TheVideoCounterCountsDownOverTwoVideoContinuesAndThenTheOfferGoes) {
    PlayableLevel();
    FirebaseAnalytics::ResetEvents();
    WatchVideos();
    const std::vector<std::string> counters = {"2/2", "1/2", "0/2"};
    // The first two losses are each continued by a video, which puts the level back in play for
    // the next loss. The third shows the used-up counter and ends the loop, as there is no
    // continue left to take.
    for (size_t loss = 0; loss < counters.size(); ++loss) {
        SCOPED_TRACE("loss " + std::to_string(loss + 1));
        PopupGameOver* window = Lose();
        ASSERT_TRUE(window);
        EXPECT_EQ(window->textAdRemaining->text, counters[loss]);
        const bool offered = loss < 2;
        EXPECT_EQ(window->buttonAd->activeSelf(), offered);
        if (!offered) {
            // The hidden button must also refuse the press, not just be out of sight.
            EXPECT_FALSE(Popups().PressButton("ButtonAd"));
            break;
        }
        ASSERT_TRUE(Popups().PressButton("ButtonAd"));
        EXPECT_TRUE(GameOverOpen()) << "until the video answers";
        // The video's answer arrives with this frame. Only then is the use counted, the window
        // closed and the moves given.
        Step();
        EXPECT_EQ(gm->numberUsingAd, static_cast<int>(loss) + 1);
        EXPECT_FALSE(Popups().IsOpen());
        EXPECT_EQ(gm->MoveCount(), PopupGameOver::kVideoMoves) << "no panel: the moves land at once";
        EXPECT_FALSE(gm->outOfGame);
        EXPECT_TRUE(gm->isPlaying);
    }
    // Two requests for three losses: the third loss asks for no video.
    EXPECT_EQ(AdNetworkManager::Instance()->askedRewardReasons,
              (std::vector<std::string>{"Free coin", "Free coin"}));
    EXPECT_EQ(ContinuesLogged(), (std::vector<std::pair<std::string, int64_t>>{{"video_ad", 1}, {"video_ad", 2}}));
    EXPECT_EQ(Losses(), 0) << "no continue made the loss final";
}

TEST_F(GameOverPopupTest, TheCoinContinueBuysFiveMovesOrOpensTheCoinShopBeneathWhichTheWindowStays) {
    struct Case {
        int balance;
        bool bought;
        int after;
    };
    // With a price of 900, a balance of 899 buys nothing and stays 899, 900 is just enough and
    // leaves 0, and 1000 leaves 100.
    const Case cases[] = {{kPrice - 1, false, kPrice - 1}, {kPrice, true, 0}, {kPrice + 100, true, 100}};
    PlayableLevel();
    FirebaseAnalytics::ResetEvents();
    for (const Case& c : cases) {
        SCOPED_TRACE("balance " + std::to_string(c.balance));
        // The refused row leaves the shop and the game-over window open, and every row leaves a
        // decided result behind. Both are cleared so that the next row can lose the same level
        // again.
        Popups().CloseAll();
        gm->isGameResult = false;
        player->SetCoin(c.balance);
        PopupGameOver* window = Lose();
        ASSERT_TRUE(window);
        EXPECT_EQ(window->TextCostValue->text, std::to_string(kPrice));
        ASSERT_TRUE(Popups().PressButton("ButtonContinue"));
        EXPECT_EQ(player->Coin(), c.after);
        // A refused purchase keeps the game-over window open under the shop, so the player can
        // still choose there.
        EXPECT_EQ(GameOverOpen(), !c.bought);
        // Either kind of coin shop is accepted, since which of the two opens is not what is tested
        // here.
        EXPECT_EQ(Popups().IsOpen(PopupType::PopupShopCoin) || Popups().IsOpen(PopupType::PopupCoinDoubleShop),
                  !c.bought);
        EXPECT_EQ(gm->MoveCount(), c.bought ? PopupGameOver::kContinueMoves : 0);
        EXPECT_EQ(gm->isPlaying, c.bought);
    }
    // The row that was short of coins logs nothing, so the two purchases are numbered 1 and 2.
    EXPECT_EQ(ContinuesLogged(), (std::vector<std::pair<std::string, int64_t>>{{"coin", 1}, {"coin", 2}}));
    EXPECT_EQ(Losses(), 0);
}

TEST_F(GameOverPopupTest, WithoutTheShopRowThereIsNoCoinContinueAtAll) {
    PlayableLevel();
    // The row is taken away before the loss, so the window opens without any price to show.
    SetContinueRow(std::nullopt);
    player->SetCoin(5000);
    PopupGameOver* window = Lose();
    ASSERT_TRUE(window);
    EXPECT_FALSE(window->ButtonContinue->activeSelf());
    EXPECT_FALSE(Popups().PressButton("ButtonContinue"));
    // Calls the handler directly, past the hidden button: it must itself refuse without a price,
    // even though 5000 coins would be plenty.
    window->OnEventOK();
    EXPECT_EQ(player->Coin(), 5000);
    EXPECT_EQ(gm->MoveCount(), 0);
    EXPECT_TRUE(GameOverOpen());
}

TEST_F(GameOverPopupTest, ThePriceTakenIsThePriceShownEvenWhenTheTableChangesOrThePressComesAtOnce) {
    PlayableLevel();
    player->SetCoin(5000);
    // Lose() is not used here because it runs a frame, and this press has to come before the
    // window's first one.
    gm->SetMoveCount(0);
    gm->ResultGameLose(GameFailResultReason::MissionFailed);
    auto* window = dynamic_cast<PopupGameOver*>(Popups().Top());
    ASSERT_TRUE(window);
    EXPECT_EQ(window->TextCostValue->text, std::to_string(kPrice));
    // The table now says 1800 while the window still shows 900. A balance of 4100 after the press
    // proves that the shown price was taken.
    SetContinueRow(kPrice * 2);
    ASSERT_TRUE(Popups().PressButton("ButtonContinue")) << "pressed before the window's first frame";
    EXPECT_EQ(player->Coin(), 5000 - kPrice);
}

TEST_F(GameOverPopupTest, ALateVideoAnswerClosesTheGameOverWindowNotTheWindowOverIt) {
    PlayableLevel();
    WatchVideos();
    // Without coins the continue button opens the shop instead of buying, which puts a window over
    // the game-over window while the video is still unanswered.
    player->SetCoin(0);
    ASSERT_TRUE(Lose());
    ASSERT_TRUE(Popups().PressButton("ButtonAd"));
    ASSERT_TRUE(Popups().PressButton("ButtonContinue"));  // short of coins: the coin shop opens over it
    const PopupType shop = Popups().TopKind();
    ASSERT_NE(shop, PopupType::PopupGameOver);
    Step();  // the video's answer
    EXPECT_FALSE(GameOverOpen());
    EXPECT_EQ(Popups().TopKind(), shop);
    // The game-over window is gone from beneath and the shop alone is left. Closing whatever is on
    // top would have given the same depth, which is why the kind is checked too.
    EXPECT_EQ(Popups().Depth(), 1u);
    EXPECT_EQ(gm->MoveCount(), PopupGameOver::kVideoMoves);
    EXPECT_EQ(Losses(), 0);
}

TEST_F(GameOverPopupTest, ClosingMakesTheLossFinalOnceByButtonOrBackKey) {
    for (bool backKey : {false, true}) {
        SCOPED_TRACE(backKey ? "back key" : "close button");
        // The first pass ends with the level out of play, so the second needs a new run.
        if (backKey) Reboot();
        PlayableLevel();
        // Read again in each pass, so the check is on the difference and does not depend on what
        // earlier passes counted.
        const int before = Losses();
        ASSERT_TRUE(Lose());
        if (backKey) ASSERT_TRUE(Popups().OnBackKey());
        else ASSERT_TRUE(Popups().PressButton("ButtonClose"));
        EXPECT_TRUE(gm->outOfGame);
        EXPECT_FALSE(GameOverOpen());
        // Repeats both ways of closing and runs five more frames; none of this may count the loss
        // a second time. The return values are ignored because there may be nothing left to press.
        Popups().OnBackKey();
        Popups().PressButton("ButtonClose");
        Step(5);
        EXPECT_EQ(Losses(), before + 1);
    }
}

TEST_F(GameOverPopupTest, TheShortWindowListsOnlyOpenGoalsAndTheLongOneEveryGoal) {
    struct Case {
        int redLeft, greenLeft;
        PopupType kind;
        std::vector<std::string> counts;
    };
    // One piece left in total gives the short window, with the finished green goal left out. Two
    // left, whether both red or one of each, give the long window, where a finished goal is still
    // listed with 0.
    const Case cases[] = {
        {1, 0, PopupType::PopupGameOver, {"<color=#ff0000ff>1 </color>/3"}},
        {2, 0, PopupType::PopupGameOverCollectInfo, {"<color=#ff0000ff>2 </color>/3", "<color=#ff0000ff>0 </color>/5"}},
        {1, 1, PopupType::PopupGameOverCollectInfo, {"<color=#ff0000ff>1 </color>/3", "<color=#ff0000ff>1 </color>/5"}},
    };
    // Gives the two goal icons a known size of 80 x 80; TearDown() clears it.
    for (const char* token : {"N1", "N2"}) engine::SpriteSizes::Set(CPanelGameUI::GetCollectIconNormalBlockName(token), 80, 80);
    PlayableLevel({{"N1", 3}, {"N2", 5}});
    // The counts of what is left are indexed by collect type, so each goal's token is first turned
    // into its type.
    const auto red = static_cast<size_t>(MapDataCollectBlock{"N1", 1}.GetCollectBlockType());
    const auto green = static_cast<size_t>(MapDataCollectBlock{"N2", 1}.GetCollectBlockType());
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.redLeft) + " red and " + std::to_string(c.greenLeft) + " green left");
        Popups().CloseAll();
        gm->isGameResult = false;
        // Writes what is left directly instead of playing moves. The goals themselves stay at 3
        // and 5, which is the second number in each row's text.
        gm->countOfEachTargetCount[red] = c.redLeft;
        gm->countOfEachTargetCount[green] = c.greenLeft;
        PopupGameOver* window = Lose();
        ASSERT_TRUE(window);
        EXPECT_EQ(Popups().TopKind(), c.kind);
        std::vector<std::string> counts;
        for (CollectBlockByGameOver* row : Rows(*window)) counts.push_back(row->TextTargetCount->text);
        EXPECT_EQ(counts, c.counts);
    }
}

TEST_F(GameOverPopupTest, TheBodySlidesUpToItsRestOnWideAndTallScreens) {
    struct Case {
        // `slid` is the body's height when the slide completes and `held` its height one frame
        // later. `left` and `right` are the background's offsets, and `cancel` is the place of the
        // cancel button.
        int width, height;
        float slid, held, left, right;
        engine::Vector2 cancel;
    };
    const Case cases[] = {
        {1280, 720, 0, 0, 128, -128, {-23, -18}},
        {720, 1280, 254, 250, -40, 40, {-80, -14}},
    };
    PlayableLevel();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        engine::Screen::SetResolution(c.width, c.height);
        Popups().CloseAll();
        gm->isGameResult = false;
        gm->SetMoveCount(0);
        gm->ResultGameLose(GameFailResultReason::MissionFailed);
        auto* window = dynamic_cast<PopupGameOver*>(Popups().Top());
        ASSERT_TRUE(window);
        // A slide slowed down shows where it starts: below the screen.
        window->tweenValueInTime = 1e6f;
        Step();
        // Half the screen height plus 150 below the centre: -510 for a height of 720 and -790 for
        // 1280.
        EXPECT_NEAR(window->ObjectMainView->anchoredPosition.y, static_cast<float>(-150 - c.height / 2), 0.01f);
        // The slowed window is thrown away and a second one is opened, which slides at its normal
        // speed.
        Popups().CloseAll();
        gm->isGameResult = false;
        gm->ResultGameLose(GameFailResultReason::MissionFailed);
        // Held through a Ref because the window is used across about a hundred frames.
        const engine::Ref<PopupGameOver> slide(dynamic_cast<PopupGameOver*>(Popups().Top()));
        ASSERT_TRUE(slide);
        double took = 0;
        // Counts time in frames of 0.02 s, so the 2 s slide takes about 100 of them. The limit of
        // 3 s ends the loop if the slide does not complete, and the assertion after it then fails.
        for (; took < 3 && !slide->tweeningCompleted; took += 0.02) world->Step(0.02f);
        ASSERT_TRUE(slide->tweeningCompleted);
        EXPECT_NEAR(took, 2.0, 0.05);
        EXPECT_FLOAT_EQ(slide->ObjectMainView->anchoredPosition.y, c.slid);
        // One more frame shows the difference between the end of the slide and the rest: on the
        // tall screen the body goes from 254 to 250, on the wide one it stays at 0.
        world->Step(0.02f);
        EXPECT_FLOAT_EQ(slide->ObjectMainView->anchoredPosition.y, c.held);
        EXPECT_FLOAT_EQ(slide->BGRectTransform->offsetMin().x, c.left);
        EXPECT_FLOAT_EQ(slide->BGRectTransform->offsetMax().x, c.right);
        EXPECT_EQ(slide->PosButtonCancel->anchoredPosition, c.cancel);
    }
}

TEST_F(GameOverPopupTest, TheQuitWindowDimsItsBackAndAnswersQuitRetryAndGoOn) {
    PlayableLevel();
    gm->OnPressButtonExit();
    auto* quit = dynamic_cast<PopupGameQuit*>(Popups().Top());
    ASSERT_TRUE(quit);
    const engine::Ref<PopupGameQuit> ref(quit);
    world->Step(0.02f);
    EXPECT_EQ(quit->TextTitle->text, "Do you really want to quit?");
    EXPECT_FLOAT_EQ(quit->ImageBackBlocking->color.a, 0);
    EXPECT_TRUE(quit->ObjRetryButton->activeSelf());
    // The dimming starts half-way through the 2 s slide and takes 0.5 s.
    StepFor(0.95);
    // The single frame above and the 48 frames of this wait make 0.98 s, just short of the
    // dimming's start at 1 s.
    EXPECT_FLOAT_EQ(ref->ImageBackBlocking->color.a, 0);
    StepFor(0.3);
    // About 1.28 s in, between the start at 1 s and the end at 1.5 s, so the value must lie
    // strictly between the two ends.
    EXPECT_GT(ref->ImageBackBlocking->color.a, 0);
    EXPECT_LT(ref->ImageBackBlocking->color.a, PopupGameQuit::kDimAlpha);
    StepFor(0.3);
    // About 1.58 s in, so the dimming is over although the body is still sliding.
    EXPECT_FLOAT_EQ(ref->ImageBackBlocking->color.a, PopupGameQuit::kDimAlpha);
    StepFor(0.5);
    // About 2.08 s in, past the end of the 2 s slide.
    EXPECT_FLOAT_EQ(ref->ObjectMainView->anchoredPosition.y, PopupGameQuit::kBodyTarget);

    // Its background reaches past a tall screen's sides and stands inside a wide one's.
    EXPECT_FLOAT_EQ(ref->BGRectTransform->offsetMin().x, -100);
    EXPECT_FLOAT_EQ(ref->BGRectTransform->offsetMax().x, 100);
    // The screen changes while the window is open, and a single frame must be enough for the
    // background to follow.
    engine::Screen::SetResolution(1280, 720);
    world->Step(0.02f);
    EXPECT_FLOAT_EQ(ref->BGRectTransform->offsetMin().x, 128);
    EXPECT_FLOAT_EQ(ref->BGRectTransform->offsetMax().x, -128);

    // Passing false must leave the button where it stands; only true moves it to the fixed place
    // checked below.
    const engine::Vector3 home = ref->ObjQuitButton->transform().localPosition();
    ref->SetQuitButton(false);
    EXPECT_EQ(ref->ObjQuitButton->transform().localPosition(), home);
    ref->SetQuitButton(true);
    EXPECT_EQ(ref->ObjQuitButton->transform().localPosition(), (engine::Vector3{-110, -92, 0}));

    ASSERT_TRUE(Popups().PressButton("ButtonClose"));
    EXPECT_FALSE(Popups().IsOpen());
    EXPECT_TRUE(gm->isPlaying) << "going on leaves the level running";

    // The window is opened a second time, because going on closed the first. Retrying counts as a
    // quit and decides the level's result, unlike going on.
    gm->OnPressButtonExit();
    ASSERT_TRUE(Popups().PressButton("ButtonRetry"));
    EXPECT_EQ(AppEventManager::m_TempBox.didPlayerQuit, 1);
    EXPECT_TRUE(gm->isGameResult);
    EXPECT_FALSE(Popups().IsOpen());
}

}  // namespace
}  // namespace playtest
