// The booster bar: when a booster may be used and which window sells it at
// count 0, what the hammer takes, the shuffle bought for coins, and what a
// use spends and reports.
#include <functional>

#include "BoosterFixture.h"
#include "engine/Prefs.h"
#include "pieces/BlockInterface.h"
#include "pieces/BoosterButton.h"
#include "pieces/BoosterMagicHammer.h"
#include "pieces/BoosterShuffle.h"
#include "pieces/GreenSlimeParent.h"
#include "play/InGameUIBoosterUsingGuide.h"
#include "data/ServerDataTable.h"
#include "services/AppEventManager.h"

namespace boostertest {
namespace {

// Presses and aims boosters and compares what was spent, opened, charged and reported. Most of the
// work follows one path: Ready lands a board and puts it in play, SetCount gives the player a
// stock, UseBooster chooses the booster, AimAt picks the cell and StepUntilUsed runs frames until
// the booster turn is over. The board state lives in gm, while counts, coins, windows and events
// sit in singletons, so tests that loop over cases reset what the previous pass left there.
class BoosterTest : public BoosterFixture {};

// Rows are written from the top, so the last string is y = 0 and the cell (0, 0) holds N3. No line
// has three equal colours, so the board has no match of its own to resolve when it lands.
const std::vector<std::string> kBoard{"N1 N2 N3 N1", "N2 N3 N1 N2", "N3 N1 N2 N3"};

// The rows fix the order of the checks. The state of play comes first, so a decided result refuses
// even at count 0 without opening a window. The forced flag skips the playing and busy checks but
// not the count: with none held it still refuses and offers the pack.
TEST_F(BoosterTest, CheckEnableBoosterRefusesOutsideQuietPlayAndOpensTheSellingWindowAtZero) {
    struct Row {
        const char* what;
        std::function<void(GameMain&)> state;
        int count;
        bool tutorial;
        bool enabled;
        PopupType window;
    } rows[] = {
        {"not playing", [](GameMain& g) { g.isPlaying = false; }, 1, false, false, PopupType::None},
        {"board busy", [](GameMain& g) { ++g.animate; }, 1, false, false, PopupType::None},
        {"result decided", [](GameMain& g) { g.isGameResult = true; }, 1, false, false, PopupType::None},
        {"road connected", [](GameMain& g) { g.isConnectedMarzipath = true; }, 1, false, false, PopupType::None},
        {"computer's turn", [](GameMain& g) { g.currentTurn = VSTurn::CPU; }, 1, false, false, PopupType::None},
        {"busy, but a forced use", [](GameMain& g) { g.isPlaying = false; ++g.animate; }, 1, true, true,
         PopupType::None},
        {"one held", [](GameMain&) {}, 1, false, true, PopupType::None},
        {"none held", [](GameMain&) {}, 0, false, false, PopupType::PopupBoosterPackHammer},
        {"none held, forced", [](GameMain& g) { g.isPlaying = false; }, 0, true, false,
         PopupType::PopupBoosterPackHammer},
        {"none held, refused first", [](GameMain& g) { g.isGameResult = true; }, 0, false, false, PopupType::None},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // A fresh world for each row keeps one row's changes to gm out of the next. The bar
        // belongs to the old world's gm, so it has to be made again before B can find a booster.
        RestartWorld(3);
        MakeBar();
        Ready(kBoard);
        SetCount(BoosterType::Hammer, r.count);
        // Applied after Ready, which sets isPlaying to true and would undo the rows that clear it.
        r.state(*gm);
        EXPECT_EQ(B(BoosterType::Hammer)->CheckEnableBooster(r.tutorial), r.enabled);
        EXPECT_EQ(Popups().TopKind(), r.window);
        if (gm->animate > 0) --gm->animate;
        Popups().CloseAll();
    }
}

TEST_F(BoosterTest, AtZeroEachKindOpensItsPackOrTheStoreOnceThePackWasBought) {
    Ready(kBoard);
    // The shuffle has no pack of its own, so its expected window is the store both before and
    // after the purchase mark is set.
    const struct {
        BoosterType kind;
        PopupType pack;
    } kinds[] = {{BoosterType::Hammer, PopupType::PopupBoosterPackHammer},
                 {BoosterType::CandyPack, PopupType::PopupBoosterPackCandyPack},
                 {BoosterType::HBomb, PopupType::PopupBoosterPackHBomb},
                 {BoosterType::VBomb, PopupType::PopupBoosterPackVBomb},
                 {BoosterType::Shuffle, PopupType::PopupInGameItemStore}};
    for (const auto& k : kinds) {
        SCOPED_TRACE(Booster::KindName(k.kind));
        SetCount(k.kind, 0);
        EXPECT_FALSE(B(k.kind)->CheckEnableBooster(false));
        EXPECT_EQ(Popups().TopKind(), k.pack);
        Popups().CloseAll();
        // The purchase is remembered in the preferences under this prefix plus the kind's name.
        // The count stays 0, so the mark alone makes the second check open the store instead of
        // the pack.
        engine::Prefs::SetInt(std::string("BuyBoosterV2") + Booster::KindName(k.kind), 1);
        EXPECT_FALSE(B(k.kind)->CheckEnableBooster(false));
        EXPECT_EQ(Popups().TopKind(), PopupType::PopupInGameItemStore) << "the pack was bought before";
        // The pack window was closed above, so a depth of 1 means the second check opened the
        // store alone, not on top of a pack.
        EXPECT_EQ(Popups().Depth(), 1u);
        Popups().CloseAll();
    }
    EXPECT_FALSE(B(BoosterType::Hammer)->onSelect) << "a booster at 0 is not chosen";
    // Placed before the level, a booster at 0 is refused without a selling window.
    EXPECT_FALSE(B(BoosterType::Hammer)->CheckEnableBoosterForPreBooster(false));
    // The hammer's purchase mark is still set from the loop, so the ordinary check would have
    // opened the store here; the check for use before the level opens nothing.
    EXPECT_FALSE(Popups().IsOpen());
    SetCount(BoosterType::Hammer, 1);
    EXPECT_TRUE(B(BoosterType::Hammer)->CheckEnableBoosterForPreBooster(false));
}

TEST_F(BoosterTest, TheHammerTakesWhatTheCellAllowsAndRefusesTheRest) {
    // Row 0: plain, empty, bring-down, candy; row 1: jail over a piece, number
    // chocolate, slime parent; a cell that takes no crush.
    struct Row {
        const char* what;
        int x, y;
        bool accepted;
    } rows[] = {
        {"plain piece", 0, 0, true},     {"no piece", 1, 0, false},      {"bring-down", 2, 0, false},
        {"candy", 3, 0, false},          {"jail", 0, 1, true},           {"number chocolate", 1, 1, false},
        {"slime parent", 2, 1, true},    {"no cell", 7, 7, false},
    };
    // The last string is row 0, so the candy N0L is at (3, 0) and the slime parent O9 at (2, 1).
    // The check takes only a cell, so no hammer has to be chosen or counted, and (7, 7) asks about
    // a place off this 4 x 3 board.
    BuildBoard({"N1 N2 N3 N4", "N2:O1 O13.2:4 O9 N1", "N1 E N0D N0L"});
    Step();
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        EXPECT_EQ(BoosterMagicHammer::CheckCanCrush(At(r.x, r.y)), r.accepted);
    }
    // This cell was accepted in the loop, so the refusal below comes from the flag alone.
    At(0, 0)->canBeCrush = false;
    EXPECT_FALSE(BoosterMagicHammer::CheckCanCrush(At(0, 0))) << "a cell that takes no crush";
}

TEST_F(BoosterTest, ARefusedHammerTargetKeepsTheHammerChosenAndSpendsNothing) {
    Ready({"N1 N2 N3 N4", "N2 N3 N1 N2", "N1 N0L N2 N3"});
    SetCount(BoosterType::Hammer, 2);
    Booster* hammer = B(BoosterType::Hammer);
    hammer->UseBooster(false);
    Step(10);
    hammer->AimAt(1, 0);  // the candy
    Step(5);
    // A refused target leaves the whole choice standing: the hammer is still selected, its shared
    // flag is still up, the count is still 2 and play has not been suspended.
    EXPECT_TRUE(hammer->onSelect);
    EXPECT_TRUE(BoosterMagicHammer::isMagicHammerUsing);
    EXPECT_EQ(CountOf(BoosterType::Hammer), 2);
    EXPECT_TRUE(gm->isPlaying);
    // No second press is needed, because the refusal kept the hammer chosen; this aim alone takes
    // the count from 2 to 1.
    hammer->AimAt(0, 0);
    ASSERT_TRUE(StepUntilUsed(hammer));
    EXPECT_EQ(CountOf(BoosterType::Hammer), 1);
    // The flag is static and belongs to no single hammer, so it has to be lowered when the use
    // ends or it would outlast this board.
    EXPECT_FALSE(BoosterMagicHammer::isMagicHammerUsing);
}

TEST_F(BoosterTest, TheHammerCrushesTheSlimeParentItself) {
    Ready({"N1 N2 N3 N4", "N2 N3 O9 N2", "N1 N3 N2 N3"});
    auto* slime = dynamic_cast<GreenSlimeParent*>(At(2, 1)->GetBlock());
    ASSERT_TRUE(slime);
    SetCount(BoosterType::Hammer, 1);
    UseOn(BoosterType::Hammer, 2, 1);
    // Read from the block itself, since the falling count would not show whether the blow reached
    // the slime parent.
    EXPECT_TRUE(slime->isCrushed);
    EXPECT_EQ(CountOf(BoosterType::Hammer), 0);
}

TEST_F(BoosterTest, WithNoShuffleThreeCoinsBuyOneThatShufflesAtOnce) {
    // Each colour stands once in every row and column, so swapping two neighbours can bring at
    // most two equal pieces into one line. The board therefore starts without a move, and the
    // moves found at the end must come from the shuffle.
    const std::vector<std::string> dead{"N1 N2 N3", "N3 N1 N2", "N2 N3 N1"};
    for (int coins : {3, 2}) {
        SCOPED_TRACE(coins);
        RestartWorld(4);
        MakeBar();
        Ready(dead);
        SetCount(BoosterType::Shuffle, 0);
        Player().SetCoin(coins);
        const auto colours = board->boardData->chips;
        auto* shuffle = static_cast<BoosterShuffle*>(B(BoosterType::Shuffle));
        shuffle->UseBooster(false);
        // With 2 coins the price of 3 cannot be paid: the coin shop opens, the 2 coins stay and no
        // shuffle starts.
        if (coins < 3) {
            EXPECT_EQ(Popups().TopKind(), PopupType::PopupShopCoin);
            EXPECT_EQ(Player().Coin(), coins);
            EXPECT_FALSE(shuffle->usingBooster);
            Popups().CloseAll();
            continue;
        }
        EXPECT_FALSE(Popups().IsOpen()) << "the shuffle opens no pack";
        // The coins are gone as soon as the press returns, before any frame of the shuffle has
        // run: 3 less 3 leaves 0.
        EXPECT_EQ(Player().Coin(), 0);
        EXPECT_TRUE(shuffle->usingBooster);
        ASSERT_TRUE(StepUntil([&] { return !shuffle->usingBooster; }, 1500));
        EXPECT_EQ(CountOf(BoosterType::Shuffle), 0) << "bought and spent";
        EXPECT_NE(board->boardData->chips, colours);
        EXPECT_FALSE(gm->FindMoves(false).empty());
        EXPECT_TRUE(gm->isPlaying);
    }
}

TEST_F(BoosterTest, AShuffleTheBoardCannotTakeNowIsRefusedAndKept) {
    Ready(kBoard);
    SetCount(BoosterType::Shuffle, 1);
    auto* shuffle = static_cast<BoosterShuffle*>(B(BoosterType::Shuffle));
    // A candy combination rolls: no shuffle may start.
    ++gm->rolling;
    // This press must have no effect while rolling is above 0; the counter is put back afterwards
    // so that the next press is not refused for the same reason.
    shuffle->UseBooster(false);
    EXPECT_FALSE(shuffle->usingBooster);
    --gm->rolling;
    // The board becomes unshufflable after the press: the routine gives up and keeps it.
    shuffle->UseBooster(false);
    ASSERT_TRUE(shuffle->usingBooster);
    EXPECT_FALSE(panel->BoosterGuide()->iconOn) << "the shuffle's guide shows no icon";
    EXPECT_TRUE(panel->isPlayingBoosterItem);
    Step(8);  // past the quiet wait, inside the shuffle's own settle
    // Locking the drop makes CanIShuffle false while the routine is already under way, so the
    // refusal has to come from a check inside the routine, not from the one at the press.
    gm->isLockDrop = true;
    ASSERT_FALSE(gm->CanIShuffle());
    ASSERT_TRUE(StepUntil([&] { return !shuffle->usingBooster; }, 600));
    gm->isLockDrop = false;
    // Giving up must clean up like a finished use: the booster is kept, the panel no longer counts
    // as playing an item and the frame rate is back at its low setting.
    EXPECT_EQ(CountOf(BoosterType::Shuffle), 1);
    EXPECT_FALSE(panel->isPlayingBoosterItem);
    EXPECT_EQ(engine::Time::TargetFrameRate(), GlobalSetting::LOW_FPS);
}

TEST_F(BoosterTest, AUseSendsThePaidOrTheFreeItemEventNeverBoth) {
    Ready(kBoard);
    // The hammer's shop item, as the tables list it.
    Player().dicBoosterItemList[static_cast<int>(ServerDataTable::GetBoosterItemIndex(BoosterType::Hammer))] = {901};
    PacketDataSpecItemData row;
    row.normal_price = 9;
    // The key must be the same 901 that the player's item list holds for the hammer, as that
    // number links the booster to its shop row.
    ServerDataTable::Instance()->m_dicTableItemShop.Add(901, row);
    for (bool free : {false, true}) {
        SCOPED_TRACE(free);
        // The previous pass spent the hammer and left its events in the list, so the stock is
        // refilled and the list emptied to count this pass alone.
        SetCount(BoosterType::Hammer, 1);
        AppEventManager::Instance()->composed.clear();
        Booster* hammer = B(BoosterType::Hammer);
        hammer->UseBooster(free);
        Step(10);
        hammer->AimAt(0, 0);
        ASSERT_TRUE(StepUntilUsed(hammer));
        const auto& names = AppEventManager::Instance()->composed;
        EXPECT_EQ(std::count(names.begin(), names.end(), "ITEM_INGAME_USED_M"), free ? 0 : 1);
        EXPECT_EQ(std::count(names.begin(), names.end(), "FREE_INGAME_ITEM_USED_M"), free ? 1 : 0);
    }
}

TEST_F(BoosterTest, TheGuideLeavesOnlyTheChosenButtonUsableAndHidesTheBadges) {
    Ready(kBoard);
    SetCount(BoosterType::CandyPack, 1);
    SetCount(BoosterType::Shuffle, 0);
    Booster* pack = B(BoosterType::CandyPack);
    pack->UseBooster(false);
    InGameUIBoosterUsingGuide* guide = panel->BoosterGuide();
    ASSERT_TRUE(guide && guide->gameObject().activeSelf());
    EXPECT_EQ(guide->textGuide, "Select a position to place the Gem Bomb!");
    EXPECT_EQ(guide->iconKind, BoosterType::CandyPack);
    for (const auto& ref : panel->boosters) {
        const Booster* b = ref.Get();
        // The chosen button stays usable because pressing it again is how the player gives the
        // booster up.
        EXPECT_EQ(b->GetComponent<engine::Button>()->interactable, b == pack) << Booster::KindName(b->boosterType);
        EXPECT_FALSE(b->buttonNumberObj->activeSelf());
    }
    // Nothing was aimed, so this press cancels the choice: the guide closes and all buttons become
    // usable again.
    pack->UseBooster(false);  // the second press gives it up
    EXPECT_FALSE(guide->gameObject().activeSelf());
    for (const auto& ref : panel->boosters) {
        const Booster* b = ref.Get();
        EXPECT_TRUE(b->GetComponent<engine::Button>()->interactable);
        EXPECT_EQ(b->buttonNumberObj->activeSelf(), b->boosterType != BoosterType::Shuffle)
            << "no badge on a shuffle the player has none of";
    }
}

TEST_F(BoosterTest, ABoosterButtonSendsItsMessageToItsObjectOrAsksForItsPage) {
    engine::GameObject* obj = world->CreateObject("Button");
    auto* button = obj->AddComponent<engine::Button>();
    int received = 0;
    obj->AddComponent<engine::Component>()->RegisterMessage("OnBuy", [&received] { ++received; });
    // Adding the component is the only wiring done here, so it must hook itself to the click of
    // the button already on the object. Type and value are set later and changed between presses,
    // which works because they are read at the click.
    auto* message = obj->AddComponent<BoosterButton>();
    message->type = BoosterButtonType::Message;
    message->value = "OnBuy";
    button->onClick.Invoke();
    EXPECT_EQ(received, 1);
    message->type = BoosterButtonType::Page;
    message->value = "PageShop";
    button->onClick.Invoke();
    EXPECT_EQ(received, 1);
    // The page request is left in a static field by name, and the OnBuy receiver stays at one
    // call.
    EXPECT_EQ(BoosterButton::pageShown, "PageShop");
}

}  // namespace
}  // namespace boostertest
