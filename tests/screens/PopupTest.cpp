// The window stack on windows made for the test (open, reopen, close, close
// all, the blocker, windows kept for reuse, late answers), and the game's own
// windows: every registered kind opens, the start message's timeline, the
// tutorial's pages, the shared frame and the stand-alone confirm box.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/GlobalSetting.h"
#include "engine/Button.h"
#include "engine/EventTrigger.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Templates.h"
#include "engine/Text.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/UIInput.h"
#include "engine/Image.h"
#include "level/MapData.h"
#include "play/CPanelGameUI.h"
#include "play/InGameUICollectBlock.h"
#include "screens/ConfirmPopup.h"
#include "screens/PopupCombination.h"
#include "screens/PopupCommon.h"
#include "screens/PopupGameMessage.h"
#include "screens/PopupList.h"
#include "screens/PopupLiteTutorial.h"
#include "data/ServerDataTable.h"
#include "screens/PopupManager.h"
#include "screens/PopupTemplates.h"
#include "screens/SceneControlManager.h"
#include "screens/UIManager.h"
#include "screens/UiBuild.h"
#include "support/WorldFixture.h"

namespace screenstest {
namespace {

using game::Popup;
using game::PopupManager;
using game::PopupType;

// Three plain kinds, a kind kept for reuse, a common window and a template
// that is no window at all.
constexpr PopupType kA = PopupType::PopupSetting;
constexpr PopupType kB = PopupType::PopupRating;
constexpr PopupType kC = PopupType::PopupRequest;
// Nothing in this kind itself asks for reuse; its test template sets DontDestroy, and that flag is
// what the manager goes by.
constexpr PopupType kKept = PopupType::PopupUpdate;
constexpr PopupType kCommon = PopupType::PopupCommonInfo;
constexpr PopupType kNoWindow = PopupType::PopupComingSoon;

// Fills a template's root with a full-size window of class P and three buttons. P must derive from
// Popup, because the buttons are bound to Popup's own event methods.
template <class P>
P& TestWindow(engine::GameObject& root) {
    game::ui::Stretch(root);
    P* popup = root.AddComponent<P>();
    const engine::Color grey{0.5f, 0.5f, 0.5f, 1};
    // Pairs a button's name with the event it runs. The names are the ones the tests hand to
    // PressButton.
    struct Wiring {
        const char* name;
        void (Popup::*event)();
    };
    float y = 100;
    for (Wiring s : {Wiring{"ButtonOK", &Popup::OnEventOK}, Wiring{"ButtonNo", &Popup::OnEventNegative},
                     Wiring{"ButtonClose", &Popup::OnEventClose}}) {
        // y grows before each use, so the buttons sit at 200, 300 and 400. At 80 high they leave
        // gaps of 20 and never overlap.
        engine::Button* b = game::ui::MakeButton(root.transform(), s.name, s.name, {0.5f, 0}, {0, y += 100},
                                                 {300, 80}, grey, nullptr);
        Popup::Bind(*b, *popup, s.event);
    }
    return *popup;
}

class PopupTest : public testsupport::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        engine::Templates::Register("TestPopupA", [](engine::GameObject& r) { TestWindow<Popup>(r); });
        // The flag is set on every copy as it is built, so a window of this kind is already marked
        // when it is first closed.
        engine::Templates::Register("TestPopupKept", [](engine::GameObject& r) { TestWindow<Popup>(r).DontDestroy = true; });
        engine::Templates::Register("TestPopupCommon", [](engine::GameObject& r) {
            auto& common = TestWindow<game::PopupCommon>(r);
            // The old texts give the test something to see replaced; an empty label could not show
            // whether a text was written or left alone.
            common.TextTitle = game::ui::MakeText(r.transform(), "Title", "old title", 30,
                                                  engine::TextAnchor::MiddleCenter, {0.5f, 1}, {0, -50}, {300, 60});
            common.TextMessage = game::ui::MakeText(r.transform(), "Message", "old message", 30,
                                                    engine::TextAnchor::MiddleCenter, {0.5f, 1}, {0, -150}, {300, 60});
        });
        // The root gets a name of its own, so a copy left behind after a failed open can be
        // searched for.
        engine::Templates::Register("TestNoWindow", [](engine::GameObject& r) { r.SetName("NotAWindow"); });
        engine::Templates::Register("TestPopupList", [](engine::GameObject& r) {
            auto* list = r.AddComponent<game::PopupList>();
            // The two lists run in parallel: entry i of one belongs to entry i of the other. Three
            // kinds share one template, so the stack has to tell windows apart by kind and not by
            // template.
            list->listPopupType = {kA, kB, kC, kKept, kCommon, kNoWindow};
            list->listPopupObject = {"TestPopupA", "TestPopupA", "TestPopupA", "TestPopupKept", "TestPopupCommon",
                                     "TestNoWindow"};
        });
        engine::GameObject* host = world->CreateObject("Popups");
        // The host is inactive while the manager is added, so the list's name is set before the
        // manager wakes. On an active host it would wake before the test could name its own list.
        host->SetActive(false);
        manager = host->AddComponent<PopupManager>();
        manager->PopupListTemplate = "TestPopupList";
        host->SetActive(true);
        // The new manager must have become the shared instance, or code that goes through Instance
        // would work on a different stack from the one the tests watch.
        ASSERT_EQ(PopupManager::Instance(), manager);
    }

