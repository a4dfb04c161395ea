// The in-level panel: the score count-up and its stars, the moves counter
// and the free-item button, the board mask, where the board goes, and the
// animated panels with their page switcher.
#include <memory>
#include <vector>

#include "PanelFixture.h"
#include "data/DataManager.h"
#include "engine/AnimationClips.h"
#include "foundation/Utils.h"
#include "data/PlayerDataManager.h"
#include "pieces/Booster.h"
#include "play/UIServer.h"
#include "screens/UIManager.h"

namespace playtest {
namespace {

// Value-initialized blocks, for tests that need Reset but no goal icons.
const std::array<MapDataCollectBlock, MapData::MaxCollect> kNoGoals{};

class PanelTest : public PanelFixture {};

// The shown score moves linearly to the target over 0.25 s, so each 0.02 s frame adds 0.08 of the
// way, and fractions are cut off, not rounded.
TEST_F(PanelTest, ScoreCountsUpTruncatedAndARaiseRestartsFromTheShownValue) {
    panel->Reset(0, 20, {1000, 2000, 3000}, kNoGoals, 7);
    EXPECT_EQ(layout->TextLevel.Get()->text, "Lv. 7");
    panel->SetTargetScore(999);
    Step(2);  // t = 0, then 0.08: 79.92 shows as 79
    EXPECT_EQ(panel->currentScore(), 79);
    // The third frame is at t = 0.16: 999 * 0.16 = 159.84, shown as 159.
    Step(1);
    const int shown = panel->currentScore();
    EXPECT_EQ(shown, 159);
    panel->SetTargetScore(1999);
    EXPECT_EQ(panel->oldScore, shown) << "the second count-up starts from the shown value";
    int last = shown;
    // 0.25 s rounds to 13 frames, and one more covers the first frame, which still shows the start
    // value. The score must neither fall back nor pass the target on the way.
    for (int i = 0; i < Frames(0.25f) + 1; ++i) {
        Step();
        EXPECT_GE(panel->currentScore(), last);
        EXPECT_LE(panel->currentScore(), 1999);
        last = panel->currentScore();
    }
    EXPECT_EQ(panel->currentScore(), 1999) << "done within 0.25 s of game time";
    EXPECT_EQ(layout->TextScore.Get()->text, Utils::GetCurrencyNumberString(1999));
}

// Stars are lit by the shown score, not by the target, so they follow the count-up one after
// another.
TEST_F(PanelTest, EachStarLightsOnceAndInOrder) {
    panel->Reset(0, 20, {100, 200, 300}, kNoGoals, 1);
    // Each gauge covers its own stretch of the score: the second one runs from the first star's
    // 100 to the second star's 200.
    EXPECT_FLOAT_EQ(layout->starGauges[1].Get()->minValue(), 100);
    EXPECT_FLOAT_EQ(layout->starGauges[1].Get()->maxValue(), 200);
    // 250 passes the first two stars but not the third. Each frame adds 20 points, less than the
    // 100 between stars, so no frame can light two.
    panel->SetTargetScore(250);
    std::vector<int> lit;  // the star point at each frame a new effect shows
    int effects = 0;
    for (int i = 0; i < 20; ++i) {
        Step();
        int now = 0;
        for (auto& fx : layout->FullStarEffects) now += fx.Get()->activeSelf() ? 1 : 0;
        if (now != effects) {
            EXPECT_EQ(now, effects + 1) << "one star per frame here";
            EXPECT_GE(panel->currentScore(), now * 100) << "lit on reaching its score";
            // The star point is noted in the frame its effect appears, which ties the two
            // together; the expected list is 1, then 2.
            lit.push_back(gm->StarPoint);
            effects = now;
        }
    }
    EXPECT_EQ(lit, (std::vector<int>{1, 2}));
    EXPECT_FALSE(layout->FullStarEffects[2].Get()->activeSelf());
    // Zeroed by hand, so that lighting any star again would show as a non-zero star point while
    // the score climbs from 250 to 280.
    gm->StarPoint = 0;
    panel->SetTargetScore(280);
    Step(20);
    EXPECT_EQ(gm->StarPoint, 0) << "a lit star is not lit again";
    // Reset with the same star scores must switch the effects off, since the panel is reused with
    // them still active.
    panel->Reset(0, 20, {100, 200, 300}, kNoGoals, 1);
    EXPECT_FALSE(layout->FullStarEffects[0].Get()->activeSelf()) << "a new level starts dark";
}

// Two rules meet at five moves: the counter starts to pulse, and going from six to five shows the
// free-item button, once per panel.
TEST_F(PanelTest, MovesPulseFromFiveOutsideBonusTimeAndSixToFiveShowsTheFreeItemOnce) {
    // Sets the threshold explicitly, so the test does not depend on the value the data would
    // otherwise hold.
    DataManager::SetNumberMoveShowItem(5);
    engine::Transform& moves = layout->TextMoveCount.Get()->transform();
    panel->SetMoveCount(6);
    // Ten frames, 0.2 s, are where a pulse peaks at twice the size; after 0.4 s it is back at 1.
    // Checking at this point would catch a pulse at six moves.
    Step(Frames(0.2f));
    EXPECT_FLOAT_EQ(moves.localScale().x, 1);
    EXPECT_FALSE(layout->buttonItem.Get()->activeSelf());
    panel->SetMoveCount(5);
    EXPECT_EQ(layout->TextMoveCount.Get()->text, "5");
    Step(Frames(0.2f));
    EXPECT_NEAR(moves.localScale().x, 2, 0.05);
    Step(Frames(0.2f));
    EXPECT_NEAR(moves.localScale().x, 1, 0.05);
    EXPECT_TRUE(layout->buttonItem.Get()->activeSelf());
    // Hidden by hand, so a second appearance on the next six-to-five step would be noticed.
    layout->buttonItem.Get()->SetActive(false);
    panel->SetMoveCount(6);
    panel->SetMoveCount(5);
    EXPECT_FALSE(layout->buttonItem.Get()->activeSelf()) << "once in the panel's life";
    // Lets the pulse just started by five moves run out, so the scale checked in bonus time is not
    // left over from it.
    Step(Frames(0.4f));
    gm->isBonusTime = true;
    panel->SetMoveCount(3);
    Step(Frames(0.2f));
    EXPECT_FLOAT_EQ(moves.localScale().x, 1) << "no pulse in the bonus festival";
}

// The mask is a rectangle of open pixels whose four edges are inclusive. A dig mask is a fixed
// square around the board, while a road mask takes its bottom and top from the anchors in portrait
// and becomes a centred square as high as the screen in landscape.
TEST_F(PanelTest, TheMaskLeavesTheBoardOpenPerKindAndScreen) {
    using Kind = CPanelGameUI::GameCameraMaskingType;
    // At 720x1280 one unit is one pixel and the origin is pixel (360, 640). Digging opens 48 to
    // 671 across, 624 pixels; the road opens 440 to 940 upwards, from anchors at -200 and 300. At
    // 1280x720 the road opens 280 to 999 across, 720 pixels.
    struct Case {
        Kind kind;
        int width, height;
        GameCameraMask open;  // left, bottom, right, top
    };
    // The cameras see 1280 units of height around the origin; the board is
    // at the origin, the anchors at y 300 and -200.
    const std::vector<Case> cases = {
        {Kind::Digging, 720, 1280, {720, 1280, 360 - 312, 640 - 312, 360 + 311, 640 + 311}},
        {Kind::Marzipath, 720, 1280, {720, 1280, 0, 640 - 200, 719, 640 + 300}},
        {Kind::Marzipath, 1280, 720, {1280, 720, 640 - 360, 0, 640 - 360 + 719, 719}},
    };
    layout->AnchorBoardPositionTop.Get()->transform().SetPosition({0, 300, 0});
    layout->AnchorBoardPositionBottom.Get()->transform().SetPosition({0, -200, 0});
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.kind)) + " " + std::to_string(c.width));
        engine::Screen::SetResolution(c.width, c.height);
        // An orthographic size is half the visible height, so 640 gives the 1280 units the
        // expected values are built on. It is set for each case, after the resolution.
        mainCam->orthographicSize = uiCam->orthographicSize = 640;
        auto mask = panel->InitGameCameraMasking(c.kind);
        ASSERT_TRUE(mask);
        EXPECT_EQ(std::tie(mask->width, mask->height, mask->left, mask->bottom, mask->right, mask->top),
                  std::tie(c.open.width, c.open.height, c.open.left, c.open.bottom, c.open.right, c.open.top));
        // The left and top edges themselves are open, and one pixel further left is closed.
        EXPECT_TRUE(mask->Open(mask->left, mask->top));
        EXPECT_FALSE(mask->Open(mask->left - 1, mask->bottom));
    }
}

