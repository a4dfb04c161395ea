// The goal widgets of the panel and the popups, the booster guide and the
// camera fit to the device's orientation.
#include <string>
#include <tuple>
#include <vector>

#include "PanelFixture.h"
#include "data/PlayerDataManager.h"
#include "engine/Button.h"
#include "pieces/BoosterShuffle.h"
#include "play/InGameUIBoosterUsingGuide.h"
#include "play/RotationCheckGameCamera.h"

namespace playtest {
namespace {

// Copies the goals into the fixed array that Reset takes. Unused places stay value-initialized and
// goals beyond MaxCollect are dropped.
std::array<MapDataCollectBlock, MapData::MaxCollect> Goals(const std::vector<MapDataCollectBlock>& goals) {
    std::array<MapDataCollectBlock, MapData::MaxCollect> out{};
    for (size_t i = 0; i < goals.size() && i < out.size(); ++i) out[i] = goals[i];
    return out;
}

class PanelWidgetsTest : public PanelFixture {
protected:
    void SetUp() override {
        PanelFixture::SetUp();
        // A sprite counts as present once its size is known. N3 is left out on purpose, as the
        // goal whose sprite is missing; the base TearDown clears the sizes.
        for (const char* token : {"N1", "N2", "N6"}) engine::SpriteSizes::Set(std::string("UI/CollectIcon/") + token, 60, 50);
    }
    // Null covers both a kind that never had an icon and one whose icon has been destroyed,
    // because the table keeps such entries.
    InGameUICollectBlock* Icon(CollectBlockType kind) {
        auto it = layout->dicCollectObjs.find(kind);
        return it == layout->dicCollectObjs.end() ? nullptr : it->second.Get();
    }
    // Counts blank icons as well, and icons being replaced until the frame ends, so step once
    // after Reset before using it.
    int IconCount() const { return static_cast<int>(layout->ObjCollectParent.Get()->transform().children().size()); }
};

// An icon copy is made for each named goal with a count above 0, but it enters the table only if
// the token is known and its sprite exists. Otherwise the copy stays blank, and updates cannot
// find it.
TEST_F(PanelWidgetsTest, GoalIconsAreMadeOnlyForKnownGoalsWithASprite) {
    const CollectBlockType n1 = MapDataCollectBlock::GetCollectBlockTypeFromString("N1");
    const CollectBlockType n2 = MapDataCollectBlock::GetCollectBlockTypeFromString("N2");
    const CollectBlockType n3 = MapDataCollectBlock::GetCollectBlockTypeFromString("N3");
    // N3 must be a known kind, or its case would only repeat the unknown-token case.
    ASSERT_NE(n3, CollectBlockType::Null);
    struct Case {
        const char* what;
        std::vector<MapDataCollectBlock> goals;
        int copies;                    // icons made under the goal group
        std::vector<std::tuple<CollectBlockType, int, const char*>> entries;  // kind, count shown, token
    };
    const std::vector<Case> cases = {
        {"two goals", {{"N1", 4}, {"N2", 7}}, 2, {{n1, 4, "N1"}, {n2, 7, "N2"}}},
        {"missing sprite: a blank icon, no entry", {{"N3", 5}}, 1, {}},
        {"unknown token: a blank icon", {{"Nope", 5}}, 1, {}},
        {"empty or not counted", {{"", 5}, {"N1", 0}, {"N2", -3}}, 0, {}},
        {"duplicate kind: the later wins", {{"N1", 4}, {"N1", 9}}, 2, {{n1, 9, "N1"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        panel->Reset(0, 10, {1, 2, 3}, Goals(c.goals), 1);
        Step();  // the icons of the previous case go at the frame's end
        EXPECT_EQ(IconCount(), c.copies);
        int live = 0;
        // Live references are counted, not table entries: after the first case N2 stays in the
        // table with its icon destroyed.
        for (auto& [kind, ref] : layout->dicCollectObjs) live += ref.Get() ? 1 : 0;
        EXPECT_EQ(live, static_cast<int>(c.entries.size()));
        for (auto [kind, count, token] : c.entries) {
            InGameUICollectBlock* icon = Icon(kind);
            ASSERT_TRUE(icon);
            EXPECT_EQ(icon->TextTargetCount.Get()->text, std::to_string(count));
            EXPECT_EQ(icon->ImageTarget.Get()->sprite, CPanelGameUI::GetCollectIconNormalBlockName(token));
            // The rectangle takes the sprite's own size, the 60 registered in SetUp.
            EXPECT_FLOAT_EQ(icon->ImageTarget.Get()->GetComponent<engine::RectTransform>()->sizeDelta.x, 60);
        }
    }
    // A token holding a path gives an empty name instead of a sprite outside the icon folder.
    EXPECT_EQ(CPanelGameUI::GetCollectIconNormalBlockName("../Secret"), "");
}

// Objects may still arrive for goals that have no icon or whose icon is gone, so updates and
// position queries have to cope with both.
TEST_F(PanelWidgetsTest, IconUpdatesClampPulseCheckAndSkipMissingOrDestroyedIcons) {
    const CollectBlockType n1 = MapDataCollectBlock::GetCollectBlockTypeFromString("N1");
    const CollectBlockType n2 = MapDataCollectBlock::GetCollectBlockTypeFromString("N2");
    // Gives three situations at once: N1 with an icon, N3 with a blank copy outside the table, and
    // N2 with nothing.
    panel->Reset(0, 10, {1, 2, 3}, Goals({{"N1", 4}, {"N3", 2}}), 1);
    Step();
    InGameUICollectBlock* icon = Icon(n1);
    ASSERT_TRUE(icon);
    panel->UpdateCollect(n1, 1);
    EXPECT_EQ(icon->TextTargetCount.Get()->text, "1");
    EXPECT_FALSE(icon->ObjCheck.Get()->activeSelf());
    // A pulse peaks at twice the size after 0.2 s, ten frames.
    Step(Frames(0.2f));
    EXPECT_NEAR(icon->ImageTarget.Get()->transform().localScale().x, 2, 0.05) << "the icon pulses";
    panel->UpdateCollect(n1, -2);
    EXPECT_EQ(icon->TextTargetCount.Get()->text, "0") << "a negative count shows as 0";
    EXPECT_TRUE(icon->ObjCheck.Get()->activeSelf()) << "the check mark at 0";
    panel->UpdateCollect(n2, 3);  // no icon of that kind: nothing
    EXPECT_EQ(panel->GetCollectObjectPosition(MapDataCollectBlock::GetCollectBlockTypeFromString("N3")),
              layout->ObjCollectParent.Get()->transform().position())
        << "a goal without its sprite's icon: objects fly to the goal group";
    // A new level destroys the icons; the table keeps the kind.
    layout->ObjCollectParent.Get()->transform().SetPosition({5, 6, 0});
    panel->Reset(0, 10, {1, 2, 3}, Goals({{"N2", 4}}), 1);
    Step();
    panel->UpdateCollect(n1, 0);  // the destroyed icon's update is skipped
    // The two fallbacks differ: a kind not in the table gives the goal group's position, now {5,
    // 6, 0}, while a destroyed icon's kind gives zero.
    EXPECT_EQ(panel->GetCollectObjectPosition(n1), engine::Vector3{});
}

// Decrease effects are limited to one per tenth of a second and icon, but the count shown follows
// every arrival.
TEST_F(PanelWidgetsTest, TwoArrivalsWithinATenthPulseTwiceButSpawnOneDecreaseEffect) {
    const CollectBlockType n1 = MapDataCollectBlock::GetCollectBlockTypeFromString("N1");
    panel->Reset(0, 10, {1, 2, 3}, Goals({{"N1", 4}}), 1);
    Step();
    engine::Transform& image = Icon(n1)->ImageTarget.Get()->transform();
    // Finished effects stay under the image as inactive children for reuse, so only the active
    // ones are counted.
    auto effects = [&image] {
        int n = 0;
        for (engine::Transform* child : image.children()) n += child->gameObject().activeSelf() ? 1 : 0;
        return n;
    };
    panel->UpdateCollect(n1, 3);
    // Two frames are 0.04 s, inside the tenth; the five frames further down bring the gap to 0.14
    // s, so the third arrival spawns again.
    Step(2);
    panel->UpdateCollect(n1, 2);
    EXPECT_EQ(effects(), 1);
    EXPECT_EQ(Icon(n1)->TextTargetCount.Get()->text, "2");
    Step(Frames(0.1f));
    panel->UpdateCollect(n1, 1);
    EXPECT_EQ(effects(), 2) << "a tenth later the next one spawns";
    Step(Frames(1.f));
    EXPECT_EQ(effects(), 0) << "each goes back to its pool";
}

// The row's text is the remaining count in red, then the goal. A negative goal shows as 0, so {2,
// -4} reads "2 /0".
TEST_F(PanelWidgetsTest, GameOverRowShowsRemainingOverGoalAndTheStartIconTakesItsSprite) {
    engine::GameObject* row = world->CreateObject("Row");
    auto* goal = row->AddComponent<CollectBlockByGameOver>();
    goal->ImageTarget = engine::Ref<engine::Image>(MakeImage(*row, "Image"));
    goal->TextTargetCount = engine::Ref<engine::Text>(row->CreateChild("Count")->AddComponent<engine::Text>());
    struct Case {
        int remaining, goal;
        const char* text;
    };
    for (const Case& c : {Case{3, 10, "3 /10"}, Case{0, 5, "0 /5"}, Case{2, -4, "2 /0"}}) {
        goal->SetData(CollectBlockType::Null, c.remaining, c.goal, "UI/CollectIcon/N1");
        // PlainText joins the differently coloured runs, so the wording and the colour of the
        // first run can be checked apart.
        EXPECT_EQ(goal->TextTargetCount.Get()->PlainText(), c.text);
        EXPECT_EQ(goal->TextTargetCount.Get()->Runs().front().color, (engine::Color{1, 0, 0, 1}));
    }
    EXPECT_FLOAT_EQ(goal->ImageTarget.Get()->transform().localScale().x, 1.6f);
    EXPECT_FLOAT_EQ(goal->ImageTarget.Get()->GetComponent<engine::RectTransform>()->sizeDelta.y, 50);
    auto* start = row->AddComponent<CollectBlockOnlyIcon>();
    // Both widgets share one image, which still shows N1, so the N6 read below must have come from
    // the start icon.
    start->ImageTarget = goal->ImageTarget;
    start->SetData(CollectBlockType::Null, "UI/CollectIcon/N6");
    EXPECT_EQ(start->ImageTarget.Get()->sprite, "UI/CollectIcon/N6");
}

class GuideTest : public LevelPlayFixture {
protected:
    void SetUp() override {
        LevelPlayFixture::SetUp();
        engine::GameObject* obj = world->CreateObject("Guide");
        // Left inactive because switching the guide on and off is what the tests exercise: on
        // hides the number badges, off brings back badges and buttons.
        obj->SetActive(false);
        guide = obj->AddComponent<InGameUIBoosterUsingGuide>();
        for (int i = 0; i < 3; ++i) {
            engine::GameObject* b = world->CreateObject("Button" + std::to_string(i));
            b->CreateChild("Button_number");
            buttons.push_back(b->AddComponent<engine::Button>());
        }
        // The third button is a shuffle, whose badge depends on how many shuffles the player
        // holds.
        buttons[2]->gameObject().AddComponent<BoosterShuffle>();
    }
    // The child is looked up by name and used unchecked, so each button needs its "Button_number"
    // child from SetUp.
    bool Badge(int i) const { return buttons[static_cast<size_t>(i)]->transform().Find("Button_number")->gameObject().activeSelf(); }
    InGameUIBoosterUsingGuide* guide = nullptr;
    std::vector<engine::Button*> buttons;
};

// Follows one whole use of the guide: register, open, choose a button, close. Closing has to undo
// both the disabled buttons and the hidden badges, except a badge that has nothing to count.
TEST_F(GuideTest, OnlyTheChosenButtonIsUsableAndHidingRestoresEverything) {
    guide->SetIconImage(BoosterType::Hammer);  // registered nothing yet: the guide only records
    for (engine::Button* b : buttons) guide->RegistBoosterButton(b);
    PlayerDataManager::Instance()->BoosterCount[static_cast<size_t>(BoosterType::Shuffle)] = 0;
    guide->gameObject().SetActive(true);
    EXPECT_FALSE(Badge(0) || Badge(1) || Badge(2));
    guide->TurnOnOnlyOneBoosterUI(1);
    EXPECT_FALSE(buttons[0]->interactable);
    EXPECT_TRUE(buttons[1]->interactable);
    EXPECT_FALSE(buttons[2]->interactable);
    // Choosing the same button again still changes the nudge, this time by -0.001, so it must not
    // be expected to stay constant between calls.
    const float nudge = guide->textNudge;
    guide->TurnOnOnlyOneBoosterUI(1);
    EXPECT_NEAR(guide->textNudge, nudge - 0.001f, 1e-6) << "the nudges alternate";
    guide->TurnOnOnlyOneBoosterUI(7);  // no such button: nothing changes
    EXPECT_TRUE(buttons[1]->interactable);
    EXPECT_FALSE(buttons[0]->interactable);
    guide->gameObject().SetActive(false);
    for (engine::Button* b : buttons) EXPECT_TRUE(b->interactable);
    EXPECT_TRUE(Badge(0) && Badge(1));
    EXPECT_FALSE(Badge(2)) << "no shuffle held: its badge stays hidden";
    // With two shuffles held, the same open and close must bring the badge back, so the count is
    // read anew each time.
    PlayerDataManager::Instance()->BoosterCount[static_cast<size_t>(BoosterType::Shuffle)] = 2;
    guide->gameObject().SetActive(true);
    guide->gameObject().SetActive(false);
    EXPECT_TRUE(Badge(2));
}

// The sprite list is indexed by booster kind and may be shorter than the kinds. Hammer takes the
// single entry; VBomb lies past the end and NONE is no booster, and both leave the icon as it was.
TEST_F(GuideTest, TheIconTakesOnlyAKindThatHasASprite) {
    engine::GameObject* icon = world->CreateObject("Icon");
    guide->boosterIcon = engine::Ref<engine::Image>(icon->AddComponent<engine::Image>());
    guide->SpriteBoosterIcon = {"UI/Booster/Hammer"};
    guide->SetIconImage(BoosterType::Hammer);
    EXPECT_EQ(guide->boosterIcon.Get()->sprite, "UI/Booster/Hammer");
    guide->SetIconImage(BoosterType::VBomb);  // beyond the sprites
    guide->SetIconImage(BoosterType::NONE);
    EXPECT_EQ(guide->boosterIcon.Get()->sprite, "UI/Booster/Hammer");
    guide->SetIconOff();
    EXPECT_FALSE(icon->activeSelf());
}

// Uses the plain level fixture, as PanelFixture already has a camera tagged as the main one.
TEST_F(LevelPlayFixture, CameraFitFollowsHowTheDeviceIsHeld) {
    engine::GameObject* camObj = world->CreateObject("Camera");
    camObj->SetTag(engine::Camera::kMainCameraTag);
    auto* cam = camObj->AddComponent<engine::Camera>();
    world->CreateObject("Fit")->AddComponent<RotationCheckGameCamera>();
    // Upright and face up set the size to 5.7 even from 4. Landscape changes 5.7 to 3.4 but leaves
    // 4 alone, and face down or unknown change nothing.
    struct Case {
        DeviceOrientation held;
        float before, after;
    };
    using O = DeviceOrientation;
    const std::vector<Case> cases = {
        {O::Portrait, 3.4f, 5.7f},       {O::PortraitUpsideDown, 4.f, 5.7f}, {O::FaceUp, 3.4f, 5.7f},
        {O::LandscapeLeft, 5.7f, 3.4f},  {O::LandscapeRight, 5.7f, 3.4f},   {O::LandscapeLeft, 4.f, 4.f},
        {O::FaceDown, 5.7f, 5.7f},       {O::Unknown, 3.4f, 3.4f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.held));
        // Set anew per case, because the step before may have changed the size.
        cam->orthographicSize = c.before;
        RotationCheckGameCamera::deviceOrientation = c.held;
        Step();
        EXPECT_FLOAT_EQ(cam->orthographicSize, c.after);
    }
    // The orientation is static; Unknown leaves the camera size alone, so later tests are not
    // affected.
    RotationCheckGameCamera::deviceOrientation = DeviceOrientation::Unknown;
}

}  // namespace
}  // namespace playtest