    // The manager takes the close event first, then OK, then negative. The tag is copied into each
    // lambda because the events run long after this call has returned.
    Popup* OpenWithEvents(PopupType kind, const std::string& tag, bool backClose = false) {
        return manager->Open(
            kind, backClose, [this, tag] { events.push_back(tag + " close"); },
            [this, tag] { events.push_back(tag + " ok"); }, [this, tag] { events.push_back(tag + " negative"); });
    }
    engine::GameObject* Blocker() const { return manager->ObjBackBlocking.Get(); }
    // The result says that the press was taken by the blocker, not that a window closed: it is
    // true even when the top window refuses.
    bool TapBlocker() { return engine::UIInput::Press(*Blocker()); }

    PopupManager* manager = nullptr;
    // Holds the events in the order they ran, so a test can check the sequence as well as the
    // count.
    std::vector<std::string> events;
};

TEST_F(PopupTest, OpeningStacksReopeningTheTopKindReturnsItAndClosingShowsTheOneBelow) {
    EXPECT_EQ(manager->CurrentPopupType, PopupType::PopupNone);
    Popup* a = OpenWithEvents(kA, "a");
    Popup* b = OpenWithEvents(kB, "b");
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_EQ(manager->Depth(), 2u);
    EXPECT_EQ(manager->CurrentPopup.Get(), b);
    EXPECT_EQ(manager->CurrentPopupType, kB);
    EXPECT_TRUE(manager->IsOpendPopupObject(kA));
    EXPECT_EQ(&b->transform().parent()->gameObject(), manager->ParentPopupGroup.Get()) << "placed in the layer";

    EXPECT_EQ(OpenWithEvents(kB, "again"), b) << "the kind on top: no second copy";
    EXPECT_EQ(manager->Depth(), 2u);
    // Only the top of the stack is compared. With b on top the kind of a opens a new window, the
    // stack is a, b, a2, and the Close that follows takes a2 off again.
    EXPECT_NE(OpenWithEvents(kA, "a2"), a) << "a kind below the top is opened again";
    manager->Close();

    manager->Close();
    // Both current fields must follow the stack down; a stale kind here would make the next open
    // compare against a window that is gone.
    EXPECT_EQ(manager->CurrentPopup.Get(), a);
    EXPECT_EQ(manager->CurrentPopupType, kA);
    EXPECT_FALSE(b->gameObject().activeSelf());
    EXPECT_TRUE(events.empty()) << "Close itself runs no event";
    manager->Close();
    EXPECT_FALSE(manager->IsOpenPopupNow());
    EXPECT_EQ(manager->CurrentPopupType, PopupType::PopupNone);
    EXPECT_FALSE(Blocker()->activeSelf());
    manager->Close();  // an empty stack stays empty
    EXPECT_FALSE(manager->IsOpenPopupNow());
    // Closed windows are only hidden until a step has run. The search includes inactive objects,
    // so a window that was merely hidden would still be found.
    Step();
    EXPECT_FALSE(world->FindObject("TestPopupA", true)) << "closed windows are destroyed";
}

