// The idle-animation kinds of board objects: which kinds animate on their
// own, how other objects start still, the idle moves of the specials and
// the chameleon's colour change.
#include "engine/Animator.h"
#include "engine/ParticleSystem.h"
#include "PieceFixture.h"
#include "pieces/AnimationController.h"
#include "pieces/AnimationObject.h"
#include "pieces/SimpleChip.h"

namespace piecetest {
namespace {

using game::AnimationController;
using Kind = game::AnimationController::IdleAnimationType;

class IdleAnimationTest : public PieceFixture {
protected:
    // An animated object with a "NoMotion" state and a particle system below it.
    game::AnimationObject* Decoration(Kind kind) {
        auto ctrl = std::make_shared<engine::AnimatorController>();
        ctrl->AddLayer("Base").AddState("Idle", 1, true);
        ctrl->AddLayer("NoMotion").AddState("Move", 1, true);
        ctrl->layers.back().AddState("NoMotion", 1, true);
        engine::GameObject* obj = world->CreateObject("Decoration");
        obj->AddComponent<engine::Animator>()->SetController(ctrl);
        auto* sparks = obj->CreateChild("Sparks")->AddComponent<engine::ParticleSystem>();
        sparks->Play();
        auto* deco = obj->AddComponent<game::AnimationObject>();
        deco->aniType = kind;
        return deco;
    }
};

TEST_F(IdleAnimationTest, SchedulerKnowsTheLoopKindsAndTheLengths) {
    AnimationController* scheduler = AnimationController::Instance();
    EXPECT_EQ(scheduler->listLoopAnimation,
              (std::vector<Kind>{Kind::ColorHVBomb, Kind::SimpleBomb, Kind::SmallCandy, Kind::Rainbow, Kind::Chameleon,
                                 Kind::BoardLine}));
    EXPECT_FALSE(scheduler->IsRegistedLoopAnimation(Kind::Crow));
    scheduler->RegistAnimation(Kind::Crow, AnimationController::QueueType::Goal, 1, 0, 5);
    scheduler->RegistAnimation(Kind::RescueFriend, AnimationController::QueueType::Goal, 2, 0, 5);
    scheduler->RegistAnimation(Kind::Pause, AnimationController::QueueType::Goal, 1, 3, -1);
    ASSERT_EQ(scheduler->animationQueueGoal.size(), 3u);
    EXPECT_FLOAT_EQ(scheduler->animationQueueGoal[0].second->time, 10.767f);
    EXPECT_FLOAT_EQ(scheduler->animationQueueGoal[1].second->time, 4.f);
    EXPECT_EQ(scheduler->animationQueueGoal[1].second->numOfAni, 2);
    EXPECT_FLOAT_EQ(scheduler->animationQueueGoal[2].second->time, 3.f);
    EXPECT_FALSE(scheduler->IsRegistedLoopAnimation(Kind::Crow));
}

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
    prop->time = 0.5f;
    rainbow->PlayIdleAnimation(Kind::Rainbow, prop);
    Step();
    EXPECT_EQ(rainbow->aniController->GetCurrentState().name, "IdleMotion");
    Step(26);
    EXPECT_EQ(rainbow->aniController->GetCurrentState().name, "Idle");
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
    for (int round = 0; round < 5; ++round) {
        auto* current = At<game::SimpleChip>(0, 0);
        const int colour = current->id;
        const int changed = gm->chameleonColorChanged;
        current->DoDynamic();
        EXPECT_EQ(gm->chameleonColorChanged, changed + 1);
        Step(29);
        EXPECT_EQ(At(0, 0), current);  // 0.6 s
        Step(2);
        auto* next = At<game::SimpleChip>(0, 0);
        ASSERT_TRUE(next && next != current);
        EXPECT_NE(next->id, colour);
        EXPECT_EQ(next->subType, game::SimpleChipSubType::Chameleon);
        EXPECT_TRUE(Parked(current));
        EXPECT_FALSE(current->ObjChameleonIdle);
        ASSERT_TRUE(Settle());
        Step(30);  // the action effect goes back after 1.0 s
        EXPECT_EQ(Pool(game::GamePools::kGameEffect).CountSpawned(), 1);  // the new chameleon's idle object
    }
}

}  // namespace
}  // namespace piecetest
