// The idle-animation kinds of board objects: which kinds animate on their
// own, how other objects start still, the goal queue and the routine that
// walks it, the rescue figures' staggered moves, the idle moves of the
// specials and the chameleon's colour change.
#include <algorithm>
#include <type_traits>
#include <utility>

#include "engine/Animator.h"
#include "engine/ParticleSystem.h"
#include "engine/Random.h"
#include "PieceFixture.h"
#include "pieces/AnimationController.h"
#include "pieces/AnimationObject.h"
#include "pieces/IdleDecorations.h"
#include "pieces/SimpleChip.h"

namespace piecetest {
namespace {

using game::AnimationController;
using Kind = game::AnimationController::IdleAnimationType;

using game::CollectBlockType;

// A rescue figure that counts how often the scheduler plays it.
struct CountingFigure : game::AnimationGingermanUnderTile {
    // Counts calls, not visible movement: a call counts even if the base class then does nothing
    // with it.
    int plays = 0;
    void PlayIdleAnimation(Kind type, std::shared_ptr<game::AnimationProperty> prop) override {
        // Counted first, then handed on. The property pointer is moved into the base call, so it
        // must not be read after that.
        ++plays;
        AnimationGingermanUnderTile::PlayIdleAnimation(type, std::move(prop));
    }
};

// Shared helpers for the tests below: figures that count their plays, a queue entry that addresses
// them, and a bare decorated object for the start rules.
class IdleAnimationTest : public PieceFixture {
protected:
    // A board with n rescue figures in its cell group.
    std::vector<CountingFigure*> Figures(int n) {
        // The figures hang below the board's cell group, so a board has to be built and settled
        // first. The checks here are EXPECT because a fatal ASSERT needs a function that returns
        // void.
        Build({"N1 N2"});
        EXPECT_TRUE(Settle());
        std::vector<CountingFigure*> figures;
        for (int i = 0; i < n; ++i)
            figures.push_back(board->slotGroup->CreateChild("Figure")->AddComponent<CountingFigure>());
        return figures;
    }
    // Sums over the figures, so one figure played twice looks the same as two played once. A test
    // that cares about distinct figures has to look at each count as well.
    static int Plays(const std::vector<CountingFigure*>& figures) {
        int n = 0;
        for (const CountingFigure* f : figures) n += f->plays;
        return n;
    }
    // Sets only the limit on how many objects play; the other properties keep their defaults. A
    // limit of -1 means no limit, as the count test below shows.
    static AnimationController::Entry FigureEntry(int numOfAniObj) {
        auto prop = std::make_shared<game::AnimationProperty>();
        prop->numOfAniObj = numOfAniObj;
        return {Kind::GingermanUnderTile, prop};
    }
    // An animated object with a "NoMotion" state and a particle system below it.
    game::AnimationObject* Decoration(Kind kind) {
        // Two layers are needed: layer 0 idles, while layer 1 begins in "Move" and also has a
        // "NoMotion" state. An object that starts still shows it by having left "Move" on layer 1.
        auto ctrl = std::make_shared<engine::AnimatorController>();
        ctrl->AddLayer("Base").AddState("Idle", 1, true);
        ctrl->AddLayer("NoMotion").AddState("Move", 1, true);
        ctrl->layers.back().AddState("NoMotion", 1, true);
        engine::GameObject* obj = world->CreateObject("Decoration");
        obj->AddComponent<engine::Animator>()->SetController(ctrl);
        auto* sparks = obj->CreateChild("Sparks")->AddComponent<engine::ParticleSystem>();
        // Playing before the animated object is added, so that a stopped system afterwards can
        // only be the work of that object's start.
        sparks->Play();
        auto* deco = obj->AddComponent<game::AnimationObject>();
        // The kind must be in place before the caller's first step, because the start step decides
        // by it whether the object stays still.
        deco->aniType = kind;
        return deco;
    }
};

// Covers the fixed list of loop kinds and the lengths that goal entries receive when they are
// registered.
TEST_F(IdleAnimationTest, SchedulerKnowsTheLoopKindsAndTheLengths) {
    AnimationController* scheduler = AnimationController::Instance();
    // Comparing whole vectors also fixes the order of the kinds, so inserting one in the middle
    // fails here even if no kind is lost.
    EXPECT_EQ(scheduler->listLoopAnimation,
              (std::vector<Kind>{Kind::ColorHVBomb, Kind::SimpleBomb, Kind::SmallCandy, Kind::Rainbow, Kind::Chameleon,
                                 Kind::BoardLine}));
    EXPECT_FALSE(scheduler->IsRegistedLoopAnimation(Kind::Crow));
    // With a time of 0 the entry gets the length that belongs to its kind, here 10.767 s for one
    // crow animation. The pause below passes 3 and keeps it.
    scheduler->RegistAnimation(Kind::Crow, AnimationController::QueueType::Goal, 1, 0, 5);
    scheduler->RegistAnimation(Kind::RescueFriend, AnimationController::QueueType::Goal, 2, 0, 5);
    scheduler->RegistAnimation(Kind::Pause, AnimationController::QueueType::Goal, 1, 3, -1);
    ASSERT_EQ(scheduler->animationQueueGoal.size(), 3u);
    EXPECT_FLOAT_EQ(scheduler->animationQueueGoal[0].second->time, 10.767f);
    EXPECT_FLOAT_EQ(scheduler->animationQueueGoal[1].second->time, 4.f);
    EXPECT_EQ(scheduler->animationQueueGoal[1].second->numOfAni, 2);
    EXPECT_FLOAT_EQ(scheduler->animationQueueGoal[2].second->time, 3.f);
    // Queueing a kind for a goal does not turn it into a loop kind: the answer is the same as
    // before the registration.
    EXPECT_FALSE(scheduler->IsRegistedLoopAnimation(Kind::Crow));
}

// Each goal adds its obstacle's entry, if it has one, followed by two rests. Two obstacle goals
// therefore give 2 x (1 + 2) = 6 entries, and a plain colour gives only its 2 rests.
TEST_F(IdleAnimationTest, GoalQueueHoldsAnEntryPerGoalObstacleAndTwoRestsPerGoal) {
    struct Expect {
        Kind kind;
        float time;
        int numOfAni;
        int numOfAniObj;
    };
    // The pause that follows each goal: 3 s long, counted as one animation, with -1 for the number
    // of objects.
    const Expect rest{Kind::Pause, 3.f, 1, -1};
    struct Case {
        const char* name;
        std::vector<CollectBlockType> goals;
        std::vector<Expect> queue;
    } cases[] = {
        {"crows and friends",
         {CollectBlockType::Crow, CollectBlockType::RescueFriend},
         {{Kind::Crow, 10.767f, 1, 5}, rest, rest, {Kind::RescueFriend, 4.f, 2, 5}, rest, rest}},
        {"a plain colour only rests", {CollectBlockType::NormalRed}, {rest, rest}},
        {"rescue figures", {CollectBlockType::RescueGingerMan}, {{Kind::GingermanUnderTile, 4.f, 2, 5}, rest, rest}},
        {"jails", {CollectBlockType::ChocolateJail}, {{Kind::ChocolateJail, 3.f, 2, 5}, rest, rest}},
        {"magical crows", {CollectBlockType::MagicalCrow}, {{Kind::MagicalCrow, 11.15f, 1, 5}, rest, rest}},
    };
    AnimationController* idle = AnimationController::Instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Has to come before the registration, since it starts the goal queue afresh. Without it
        // the second case would find the 6 entries of the first in front of its own 2.
        idle->ProcessAnimation();
        idle->RegistGoalAnimation(c.goals);
        // Fatal on a mismatch, because the loop below indexes both lists with the same i.
        ASSERT_EQ(idle->animationQueueGoal.size(), c.queue.size());
        for (size_t i = 0; i < c.queue.size(); ++i) {
            const auto& [kind, prop] = idle->animationQueueGoal[i];
            EXPECT_EQ(kind, c.queue[i].kind) << i;
            EXPECT_FLOAT_EQ(prop->time, c.queue[i].time) << i;
            EXPECT_EQ(prop->numOfAni, c.queue[i].numOfAni) << i;
            EXPECT_EQ(prop->numOfAniObj, c.queue[i].numOfAniObj) << i;
            EXPECT_FALSE(prop->isLoop);
        }
    }
    // The loop queue still has one entry per loop kind after five restarts, so restarting does not
    // pile up copies there either.
    EXPECT_TRUE(idle->animationQueueLoop.size() == idle->listLoopAnimation.size());
}

// Tries the limit from each side: fewer objects than the limit (3 of 5), more (5 of 7 play), no
// limit (-1, so 7 play) and a limit of zero (none play).
TEST_F(IdleAnimationTest, AnEntryPlaysAtMostItsCountOfDistinctObjects) {
    struct Case {
        int objects;
        int numOfAniObj;
        int played;
    } cases[] = {{3, 5, 3}, {7, 5, 5}, {7, -1, 7}, {4, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.objects) + " objects, " + std::to_string(c.numOfAniObj));
        auto figures = Figures(c.objects);
        // A copy by value, taken before the scheduler picks its objects, so it keeps the global
        // generator's state from that moment.
        const engine::Random before = engine::Random::Global();
        AnimationController::Instance()->PlayAnimation(FigureEntry(c.numOfAniObj));
        EXPECT_EQ(Plays(figures), c.played);
        // The sum alone would accept one figure played five times; this makes sure that the picked
        // objects are distinct.
        EXPECT_TRUE(std::all_of(figures.begin(), figures.end(), [](auto* f) { return f->plays <= 1; }));
        // Which objects play only shows: the game's own sequence stays put.
        engine::Random after = engine::Random::Global();
        // Both sides draw from copies, so the comparison itself leaves the global generator alone.
        // Equal next numbers mean that the picking took nothing from the sequence.
        EXPECT_EQ(after.NextU64(), engine::Random(before).NextU64());
        // The next round adds new figures. Old ones left on the board could be picked in their
        // place and use up part of the limit, which would lower the new figures' count.
        for (auto* f : figures) world->Destroy(&f->gameObject());
        Step();
    }
}

