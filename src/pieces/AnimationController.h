#pragma once
// The scheduler of the board's idle animations: the idle kinds, their
// lengths, the kinds that animate on their own in a loop, and the goal
// queue that one routine walks for the whole level, waking the goal
// obstacles one kind after another while the board rests.
#include <deque>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/Routine.h"
#include "foundation/Singletons.h"
#include "level/CollectBlockType.h"
#include "pieces/AnimationProperty.h"

namespace game {

class AnimationController : public MonoSingleton<AnimationController> {
public:
    enum class IdleAnimationType : int {
        None = 0,
        Pause = 1,
        Crow = 2,
        MagicalCrow = 3,
        ChocolateJail = 4,
        PastryBag = 5,
        RescueFriend = 6,
        Chameleon = 7,
        ColorHVBomb = 8,
        SimpleBomb = 9,
        Rainbow = 10,
        SmallCandy = 11,
        GingermanUnderTile = 12,
        MIlk = 13,
        MarzipathExit = 14,
        BringdownEntryExit = 15,
        RailPortal = 16,
        BoardLine = 17,
        Hint = 18,
    };
    enum class QueueType : int { Loop = 0, Goal = 1 };
    using Entry = std::pair<IdleAnimationType, std::shared_ptr<AnimationProperty>>;

    static constexpr std::string_view IdleAnimationName = "SetIdle";
    static constexpr std::string_view IdleStopAnimationName = "StopIdle";
    static constexpr std::string_view NoAnimationName = "NoMotion";
    static constexpr float AnimationTerm = 0.1f;
    static constexpr float hintTime = 2.4f;
    static constexpr float waitingNextAnimationTime = 3.f;

    std::deque<Entry> animationQueueGoal;
    std::deque<Entry> animationQueueLoop;
    std::unordered_map<IdleAnimationType, float> dicAnimationTimeOfType;
    std::vector<IdleAnimationType> listLoopAnimation;

    void RegistAnimation(IdleAnimationType aniType, QueueType queuetype, int count, float pauseTIme,
                         int numOfAniObj);
    bool IsRegistedLoopAnimation(IdleAnimationType type) const;
    std::deque<Entry>& GetQueueByOrder(QueueType queuetype) {
        return queuetype == QueueType::Goal ? animationQueueGoal : animationQueueLoop;
    }

    // Queues the idle entries of the goal kinds the in-level panel shows.
    void RegistGoalAnimation();
    // The same for a given list of goal kinds, in order: each goal kind with
    // goal obstacles adds its entry, and every kind two rests.
    void RegistGoalAnimation(const std::vector<CollectBlockType>& goals);
    // The level starts: the goal queue of the level before is forgotten and
    // the one routine that walks the queue starts again.
    void ProcessAnimation();
    // Plays one queue entry on the board's objects of its kind.
    void PlayAnimation(const Entry& entry);
    bool IsProcessingGoalAnimation() const;

protected:
    // The loop kinds are registered at creation rather than at the start
    // step, so that pieces made in the same frame as the scheduler already
    // find them.
    void OnCreate() override;
    bool WantsUpdate() const override { return false; }

private:
    static constexpr float kQuietSeconds = 1.f;
    static constexpr float kPassGap = 0.1f;
    engine::Routine ProcessAnimationByQueueOrder();
    engine::RoutineHandle goalRoutine_;
};

}  // namespace game
