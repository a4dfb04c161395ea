// Bought and rewarded items flying to the panel: when they are granted,
// which grants resume play, boosters with their earned-by, a flight whose
// effect cannot spawn, and grants that outlive the panel.
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "PanelFixture.h"
#include "data/PlayerDataManager.h"
#include "data/ProgressEvents.h"
#include "foundation/SpawnStringEffect.h"

namespace playtest {
namespace {

using Fx = SpawnStringEffectType;

class PanelFlightsTest : public PanelFixture {
protected:
    void SetUp() override {
        PanelFixture::SetUp();
        // Asking for the instance before the step lets its progress load in that step, so
        // BoosterCount can be read and compared from the first line of a test.
        PlayerDataManager::Instance();
        Step();  // the player's progress is loaded
    }
    int Boosters(BoosterType kind) const {
        return PlayerDataManager::Instance()->BoosterCount[static_cast<size_t>(kind)];
    }
    // The first spawned effect object of a kind, if any is out.
    engine::GameObject* Spawned(Fx kind) const {
        // The effect table maps the kind to an object name and the world is searched by it. A kind
        // missing from the table gives null, like a kind with nothing out, so callers check the
        // pointer first.
        const std::string* name = SpawnStringEffect::dicSpawnStringType().Find(kind);
        return name ? world->FindObject(*name, false) : nullptr;
    }
};

// Checks both sides of the landing: the counter goes up at the throw, the moves arrive only when
// the flight ends, and the counter drops with them.
TEST_F(PanelFlightsTest, MovesAreGrantedWhenTheFlightLandsAfterTwoSeconds) {
    gm->SetMoveCount(1);
    gm->isPlaying = false;
    panel->ThrowPurchasedItemEffect(Fx::SuccessBuyMove, 4);
    EXPECT_EQ(gm->throwingMoveEffectCount, 1);
    EXPECT_FALSE(gm->CanIWait()) << "the flight holds the board";
    // 98 frames are 1.96 s, just short of landing; the three frames after it reach 2.02 s, which
    // allows for a frame of rounding.
    Step(Frames(1.96f));
    EXPECT_EQ(gm->MoveCount(), 1);
    Step(3);
    EXPECT_EQ(gm->MoveCount(), 5);
    EXPECT_EQ(gm->throwingMoveEffectCount, 0);
    EXPECT_FALSE(gm->isPlaying) << "a 4-move reward touches no play flag";
}

// Play resumes for 5 or 3 moves when a continue is pending. The pending 4-move case is granted as
// well but leaves isPlaying and waitContinue alone, and without a pending continue even 5 moves
// only raise the count.
TEST_F(PanelFlightsTest, FiveOrThreeMovesResumePlayOnlyWithAPendingContinue) {
    struct Case {
        int moves;
        bool pending;
        bool resumed;
    };
    for (const Case& c : {Case{5, true, true}, Case{3, true, true}, Case{4, true, false}, Case{5, false, false},
                          Case{3, false, false}}) {
        SCOPED_TRACE(std::to_string(c.moves) + (c.pending ? " pending" : ""));
        gm->SetMoveCount(0);
        // Both flags follow pending, and the fail reason is cleared, so here waitContinue is what
        // tells a waiting continue from none.
        gm->waitContinue = c.pending;
        gm->isPlaying = false;
        gm->isGameResult = c.pending;
        gm->failReason = GameFailResultReason::None;  // the loss flow marks the continue as waiting
        panel->ThrowPurchasedItemEffect(Fx::SuccessBuyMove, c.moves);
        Step(Frames(2.f) + 1);
        EXPECT_EQ(gm->MoveCount(), c.moves);
        EXPECT_EQ(gm->isPlaying, c.resumed);
        EXPECT_EQ(gm->waitContinue, c.pending && !c.resumed);
    }
    // A loss whose popup is up counts as waiting on its choice too.
    gm->isPlaying = false;
    // The last case left waitContinue false, so this resume can come only from the game result
    // together with its fail reason.
    gm->isGameResult = true;
    gm->failReason = GameFailResultReason::MissionFailed;
    panel->ThrowPurchasedItemEffect(Fx::SuccessBuyMove, 5);
    Step(Frames(2.f) + 1);
    EXPECT_TRUE(gm->isPlaying);
    EXPECT_FALSE(gm->isGameResult);
}

TEST_F(PanelFlightsTest, BoosterFlightsAddToTheirBoosterWithTheirEarnedBy) {
    std::vector<std::tuple<BoosterType, ItemEarnedBy, int>> earned;
    // The lambda holds a reference to the local vector while the event itself is static, so the
    // listener has to be removed before the test returns.
    const int listener = ProgressEvents::boostersEarned.Add(
        [&](BoosterType kind, ItemEarnedBy by, int count, int) { earned.emplace_back(kind, by, count); });
    const std::vector<std::pair<Fx, BoosterType>> cases = {{Fx::SuccessBuyMagicHammer, BoosterType::Hammer},
                                                           {Fx::SuccessBuyCandyPack, BoosterType::CandyPack},
                                                           {Fx::SuccessBuyBoosterHBomb, BoosterType::HBomb},
                                                           {Fx::SuccessBuyBoosterVBomb, BoosterType::VBomb}};
    for (auto [fx, kind] : cases) {
        SCOPED_TRACE(static_cast<int>(kind));
        // Cleared per case, so the comparison below also proves that one flight raises exactly one
        // event.
        earned.clear();
        const int before = Boosters(kind);
        panel->ThrowPurchasedBoosterItemEffect(fx, kind, 2, ItemEarnedBy::Purchased_with_Coins);
        // 95 frames, 1.9 s, are too early for the grant; ten more bring the flight to 2.1 s, past
        // its landing.
        Step(Frames(1.9f));
        EXPECT_EQ(Boosters(kind), before);
        Step(Frames(0.2f));
        EXPECT_EQ(Boosters(kind), before + 2);
        EXPECT_EQ(earned, (std::vector<std::tuple<BoosterType, ItemEarnedBy, int>>{
                              {kind, ItemEarnedBy::Purchased_with_Coins, 2}}));
    }
    const int moves = gm->MoveCount();
    panel->ThrowPurchasedItemEffect(Fx::SuccessBuyLife, 1);  // only refreshes the counts
    Step(Frames(2.1f));
    EXPECT_EQ(gm->MoveCount(), moves);
    EXPECT_EQ(gm->throwingMoveEffectCount, 0);
    ProgressEvents::boostersEarned.Remove(listener);
}

// The reward must not depend on the visual: with the template gone nothing can spawn, yet the
// flight is still counted, timed and paid out.
TEST_F(PanelFlightsTest, AFlightWithoutItsEffectStillGrantsAndLowersTheCounter) {
    // The name is copied first because it is needed again at the end, to put a template back for
    // later tests.
    const std::string name = *SpawnStringEffect::dicSpawnStringType().Find(Fx::SuccessBuyMove);
    engine::Templates::Unregister(name);
    gm->SetMoveCount(0);
    panel->ThrowPurchasedItemEffect(Fx::SuccessBuyMove, 2);
    EXPECT_EQ(gm->throwingMoveEffectCount, 1);
    Step(Frames(2.f) + 1);
    EXPECT_EQ(gm->MoveCount(), 2);
    EXPECT_EQ(gm->throwingMoveEffectCount, 0);
    engine::Templates::Register(name, [](engine::GameObject&) {});
}

// Destroying the panel must pay out what is still in the air, because a purchase would otherwise
// be lost when the player leaves the level.
TEST_F(PanelFlightsTest, APaidGrantOutlivesThePanel) {
    const int hammers = Boosters(BoosterType::Hammer);
    panel->ThrowPurchasedBoosterItemEffect(Fx::SuccessBuyMagicHammer, BoosterType::Hammer, 3,
                                           ItemEarnedBy::Purchased_with_Coins);
    gm->SetMoveCount(0);
    panel->ThrowPurchasedItemEffect(Fx::SuccessBuyMove, 4);
    // Halfway through a two-second flight, so neither the booster nor the moves have been granted
    // and both flights count.
    Step(Frames(1.f));
    EXPECT_EQ(gm->throwingMoveEffectCount, 2);
    world->Destroy(&panel->gameObject());  // the level is left mid-flight
    // One step is enough: the grants come with the panel's destruction, not with the landing time
    // a second later.
    Step();
    EXPECT_EQ(Boosters(BoosterType::Hammer), hammers + 3);
    EXPECT_EQ(gm->MoveCount(), 4);
    EXPECT_EQ(gm->throwingMoveEffectCount, 0);
    // Runs past the moment the flights would have landed, to show that the early grant is not
    // repeated.
    Step(Frames(2.f));
    EXPECT_EQ(Boosters(BoosterType::Hammer), hammers + 3) << "granted once";
}

// Covers three start points: the given cell for a digging flight, the origin for an ordinary
// flight on a digging level, and the main camera's place on other levels.
TEST_F(PanelFlightsTest, OnADigLevelTheDigFlightStartsAtItsCellAndTheOthersAtTheOrigin) {
    level->target = GoalTarget::Digging;
    // Away from the origin, so the camera start and the origin start cannot be confused. Only x
    // and y are taken from it: {50, 60, -10} becomes {50, 60, 0}.
    mainCam->transform().SetPosition({50, 60, -10});
    panel->ThrowPurchasedItemEffectForDigging(Fx::SuccessBuyMove, 5, {120, -80, 0});
    engine::GameObject* gift = Spawned(Fx::SuccessBuyMove);
    ASSERT_TRUE(gift);
    EXPECT_EQ(gift->transform().position(), (engine::Vector3{120, -80, 0}));
    // 2.1 s lets this flight land, so the next lookup by name finds the new effect and not this
    // one.
    Step(Frames(2.1f));
    panel->ThrowPurchasedItemEffect(Fx::SuccessBuyMove, 3);
    gift = Spawned(Fx::SuccessBuyMove);
    ASSERT_TRUE(gift);
    EXPECT_EQ(gift->transform().position(), engine::Vector3{});
    level->target = GoalTarget::Score;
    Step(Frames(2.1f));
    panel->ThrowPurchasedItemEffect(Fx::SuccessBuyMove, 3);
    EXPECT_EQ(Spawned(Fx::SuccessBuyMove)->transform().position(), (engine::Vector3{50, 60, 0}))
        << "elsewhere from the main camera";
    Step(Frames(2.1f));
    EXPECT_EQ(gm->throwingMoveEffectCount, 0);
}

}  // namespace
}  // namespace playtest