// Four calls that must each do nothing for a reason of their own: a decided result, an entry
// without properties, a pause, and no board.
TEST_F(IdleAnimationTest, NothingPlaysOnceTheResultIsDecidedOrWithoutABoard) {
    auto figures = Figures(2);
    AnimationController* idle = AnimationController::Instance();
    gm->isGameResult = true;
    idle->PlayAnimation(FigureEntry(5));
    // Cleared at once, so that the calls that follow are stopped by their own reason and not by
    // the decided result.
    gm->isGameResult = false;
    idle->PlayAnimation({Kind::GingermanUnderTile, nullptr});
    idle->PlayAnimation({Kind::Pause, FigureEntry(5).second});
    // The board pointer is static, so it is kept here and put back for the last call, which needs
    // the board.
    const engine::Ref<BoardManager> kept = BoardManager::main;
    BoardManager::main = {};
    idle->PlayAnimation(FigureEntry(5));
    BoardManager::main = kept;
    EXPECT_EQ(Plays(figures), 0);
    // The counter-check: the same kind of entry now plays both figures, so the zero above came
    // from the conditions and not from figures that cannot be reached.
    idle->PlayAnimation(FigureEntry(5));
    EXPECT_EQ(Plays(figures), 2);
}

// A second level start replaces the first level's queue and routine: one
// pass plays each figure once, and the next pass starts after 10.1 s.
TEST_F(IdleAnimationTest, EachLevelStartLeavesOneRoutineWalkingOneQueue) {
    // Three figures stay below the entry's limit of 5, so each pass adds exactly 3 to the sum.
    auto figures = Figures(3);
    AnimationController* idle = AnimationController::Instance();
    for (int start = 0; start < 2; ++start) {
        idle->ProcessAnimation();
        idle->RegistGoalAnimation({CollectBlockType::RescueGingerMan});
    }
    // One goal gives one entry and two rests. A queue that survived the first start would hold 6
    // here.
    ASSERT_EQ(idle->animationQueueGoal.size(), 3u);
    // At about 0.02 s a frame, 45 frames are 0.9 s, just short of the rest, and the next 10 bring
    // it to 1.1 s. A second routine would show there as 6 plays instead of 3.
    Step(45);  // the board must rest 1 s first
    EXPECT_EQ(Plays(figures), 0);
    Step(10);
    EXPECT_EQ(Plays(figures), 3);
    // This ends at 550 frames, or 11.0 s, just before the second pass is due at 1.0 + 10.1 = 11.1
    // s. The 15 frames after it reach 11.3 s.
    Step(495);  // 4 s of figures, two rests of 3 s, 0.1 s between passes
    EXPECT_EQ(Plays(figures), 3);
    Step(15);
    EXPECT_EQ(Plays(figures), 6);
    // Still running after the second pass has begun: the routine walks the queue again and again
    // and does not end with its last entry.
    EXPECT_TRUE(idle->IsProcessingGoalAnimation());
}