// The panel holds a mask between levels, so it must tell the kinds apart: a road level needs its
// own mask after a dig level, but a second road level can take the one held.
TEST_F(PanelTest, ARoadLevelAfterADigLevelShowsTheRoadsMask) {
    using Kind = CPanelGameUI::GameCameraMaskingType;
    engine::GameObject* maskRoot = world->CreateObject("Mask");
    panel->ObjBGMask = engine::Ref<engine::GameObject>(maskRoot);
    panel->ImageGameBG = engine::Ref<engine::Image>(MakeImage(*maskRoot, "Background"));
    panel->ImageGameBG.Get()->sprite = "BG/Forest";
    panel->ImageGameMaskBG = engine::Ref<engine::Image>(MakeImage(*maskRoot, "Under the mask"));
    layout->AnchorBoardPositionTop.Get()->transform().SetPosition({0, 300, 0});
    layout->AnchorBoardPositionBottom.Get()->transform().SetPosition({0, -200, 0});
    panel->EnableGameCameraMasking(Kind::Digging);
    // A weak pointer watches the first dig mask without keeping it alive, so its release can be
    // checked at the end.
    std::weak_ptr<const GameCameraMask> firstDig = panel->shownMask;
    EXPECT_EQ(panel->shownMask->bottom, 640 - 312);
    // While the mask is on, the image under it shows the same background sprite; switching the
    // mask off clears it again.
    EXPECT_EQ(panel->ImageGameMaskBG.Get()->sprite, "BG/Forest");
    panel->DisableGameCameraMasking();
    EXPECT_FALSE(maskRoot->activeSelf());
    EXPECT_EQ(panel->ImageGameMaskBG.Get()->sprite, "");
    panel->EnableGameCameraMasking(Kind::Marzipath);
    EXPECT_TRUE(maskRoot->activeSelf());
    EXPECT_EQ(panel->shownMask->bottom, 440) << "the road's own mask, not the dig one held";
    // Comparing pointers, not edges, proves that the road mask was reused and not rebuilt with
    // equal values.
    auto road = panel->shownMask;
    panel->DisableGameCameraMasking();
    panel->EnableGameCameraMasking(Kind::Marzipath);
    EXPECT_EQ(panel->shownMask, road) << "a road level reuses the mask held";
    panel->InitGameCameraMasking(Kind::Digging);
    EXPECT_TRUE(firstDig.expired()) << "the old dig mask is released when a new one is built";
}

