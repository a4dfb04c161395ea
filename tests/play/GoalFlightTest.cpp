// The flight of destroyed goal objects to their icon: the stagger of throws
// started in one frame, the lead by which an object is counted before it
// lands, the scale pulse, and an object whose goal is already complete.
#include "LevelPlayFixture.h"
#include "engine/SpriteRenderer.h"
#include "play/CPanelGameUI.h"

namespace playtest {
namespace {

constexpr int kCrow = static_cast<int>(CollectBlockType::Crow);
// Eight cells below the icon: a flight of exactly one second.
const engine::Vector3 kIcon{0, 300, 0};
const engine::Vector3 kEightCellsBelow{0, 300 - 8 * 68, 0};

class GoalFlightTest : public LevelPlayFixture {
protected:
    void SetUp() override {
        LevelPlayFixture::SetUp();
        panel = world->CreateObject("Panel")->AddComponent<CPanelGameUI>();
        panel->SetCollectObjectGameCameraPosition(CollectBlockType::Crow, kIcon);
    }
    engine::GameObject* Thrown(const char* name) {
        engine::GameObject* obj = world->CreateObject(name);
        obj->AddComponent<engine::SpriteRenderer>()->color = engine::Color{1, 0, 0, 1};
        obj->transform().SetPosition(kEightCellsBelow);
        return obj;
    }
    // Seconds until the crow counter falls to `left`.
    float SecondsUntilCrowsLeft(int left) {
        const double start = world->time().time;
        EXPECT_TRUE(StepUntil([this, left] { return gm->countOfEachTargetCount[kCrow] <= left; }, 200));
        return static_cast<float>(world->time().time - start);
    }
    CPanelGameUI* panel = nullptr;
};

TEST_F(GoalFlightTest, ThrowsOfOneFrameAreStaggeredAndCountedBeforeTheyLand) {
    ASSERT_FLOAT_EQ(GameMain::CalculateThrowingTime(kEightCellsBelow, kIcon), 1.0f);
    gm->countOfEachTargetCount[kCrow] = 4;
    for (const char* name : {"a", "b", "c"}) gm->ThrowCollectItem(Thrown(name), CollectBlockType::Crow, 0, nullptr);
    Step();
    gm->ThrowCollectItem(Thrown("d"), CollectBlockType::Crow, 0, nullptr);  // the next frame starts at 0 again
    EXPECT_EQ(gm->throwingCollectItemCount, 4);
    // Portrait lead 0.3 s: counted at 0.7 s (a and d), 0.9 s (b), 1.1 s (c).
    EXPECT_NEAR(SecondsUntilCrowsLeft(2), 0.7f, 0.041f);
    EXPECT_NEAR(SecondsUntilCrowsLeft(1), 0.2f, 0.041f);
    EXPECT_NEAR(SecondsUntilCrowsLeft(0), 0.2f, 0.041f);
    Step();
    EXPECT_EQ(gm->throwingCollectItemCount, 0);
    EXPECT_EQ(gm->Score(), 4 * 4000);
    EXPECT_EQ(world->FindObject("c", true), nullptr) << "without a pool the object is destroyed";
}

TEST_F(GoalFlightTest, LandscapeLeadsByLessAndTheObjectPulsesWhiteOnItsWay) {
    panel->IsOrientationPortrait = false;
    gm->countOfEachTargetCount[kCrow] = 1;
    engine::GameObject* crow = Thrown("crow");
    gm->ThrowCollectItem(crow, CollectBlockType::Crow, 0, nullptr);
    EXPECT_EQ(crow->GetComponent<engine::SpriteRenderer>()->color, engine::Color::White());
    Step(25);  // half the flight: the peak of the pulse
    EXPECT_NEAR(crow->transform().localScale().x, 1.18f, 0.01f);
    EXPECT_GT(crow->transform().position().y, kEightCellsBelow.y) << "moving to the icon";
    EXPECT_NEAR(SecondsUntilCrowsLeft(0), 0.8f - 0.5f, 0.041f);
}

TEST_F(GoalFlightTest, AnObjectOfACompletedGoalStaysPutForItsFlightAndGoesUncounted) {
    engine::GameObject* crow = Thrown("crow");
    gm->ThrowCollectItem(crow, CollectBlockType::Crow, 0, nullptr);
    Step(45);
    EXPECT_EQ(crow->transform().position(), kEightCellsBelow);
    EXPECT_EQ(crow->transform().localScale().x, 1.0f);
    EXPECT_EQ(gm->throwingCollectItemCount, 1) << "removed only after the whole flight time";
    Step(10);
    EXPECT_EQ(gm->throwingCollectItemCount, 0);
    EXPECT_EQ(gm->throwingIntervalCount, 0);
    EXPECT_EQ(gm->Score(), 0);
}

}  // namespace
}  // namespace playtest