// Figures that share one property take their turns through its counter, each starting later than
// the one before.
TEST_F(IdleAnimationTest, RescueFiguresOfOneEntryStaggerAndATurnedOneStaysStill) {
    auto ctrl = std::make_shared<engine::AnimatorController>();
    ctrl->AddTrigger(std::string(AnimationController::IdleAnimationName));
    auto& base = ctrl->AddLayer("Base");
    base.AddState("Idle", 1, true);
    base.AddState("Wiggle", 1, true);
    base.AddState(game::AnimationGingermanUnderTile::kTurnedState, 1, true);
    // Both the idle and the turned state lead to "Wiggle" on the same trigger. A turned figure
    // that stays put therefore never received the trigger; it was not merely lacking a way out.
    base.AddTransition("Idle", "Wiggle").Trigger(std::string(AnimationController::IdleAnimationName));
    base.AddTransition(game::AnimationGingermanUnderTile::kTurnedState, "Wiggle")
        .Trigger(std::string(AnimationController::IdleAnimationName));
    Build({"N1"});
    ASSERT_TRUE(Settle());
    std::vector<game::AnimationGingermanUnderTile*> figures;
    for (int i = 0; i < 3; ++i) {
        engine::GameObject* obj = board->slotGroup->CreateChild("Figure");
        obj->AddComponent<engine::Animator>()->SetController(ctrl);
        figures.push_back(obj->AddComponent<game::AnimationGingermanUnderTile>());
    }
    // One frame for the components to start before their animators are used through the figures.
    Step();
    figures[2]->animator->Play(game::AnimationGingermanUnderTile::kTurnedState, 0);
    auto prop = std::make_shared<game::AnimationProperty>();
    prop->numOfAniObj = 5;
    // The same property object goes to each figure; with separate ones the counter would begin
    // anew and they would move together.
    for (auto* f : figures) f->PlayIdleAnimation(Kind::GingermanUnderTile, prop);
    // The turned figure takes a number too, so the count is 3 although only two will move.
    EXPECT_EQ(prop->aniCount, 3);
    // 7 frames are about 0.14 s, between the first two triggers. After 15 more, at about 0.44 s,
    // the second has fired and the turned figure has had time to react as well.
    Step(7);  // the first trigger after 0.1 s, the second after 0.2 s
    EXPECT_EQ(figures[0]->animator->GetCurrentState(0).name, "Wiggle");
    EXPECT_EQ(figures[1]->animator->GetCurrentState(0).name, "Idle");
    Step(15);
    EXPECT_EQ(figures[1]->animator->GetCurrentState(0).name, "Wiggle");
    EXPECT_EQ(figures[2]->animator->GetCurrentState(0).name, game::AnimationGingermanUnderTile::kTurnedState);
}