// The result takes x from the top anchor, 10 and not the 40 below, and z is 0. A missing reference
// or camera gives the zero vector, so callers get a usable position either way.
TEST_F(PanelTest, BoardPositionIsBetweenTheAnchorsOrZeroWithoutCameraOrAnchor) {
    layout->AnchorBoardPositionTop.Get()->transform().SetPosition({10, 300, 0});
    layout->AnchorBoardPositionBottom.Get()->transform().SetPosition({40, -100, 0});
    const engine::Vector3 at = panel->GetBoardPosition();
    EXPECT_NEAR(at.x, 10, 1e-3);
    EXPECT_NEAR(at.y, 130, 1e-3);
    EXPECT_EQ(at.z, 0);
    // Kept so that it can be put back: each zero check below then has a single cause.
    const engine::Ref<engine::GameObject> top = layout->AnchorBoardPositionTop;
    layout->AnchorBoardPositionTop = {};
    EXPECT_EQ(panel->GetBoardPosition(), engine::Vector3{});
    layout->AnchorBoardPositionTop = top;
    gm->UIGameCamera = {};
    EXPECT_EQ(panel->GetBoardPosition(), engine::Vector3{});
    gm->UIGameCamera = engine::Ref<engine::Camera>(uiCam);
    // Both cameras go inactive, while gm still refers to the UI camera and both anchors are in
    // place.
    mainCam->gameObject().SetActive(false);
    uiCam->gameObject().SetActive(false);
    EXPECT_EQ(panel->GetBoardPosition(), engine::Vector3{}) << "no main camera";
}