TEST_F(PopupTest, ButtonsRunTheirEventAndCloseTheirWindowUnlessItHolds) {
    // The hold flags leave the window open after OK or the negative button. The last case sets
    // both of them to show that the close button pays them no heed.
    struct Case {
        const char* button;
        bool holdOK, holdNegative;
        const char* event;
        bool staysOpen;
    };
    for (const Case& c : {Case{"ButtonOK", false, false, "w ok", false}, Case{"ButtonOK", true, false, "w ok", true},
                          Case{"ButtonNo", false, false, "w negative", false},
                          Case{"ButtonNo", false, true, "w negative", true},
                          Case{"ButtonClose", true, true, "w close", false}}) {
        SCOPED_TRACE(std::string(c.button) + (c.holdOK || c.holdNegative ? " held" : ""));
        events.clear();
        manager->Open(kA, false, [this] { events.push_back("w close"); }, [this] { events.push_back("w ok"); },
                      [this] { events.push_back("w negative"); }, c.holdOK, c.holdNegative);
        // PressButton looks for the name in the window on top and returns false when there is no
        // window or no such button.
        ASSERT_TRUE(manager->PressButton(c.button));
        EXPECT_EQ(events, std::vector<std::string>{c.event});
        EXPECT_EQ(manager->IsOpenPopupNow(), c.staysOpen);
        // A held window is still on the stack here. Without this the next round's Open would find
        // the same kind on top and return the old window with its old flags.
        manager->CloseAllPopup(false);
    }
    EXPECT_FALSE(manager->PressButton("ButtonOK")) << "no window, nothing pressed";
    manager->Open(kA);
    EXPECT_FALSE(manager->PressButton("ButtonMissing"));
    EXPECT_TRUE(manager->IsOpenPopupNow());
}

TEST_F(PopupTest, ALateAnswerClosesItsOwnWindowWhereverItStands) {
    Popup* lower = OpenWithEvents(kA, "lower");
    Popup* upper = OpenWithEvents(kB, "upper");
    // An ad's callback answers the lower window while the upper one is on top.
    lower->OnEventOK();
    EXPECT_EQ(events, std::vector<std::string>{"lower ok"});
    // An answer must take out the window it belongs to. Popping the top instead would remove the
    // upper window and leave the answered one on the stack.
    EXPECT_EQ(manager->CurrentPopup.Get(), upper) << "the window on top stays";
    EXPECT_FALSE(manager->IsOpendPopupObject(kA));
    // No step has run since the close, so the hidden window's object still exists and can be
    // called a second time below.
    EXPECT_FALSE(lower->gameObject().activeSelf());
    // A second late answer of the closed window does nothing.
    lower->OnEventClose();
    EXPECT_EQ(events.size(), 1u);
    // One Close empties the stack, so the lower window really left it and was not just hidden.
    manager->Close();
    EXPECT_FALSE(manager->IsOpenPopupNow());
}

TEST_F(PopupTest, CloseAllEmptiesTheStackWithTheCloseEventsOnlyWhenAskedAndPastAFailingOne) {
    OpenWithEvents(kA, "a");
    OpenWithEvents(kB, "b");
    manager->CloseAllPopup(false);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(manager->IsOpenPopupNow());
    EXPECT_FALSE(Blocker()->activeSelf());

    OpenWithEvents(kA, "a");
    // The throwing handler sits in the middle of three windows. The exception has to be caught
    // inside CloseAllPopup, or window a would never get its close event and the stack would stay
    // half full.
    manager->Open(kB, false, [] { throw std::runtime_error("a broken handler"); });
    OpenWithEvents(kC, "c");
    manager->CloseAllPopup(true);
    EXPECT_EQ(events, (std::vector<std::string>{"c close", "a close"})) << "top down, past the failing one";
    EXPECT_FALSE(manager->IsOpenPopupNow());
    EXPECT_EQ(manager->CurrentPopupType, PopupType::PopupNone);
}