// Only the board line is a loop kind: its sparks keep running, while the
// milk's and the rail portal's wait until they are played.
TEST_F(IdleAnimationTest, DecorationsNameTheirKindAndPlayTheirParticles) {
    // The argument is a null pointer that only carries the type to add; it is never dereferenced.
    // The particles exist and play before the component arrives, so its start finds them running.
    auto decorated = [this](auto* tag) {
        using T = std::remove_pointer_t<decltype(tag)>;
        engine::GameObject* obj = world->CreateObject("Decoration");
        auto* sparks = obj->CreateChild("Sparks")->AddComponent<engine::ParticleSystem>();
        sparks->Play();
        return std::pair{obj->AddComponent<T>(), sparks};
    };
    auto [line, lineSparks] = decorated(static_cast<game::AnimationBoardLine*>(nullptr));
    auto [portal, portalSparks] = decorated(static_cast<game::AnimationRailPortal*>(nullptr));
    auto [milk, milkSparks] = decorated(static_cast<game::AnimationMilk*>(nullptr));
    // The milk is told which object carries its particles, and this has to happen before the first
    // step, in which they are stopped.
    milk->milk = &milkSparks->gameObject();
    // The kinds are checked before any step: they are set by adding the component and do not wait
    // for its start.
    EXPECT_EQ(line->aniType, Kind::BoardLine);
    EXPECT_EQ(portal->aniType, Kind::RailPortal);
    EXPECT_EQ(milk->aniType, Kind::MIlk);
    Step();
    EXPECT_TRUE(lineSparks->isPlaying());
    EXPECT_FALSE(portalSparks->isPlaying());
    EXPECT_FALSE(milkSparks->isPlaying());
    EXPECT_FALSE(milkSparks->playOnAwake);
    // Both accept a null property here, so playing their particles needs no timing or count.
    portal->PlayIdleAnimation(Kind::RailPortal, nullptr);
    milk->PlayIdleAnimation(Kind::MIlk, nullptr);
    EXPECT_TRUE(portalSparks->isPlaying());
    EXPECT_TRUE(milkSparks->isPlaying());
}