// Pages of three panels: A shows through a 0.5 s clip, B and C at once.
class PageTest : public LevelPlayFixture {
protected:
    void SetUp() override {
        LevelPlayFixture::SetUp();
        // The count of running clips is static, so a clip left over from another test would make
        // ShowPage ignore requests here.
        ASSERT_EQ(CPanel::uiAnimation, 0);
        engine::GameObject* root = world->CreateObject("Server");
        root->SetActive(false);
        server = root->AddComponent<UIServer>();
        for (const char* name : {"A", "B", "C"}) {
            engine::GameObject* obj = root->CreateChild(name);
            panels.push_back(obj->AddComponent<CPanel>());
        }
        // Only A gets a clip, so showing page p1 starts exactly one animation of 25 frames, while
        // B and C switch at once.
        panels[0]->gameObject().AddComponent<engine::ClipPlayer>()->AddClip("In", 0.5f);
        panels[0]->show = "In";
        panels[0]->gameObject().SetActive(false);
        // Pages name the server's children. The question mark means the page leaves that panel in
        // whatever state it is in.
        server->pages = {{"p1", {"A", "?C"}}, {"p2", {"B"}}};
        server->defaultPage = "p1";
        root->SetActive(true);
        // The default page comes up in this step, so each test starts with A's clip running and
        // the count at 1.
        Step();
    }
    static int Frames(float seconds) { return static_cast<int>(seconds * 50 + 0.5f); }
    bool Shown(int i) const { return panels[static_cast<size_t>(i)]->gameObject().activeSelf(); }
    UIServer* server = nullptr;
    std::vector<CPanel*> panels;
};

// Requests are dropped, not queued, while a clip runs, so a page change has to be asked for again
// once the count is back to 0.
TEST_F(PageTest, ShowPageWaitsForNoClipAndKeepsQuestionMarkedPanels) {
    EXPECT_EQ(server->currentPage, "p1");
    EXPECT_TRUE(Shown(0));
    EXPECT_FALSE(Shown(1));
    EXPECT_TRUE(Shown(2)) << "\"?C\" keeps C as it was";
    EXPECT_EQ(CPanel::uiAnimation, 1);
    server->ShowPage("p2");
    EXPECT_EQ(server->currentPage, "p1") << "ignored while a clip runs";
    Step(Frames(0.5f));
    EXPECT_EQ(CPanel::uiAnimation, 0);
    // Hidden before leaving p1, so the return to p1 can show that its "?C" entry does not bring C
    // back.
    panels[2]->SetActive(false);
    server->ShowPage("p2");
    EXPECT_EQ(server->currentPage, "p2");
    EXPECT_EQ(server->previousPage, "p1");
    EXPECT_FALSE(Shown(0));
    EXPECT_TRUE(Shown(1));
    // If this repeat were accepted, previousPage would become p2 and going back would lead to the
    // page already shown.
    server->ShowPage("p2");
    EXPECT_EQ(server->previousPage, "p1") << "the current page is not shown again";
    server->ShowPreviousPage();
    EXPECT_EQ(server->currentPage, "p1");
    EXPECT_FALSE(Shown(2)) << "C kept its hidden state";
    Step(Frames(0.5f));
    server->HideAll();
    EXPECT_FALSE(Shown(0) || Shown(1) || Shown(2));
}

// A panel can vanish before its clip ends. Its share of the count must go with it, both when it is
// deactivated and when it is destroyed, or no later page would be shown.
TEST_F(PageTest, AnAbandonedClipNoLongerCountsAsRunning) {
    ASSERT_EQ(CPanel::uiAnimation, 1);
    // Goes straight to the game object, past the panel's own SetActive, as an outside owner might.
    panels[0]->gameObject().SetActive(false);  // hidden mid-clip
    EXPECT_EQ(CPanel::uiAnimation, 0);
    panels[0]->SetActive(true);
    ASSERT_EQ(CPanel::uiAnimation, 1);
    world->Destroy(&panels[0]->gameObject());
    Step();
    EXPECT_EQ(CPanel::uiAnimation, 0);
    // The accepted page change shows that the count really stopped blocking.
    server->ShowPage("p2");
    EXPECT_EQ(server->currentPage, "p2");
}