TEST_F(PopupTest, TheBlockerShowsBehindTheTopWindowAndClosesItOnlyWhereAllowed) {
    EXPECT_FALSE(Blocker()->activeSelf());
    // After the three events come the two hold flags, one more flag, then overlap, the refusal of
    // the back key, and blocking, which is turned off here. Counting these positions wrongly still
    // compiles, as they are all bool.
    manager->Open(kA, false, {}, {}, {}, false, false, false, false, false, /*enableBlocking*/ false);
    EXPECT_FALSE(Blocker()->activeSelf());
    manager->CloseAll();

    // The two windows differ in whether the blocker may close them. The permission belongs to each
    // window, so closing the upper one has to bring the lower one's setting back.
    Popup* lower = OpenWithEvents(kA, "lower", /*backClose*/ true);
    ASSERT_TRUE(Blocker()->activeSelf());
    OpenWithEvents(kB, "upper", /*backClose*/ false);
    ASSERT_TRUE(TapBlocker());
    EXPECT_TRUE(events.empty()) << "the upper window refuses the blocker";
    manager->Close();
    ASSERT_EQ(manager->CurrentPopup.Get(), lower);
    ASSERT_TRUE(TapBlocker());
    EXPECT_EQ(events, std::vector<std::string>{"lower close"}) << "the lower window's setting is back";
    EXPECT_FALSE(Blocker()->activeSelf()) << "the last window went";

    // The window's own flag wins over the permission given to Open: the tap is taken and the
    // window stays. It is also left open on purpose, to be the window beneath the overlapping one.
    OpenWithEvents(kA, "refuses", true)->UseClosingByBlocker = false;
    ASSERT_TRUE(TapBlocker());
    EXPECT_TRUE(manager->IsOpenPopupNow());

    // An overlapping window draws the blocker right behind itself, and
    // sends it back behind every window when it closes.
    Popup* over = manager->Open(kB, true, {}, {}, {}, false, false, false, /*overlap*/ true);
    // Later siblings are drawn over earlier ones, so the blocker one place before the window
    // covers everything below and leaves the window itself free.
    EXPECT_EQ(Blocker()->transform().GetSiblingIndex() + 1, over->transform().GetSiblingIndex());
    manager->Close();
    EXPECT_EQ(Blocker()->transform().GetSiblingIndex(), 0);
}

TEST_F(PopupTest, AWindowKeptForReuseIsHiddenOnCloseAndAFreshCopyOpensNextTime) {
    Popup* kept = manager->Open(kKept);
    ASSERT_TRUE(kept && kept->DontDestroy);
    manager->Close();
    // A step is needed before the search, as a window due to be destroyed would also still be
    // there right after Close.
    Step();
    ASSERT_TRUE(world->FindObject("TestPopupKept", true)) << "kept, not destroyed";
    EXPECT_FALSE(kept->gameObject().activeSelf());
    EXPECT_FALSE(manager->IsOpenPopupNow());
    Popup* again = manager->Open(kKept);
    // Keeping a window does not make Open hand it back. The hidden one and the new one exist side
    // by side, so a pointer from the earlier open does not lead to the visible window.
    EXPECT_NE(again, kept);
    EXPECT_TRUE(again->gameObject().activeSelf());
}

TEST_F(PopupTest, GoneWindowsLeaveTheStackAndATemplateWithoutAWindowLeavesNothingBehind) {
    Popup* a = manager->Open(kA);
    Popup* b = manager->Open(kB);
    // Something outside the stack destroys both windows.
    world->Destroy(&a->gameObject());
    // The lower of the two windows went without a Close, so a gone entry must be dropped from
    // anywhere in the stack, not just from the top.
    EXPECT_EQ(manager->Depth(), 1u);
    EXPECT_EQ(manager->CurrentPopup.Get(), b);
    world->Destroy(&b->gameObject());
    EXPECT_FALSE(manager->IsOpenPopupNow()) << "no gone window keeps the board refusing swaps";
    EXPECT_EQ(manager->CurrentPopupType, PopupType::PopupNone);
    // The blocker has to follow as well. Left active with no window above it, it would go on
    // taking the presses meant for the screen.
    EXPECT_FALSE(Blocker()->activeSelf());

    EXPECT_EQ(manager->Open(kNoWindow), nullptr);
    EXPECT_EQ(manager->Open(PopupType::PopupGacha), nullptr) << "a kind without a template";
    EXPECT_FALSE(manager->IsOpenPopupNow());
    Step();
    // The manager finds out only after making the copy that it holds no window, so it has to
    // remove that copy itself before returning null.
    EXPECT_FALSE(world->FindObject("NotAWindow", true)) << "the copy without a window is removed";
}