// The same object is built twice and differs only in its kind: the crow is not a loop kind, the
// simple bomb is. Layer 1 and the particles show the difference after one step.
TEST_F(IdleAnimationTest, ObjectsOfOtherKindsStartStill) {
    game::AnimationObject* crow = Decoration(Kind::Crow);
    game::AnimationObject* bomb = Decoration(Kind::SimpleBomb);
    Step();
    EXPECT_EQ(crow->animator->GetCurrentState(1).name, "NoMotion");
    auto* crowSparks = crow->gameObject().GetComponentInChildren<engine::ParticleSystem>();
    EXPECT_FALSE(crowSparks->isPlaying());
    EXPECT_FALSE(crowSparks->playOnAwake);
    EXPECT_EQ(bomb->animator->GetCurrentState(1).name, "Move");
    EXPECT_TRUE(bomb->gameObject().GetComponentInChildren<engine::ParticleSystem>()->isPlaying());
}

TEST_F(IdleAnimationTest, RainbowIdleMoveStopsAfterItsTimeUnlessLooping) {
    Build({"N0W"});
    ASSERT_TRUE(Settle());
    Chip* rainbow = At(0, 0);
    Step(20);
    auto prop = std::make_shared<game::AnimationProperty>();
    // The move lasts 0.5 s. One frame shows it running, and 26 more bring it to about 0.54 s, just
    // past its end.
    prop->time = 0.5f;
    rainbow->PlayIdleAnimation(Kind::Rainbow, prop);
    Step();
    EXPECT_EQ(rainbow->aniController->GetCurrentState().name, "IdleMotion");
    Step(26);
    EXPECT_EQ(rainbow->aniController->GetCurrentState().name, "Idle");
    // The time stays at 0.5 s, but 40 frames, about 0.8 s, no longer end the move: looping
    // overrules the time.
    prop->isLoop = true;
    rainbow->PlayIdleAnimation(Kind::Rainbow, prop);
    Step(40);
    EXPECT_EQ(rainbow->aniController->GetCurrentState().name, "IdleMotion");
}

TEST_F(IdleAnimationTest, ChameleonTurnsIntoAChameleonOfAnotherColour) {
    Build({"N1"});
    ASSERT_TRUE(Settle());
    auto* chameleon = dynamic_cast<game::SimpleChip*>(board->AddPowerup(0, 0, game::Powerup::Chameleon, 2));
    ASSERT_TRUE(chameleon);
    EXPECT_EQ(chameleon->subType, game::SimpleChipSubType::Chameleon);
    EXPECT_EQ(chameleon->aniType, Kind::Chameleon);
    engine::GameObject* idle = chameleon->ObjChameleonIdle.Get();
    ASSERT_TRUE(idle);
    EXPECT_EQ(idle->transform().parent(), &chameleon->transform());
    ASSERT_TRUE(Settle());
    // Each round starts from the chameleon the last one left behind, so the replacement must
    // itself be able to change. Repeating also gives an unchanged colour more chances to show up.
    for (int round = 0; round < 5; ++round) {
        auto* current = At<game::SimpleChip>(0, 0);
        const int colour = current->id;
        const int changed = gm->chameleonColorChanged;
        current->DoDynamic();
        // The counter rises with the call itself, well before the new piece stands in the cell.
        EXPECT_EQ(gm->chameleonColorChanged, changed + 1);
        // 29 frames are about 0.58 s, so the old piece is still there; two more pass 0.6 s and the
        // swap is done.
        Step(29);
        EXPECT_EQ(At(0, 0), current);  // 0.6 s
        Step(2);
        auto* next = At<game::SimpleChip>(0, 0);
        ASSERT_TRUE(next && next != current);
        EXPECT_NE(next->id, colour);
        EXPECT_EQ(next->subType, game::SimpleChipSubType::Chameleon);
        // The old piece is inactive in its pool, not destroyed, so its pointer can still be read
        // here. It must also have let go of its idle object, or the pool count below would be 2.
        EXPECT_TRUE(Parked(current));
        EXPECT_FALSE(current->ObjChameleonIdle);
        ASSERT_TRUE(Settle());
        Step(30);  // the action effect goes back after 1.0 s
        EXPECT_EQ(Pool(game::GamePools::kGameEffect).CountSpawned(), 1);  // the new chameleon's idle object
    }
}

}  // namespace
}  // namespace piecetest