// Pausing works through the global time scale, so the second half also leaves time running for the
// tests that follow.
TEST_F(PageTest, SetPauseStopsGameTime) {
    server->SetPause(true);
    EXPECT_EQ(engine::Time::TimeScale(), 0);
    server->SetPause(false);
    EXPECT_EQ(engine::Time::TimeScale(), 1);
}

}  // namespace
}  // namespace playtest

namespace playtest {
namespace {

// The column mirrors the player's list of enabled boosters: button i has the booster at place i
// and stores i as its uiIndex, so changing the list's order changes the buttons too.
TEST_F(PanelTest, TheBoosterColumnHasOneButtonPerEnabledBoosterInOrder) {
    layout->boosterRoot = engine::Ref<engine::GameObject>(Child("Boosters"));
    layout->BuildBoosterButtons();
    const std::vector<BoosterType>& order = PlayerDataManager::Instance()->enableBoosterIndexes;
    // An empty list would let the loop pass without checking anything.
    ASSERT_FALSE(order.empty());
    ASSERT_EQ(layout->boosterUI.size(), order.size());
    for (size_t i = 0; i < order.size(); ++i) {
        Booster* b = layout->boosterUI[i].Get();
        ASSERT_TRUE(b);
        EXPECT_EQ(b->boosterType, order[i]);
        EXPECT_EQ(b->uiIndex, static_cast<int>(i));
        EXPECT_FLOAT_EQ(b->transform().localScale().x, 1.2f);
        EXPECT_EQ(b->transform().parent(), &layout->boosterRoot.Get()->transform());
    }
}

// The first show puts the groups off their places and slides them home within 1.6 s: the score
// from x 580 to 10, the moves from y 510 to 20, the options from x -41 to 41.
TEST_F(PanelTest, TheSlideInMovesThePartsOutOnceAndHome) {
    auto group = [this](const char* name, float x, float y) {
        engine::GameObject* obj = Child(name);
        auto* rt = obj->AddComponent<engine::RectTransform>();
        rt->anchoredPosition = {x, y};
        return engine::Ref<engine::RectTransform>(rt);
    };
    layout->TweenValueScoreInfo = group("Score", 10, 0);
    layout->TweenValueMoveInfo = group("Moves", 0, 20);
    layout->TweenValueOption = group("Option", 41, 0);
    panel->ShowUITween();
    EXPECT_FLOAT_EQ(layout->TweenValueScoreInfo.Get()->anchoredPosition.x, 580);
    EXPECT_FLOAT_EQ(layout->TweenValueMoveInfo.Get()->anchoredPosition.y, 510);
    EXPECT_FLOAT_EQ(layout->TweenValueOption.Get()->anchoredPosition.x, -41);
    Step(Frames(1.6f));
    EXPECT_FLOAT_EQ(layout->TweenValueScoreInfo.Get()->anchoredPosition.x, 10);
    EXPECT_FLOAT_EQ(layout->TweenValueMoveInfo.Get()->anchoredPosition.y, 20);
    EXPECT_FLOAT_EQ(layout->TweenValueOption.Get()->anchoredPosition.x, 41);
    EXPECT_FLOAT_EQ(layout->transform().localScale().x, 1);
    panel->HideUITween();
    Step(Frames(0.5f));
    EXPECT_FLOAT_EQ(layout->TweenValueOption.Get()->anchoredPosition.x, 41) << "slides out to 41";
    // 99 is neither home nor the start outside. That it survives the call shows the part is not
    // moved out again, and that it ends at 10 shows the home place was remembered from the first
    // time.
    layout->TweenValueScoreInfo.Get()->anchoredPosition.x = 99;
    panel->ShowUITween();  // the parts are moved out only the first time
    EXPECT_FLOAT_EQ(layout->TweenValueScoreInfo.Get()->anchoredPosition.x, 99);
    Step(Frames(1.6f));
    EXPECT_FLOAT_EQ(layout->TweenValueScoreInfo.Get()->anchoredPosition.x, 10);
}

}  // namespace
}  // namespace playtest