TEST_F(PopupTest, CommonWindowsTakeTheirTextsAndOtherKindsAreNoCommonWindow) {
    game::PopupCommon* common = manager->OpenCommonPopup(kCommon, "Error", "Sorry, Map board data is lost");
    // Null comes back when the opened window is not a PopupCommon, so the result is checked before
    // its texts are read.
    ASSERT_TRUE(common);
    EXPECT_EQ(common->TextTitle->text, "Error");
    EXPECT_EQ(common->TextMessage->text, "Sorry, Map board data is lost");
    EXPECT_TRUE(Blocker()->activeSelf());
    common->SetText("", "kept title", "");
    EXPECT_EQ(common->TextTitle->text, "Error") << "an empty text changes nothing";
    // Null here does not mean that nothing opened. The window is on the stack without its texts,
    // and a caller that gives up on null still has it to close.
    EXPECT_EQ(manager->OpenCommonPopup(kA, "t", "m"), nullptr);
    EXPECT_EQ(manager->CurrentPopupType, kA) << "the window opened all the same";
}

TEST_F(PopupTest, TheBackKeyClosesTheTopWindowUnlessItRefusesTheKey) {
    EXPECT_FALSE(manager->OnBackKey()) << "no window: the key is not taken";
    OpenWithEvents(kA, "a");
    manager->Open(kB, false, {}, {}, {}, false, false, false, false, /*disableBackKey*/ true);
    // The key counts as taken although nothing closes, so a window that refuses it also keeps it
    // from reaching whatever would handle it next.
    EXPECT_TRUE(manager->OnBackKey());
    EXPECT_EQ(manager->CurrentPopupType, kB) << "it refuses the key";
    manager->Close();
    EXPECT_TRUE(manager->OnBackKey());
    // Unlike a plain Close, the back key runs the window's close event.
    EXPECT_EQ(events, std::vector<std::string>{"a close"});
    EXPECT_FALSE(manager->IsOpenPopupNow());
}

TEST_F(PopupTest, AWindowPopsInAtItsStartAtTheHighFrameRate) {
    // The scene type matters for the end of the test: the rate drops back to LOW_FPS once the
    // window has popped in because play is the current scene.
    game::SceneControlManager::Instance()->CurrentSceneType = game::SceneType::Game;
    engine::Time::SetTargetFrameRate(game::GlobalSetting::LOW_FPS);
    Popup* popup = manager->Open(kA);
    // The pop-in begins in the window's start step, so neither the scale nor the frame rate is
    // checked before one step has run.
    Step();
    EXPECT_EQ(engine::Time::TargetFrameRate(), game::GlobalSetting::FPS);
    EXPECT_LT(popup->transform().localScale().x, 1.0f);
    // An exact comparison works only because the animation ends by landing on 1 itself; one that
    // stopped just short would run out the 100 steps.
    ASSERT_TRUE(StepUntil([popup] { return popup->transform().localScale().x == 1.0f; }, 100));
    Step();
    EXPECT_EQ(popup->transform().localScale(), (engine::Vector3{1, 1, 1}));
    EXPECT_EQ(engine::Time::TargetFrameRate(), game::GlobalSetting::LOW_FPS) << "back to play's rate";
}

// --- The game's own windows --------------------------------------------------

class GameWindowsTest : public testsupport::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        // This stack is static and could still hold boxes from an earlier test's world, which
        // would upset the checks of the current box.
        game::BasePopup::StackPopup.clear();
        game::SceneControlManager::Instance()->CurrentSceneType = game::SceneType::Game;
        // The windows read their texts from the shipped language table.
        game::ServerDataTable::Instance()->LoadLangTableFromLocalFile();
        // These tests use the manager already set up with the game's own list of windows, not one
        // made for the test.
        manager = PopupManager::Instance();
    }
    PopupManager* manager = nullptr;
};

TEST_F(GameWindowsTest, EveryRegisteredKindOpensAWindowThatCanBeClosed) {
    const game::PopupList* list = manager->m_PopupList.Get();
    ASSERT_TRUE(list);
    // A lower bound, so a newly registered kind is picked up by the loop without a change here,
    // while a list that lost entries fails.
    EXPECT_GE(list->dicPopupList.size(), 18u);
    for (const auto& [kind, name] : list->dicPopupList) {
        SCOPED_TRACE(name);
        Popup* popup = manager->Open(kind, true);
        ASSERT_TRUE(popup);
        EXPECT_EQ(popup->m_PopupType, kind);
        Step();
        // A message window answers a close request by its own timeline and would still be open
        // after the back key, so it is ended directly. The others have to close within the call.
        if (auto* message = dynamic_cast<game::PopupGameMessage*>(popup)) message->FinishNow();
        else EXPECT_TRUE(manager->OnBackKey());
        // The stack must be empty before the next kind opens, so that each window is judged alone.
        EXPECT_FALSE(manager->IsOpenPopupNow());
    }
}

TEST_F(GameWindowsTest, TheStartMessageSlidesInRestsAndClosesItselfOrLeavesEarlyWhenClosedWhileResting) {
    for (bool closeWhileResting : {false, true}) {
        SCOPED_TRACE(closeWhileResting ? "closed while resting" : "left alone");
        int closed = 0;
        auto* message = dynamic_cast<game::PopupGameMessage*>(
            manager->Open(PopupType::PopupGameMessageStart, true, [&closed] { ++closed; }, {}, {}, false, false,
                          false, false, false, false));
        ASSERT_TRUE(message);
        // The window is destroyed at the end of its timeline, so the steps below go through a
        // reference and not the raw pointer.
        const engine::Ref<game::PopupGameMessage> ref(message);
        const double start = engine::Time::NowPrecise();
        Step();
        EXPECT_LT(ref->ObjectMainView->anchoredPosition.y, -300) << "hidden below the screen";
        // The button takes the press, but the request is dropped and not remembered: if it were
        // kept, the window would leave early and miss the 2.8 seconds checked next.
        ASSERT_TRUE(manager->PressButton("ButtonClose"));
        Step();
        EXPECT_TRUE(manager->IsOpenPopupNow()) << "a close while it slides in changes nothing";
        ASSERT_TRUE(StepUntil([&ref] { return ref->isShowing; }, 400));
        // isShowing turns true about 2.8 seconds after the opening, with the view within one unit
        // of its resting place.
        EXPECT_NEAR(engine::Time::NowPrecise() - start, 0.8 + 2.0, 0.1);
        EXPECT_NEAR(ref->ObjectMainView->anchoredPosition.y, 0, 1);
        if (closeWhileResting) {
            manager->OnBackKey();
            manager->OnBackKey();  // a second request while it slides away changes nothing
        }
        ASSERT_TRUE(StepUntil([this] { return !manager->IsOpenPopupNow(); }, 600));
        // Closed while resting, the window is gone 1.4 seconds after the request, at about 4.2.
        // Left alone it lasts until 6.2, two seconds longer.
        EXPECT_NEAR(engine::Time::NowPrecise() - start, closeWhileResting ? 2.8 + 1.4 : 6.2, 0.1);
        // One close event in both runs, even though the second run asked twice.
        EXPECT_EQ(closed, 1);
        EXPECT_EQ(engine::Time::TargetFrameRate(), game::GlobalSetting::LOW_FPS);
    }
}

TEST_F(GameWindowsTest, TheStartMessageCanBeEndedAtOnceForAHeadlessRun) {
    int closed = 0;
    engine::Time::SetTargetFrameRate(game::GlobalSetting::LOW_FPS);
    // The close event sets a rate of its own. The window must therefore restore the frame rate
    // before running the event, or it would overwrite the 50.
    auto* message = dynamic_cast<game::PopupGameMessage*>(manager->Open(
        PopupType::PopupGameMessageStart, true, [&closed] { engine::Time::SetTargetFrameRate(50); ++closed; }));
    ASSERT_TRUE(message);
    // Called before any step, so ending the message must work even when its start step has not run
    // yet.
    message->FinishNow();
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(manager->IsOpenPopupNow());
    EXPECT_EQ(engine::Time::TargetFrameRate(), 50) << "the close event's own rate stands";
}

TEST_F(GameWindowsTest, TheStartMessageShowsAnIconForEachGoalWithAToken) {
    auto level = std::make_shared<game::MapData>();
    level->gid = 12;
    level->moveCount = 20;
    // Four goals for the four outcomes: a colour with a known sprite, an empty token, a token that
    // has no icon, and a colour whose sprite size is not known.
    level->collectBlocks = {game::MapDataCollectBlock{"N1", 3}, game::MapDataCollectBlock{"", 0},
                            game::MapDataCollectBlock{"NotAGoal", 2}, game::MapDataCollectBlock{"N2", 4}};
    game::MapData::main = level;
    const std::string red = game::CPanelGameUI::GetCollectIconNormalBlockName("N1");
    // A sprite counts as present once its size is known, so giving a size to the first colour
    // alone makes the second one the missing case.
    engine::SpriteSizes::Set(red, 80, 80);  // the second colour's icon stays unknown
    auto* message = dynamic_cast<game::PopupGameMessageStart*>(manager->Open(PopupType::PopupGameMessageStart));
    ASSERT_TRUE(message);
    Step();
    std::vector<std::string> sprites;
    // The icons are read in child order, which is the order of the goals. Four goals give three
    // icons, as the empty token adds none.
    for (engine::Transform* icon : message->TargetList->transform().children())
        sprites.push_back(icon->gameObject().GetComponent<game::CollectBlockOnlyIcon>()->ImageTarget->sprite);
    EXPECT_EQ(sprites, (std::vector<std::string>{red, "", ""})) << "no icon for the empty token; empty icons for "
                                                                    "a kind without one and a sprite that is missing";
    EXPECT_EQ(message->TextTitle->text, "Level 12");
    message->FinishNow();
    // The map and the sprite sizes are shared state, so both are cleared before another test can
    // read them.
    game::MapData::main.reset();
    engine::SpriteSizes::Clear();
}

TEST_F(GameWindowsTest, TheTutorialShowsThePageOfItsIndexAndNoneForAnIndexWithoutOne) {
    struct Case {
        int index;
        int page;
    };
    // The eight pages have the indices 0 to 7. The cases take both ends, the page in between whose
    // text is checked below, and the first index outside on either side.
    for (Case c : {Case{5, 5}, Case{0, 0}, Case{7, 7}, Case{8, -1}, Case{-1, -1}}) {
        SCOPED_TRACE(c.index);
        auto* tutorial = dynamic_cast<game::PopupLiteTutorial*>(manager->Open(PopupType::PopupLiteTutorial));
        ASSERT_TRUE(tutorial);
        ASSERT_EQ(tutorial->ObjTutorailGroups.size(), 8u);
        tutorial->SetData(c.index);
        EXPECT_EQ(tutorial->shownPage(), c.page);
        // For page -1 the comparison is false for each i, so the same line also checks that all
        // eight pages are hidden.
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(tutorial->ObjTutorailGroups[static_cast<size_t>(i)]->activeSelf(), i == c.page) << i;
        EXPECT_EQ(tutorial->TextTutorialDesc->text,
                  c.page < 0 ? std::string() : game::PopupLiteTutorial::tutorialDesc[static_cast<size_t>(c.page)]);
        // With the window left open, the next round's Open would return the same one, still
        // showing the page of the case before.
        manager->CloseAll();
    }
    EXPECT_EQ(game::PopupLiteTutorial::tutorialDesc[5], "Bring the Orange Cake down to the bottom of the board.");
}

TEST_F(GameWindowsTest, ACombinationWindowPutsTheSharedFrameBehindItsContent) {
    // The template holds only the content. Frame, title and close button are absent from it, so
    // what the test finds of them later was added by the window.
    engine::Templates::Register("TestCombination", [](engine::GameObject& r) {
        game::ui::Stretch(r);
        auto* popup = r.AddComponent<game::PopupCombination>();
        popup->strTitle = "Shop";
        popup->TextDesc = game::ui::MakeText(r.transform(), "Desc", "", 30, engine::TextAnchor::MiddleCenter,
                                             {0.5f, 0.5f}, {0, 0}, {300, 60});
        // A key, not a text: the label starts empty and has to read "Coins are sold here." once
        // the window has looked the key up in the language table.
        popup->keyTextDesc = "popup_coin_shop_message";
    });
    engine::Templates::Register("TestCombinationList", [](engine::GameObject& r) {
        auto* list = r.AddComponent<game::PopupList>();
        list->listPopupType = {PopupType::PopupCoinShop2};
        list->listPopupObject = {"TestCombination"};
    });
    engine::GameObject* host = world->CreateObject("Popups");
    host->SetActive(false);
    // A second manager with a list of one kind. The test opens, presses and checks through this
    // pointer, because the manager held by the fixture has a stack of its own.
    auto* own = host->AddComponent<PopupManager>();
    own->PopupListTemplate = "TestCombinationList";
    host->SetActive(true);
    int closed = 0;
    auto* popup =
        dynamic_cast<game::PopupCombination*>(own->Open(PopupType::PopupCoinShop2, true, [&closed] { ++closed; }));
    ASSERT_TRUE(popup);
    // The frame and the texts are checked only after this step, which gives the window its start.
    Step();
    engine::GameObject* frame = popup->Frame();
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->transform().GetSiblingIndex(), 0) << "behind the content";
    EXPECT_EQ(frame->GetComponentInChildren<engine::Text>(true)->text, "Shop");
    EXPECT_EQ(popup->TextDesc->text, "Coins are sold here.");
    // The template made no such button, so the press shows that PressButton also reaches buttons
    // inside the shared frame and that they close this window.
    ASSERT_TRUE(own->PressButton("ButtonClose"));
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(own->IsOpenPopupNow());
}

TEST_F(GameWindowsTest, TheConfirmBoxHidesBeforeYesAndABoxOverAnotherGivesItBackWhenClosed) {
    game::ConfirmPopup* box = game::ConfirmPopup::Init();
    ASSERT_TRUE(box);
    std::vector<std::string> calls;
    // The yes handler notes whether the box is still active when it runs. A handler that opens
    // another box relies on this one being hidden by then.
    box->ShowPopupYesNoWithClose(
        "Title", "Message", [&calls, box] { calls.push_back(box->gameObject().activeSelf() ? "yes, shown" : "yes"); },
        {}, [&calls] { calls.push_back("close"); });
    EXPECT_EQ(box->textYes->text, "Yes");
    EXPECT_EQ(box->textNo->text, "No");
    EXPECT_EQ(game::BasePopup::CurrentPopup(), box);
    Step();  // its start step binds the buttons
    ASSERT_TRUE(engine::UIInput::Press(box->buttonYes->gameObject()));
    // The close handler runs on a yes as well, and before it. Code that belongs only to a refusal
    // must not go there.
    EXPECT_EQ(calls, (std::vector<std::string>{"close", "yes"}));
    EXPECT_EQ(game::BasePopup::CurrentPopup(), nullptr);

    // A second box over the first hides it; closing the second shows the first again.
    game::ConfirmPopup* first = game::ConfirmPopup::Init();
    engine::GameObject* other = engine::Templates::Instantiate(*world, game::ConfirmPopup::kResource);
    ASSERT_TRUE(other);
    // Activating the second box is enough to put it on the stack above the first, which is hidden
    // in return.
    other->SetActive(true);
    EXPECT_FALSE(first->gameObject().activeSelf());
    game::BasePopup::CloseCurrentPopup();
    EXPECT_FALSE(other->activeSelf());
    EXPECT_TRUE(first->gameObject().activeSelf());
    EXPECT_EQ(game::BasePopup::CurrentPopup(), first);
    // Closes the first box too, so the static stack holds nothing from this test.
    game::BasePopup::CloseCurrentPopup();
}

TEST_F(GameWindowsTest, ARewardKindWithoutAnIconGivesNoSprite) {
    game::UIManager* ui = world->CreateObject("UI")->AddComponent<game::UIManager>();
    // The list counts from zero and has no entry for None, so a kind's value less one is its
    // place: kind 2 reads entry 1, "Heart".
    ui->SpriteRewardItemType = {"Coin", "Heart"};
    using game::ServerItemIndex;
    EXPECT_EQ(ui->GetServerRewardItemTypeSprite(ServerItemIndex::Coin), "Coin");
    EXPECT_EQ(ui->GetServerRewardItemTypeSprite(static_cast<ServerItemIndex>(2)), "Heart");
    // None, kind 3 just past the two entries, and a negative kind all fall outside the list. Each
    // has to give an empty name instead of an index out of range.
    EXPECT_EQ(ui->GetServerRewardItemTypeSprite(ServerItemIndex::None), "");
    EXPECT_EQ(ui->GetServerRewardItemTypeSprite(static_cast<ServerItemIndex>(3)), "");
    EXPECT_EQ(ui->GetServerRewardItemTypeSprite(static_cast<ServerItemIndex>(-4)), "");
}

}  // namespace
}  // namespace screenstest
