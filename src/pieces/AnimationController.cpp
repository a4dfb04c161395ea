/*
 * Turns idle kinds into timed queue entries and wakes goal obstacles from one coroutine.
 * Registration fixes an entry's wait in a shared property; the coroutine then takes goal entries
 * in order, plays each on matching objects under the board's slot group and sleeps for that wait.
 * Loop kinds are registered at creation and answered by lookup, while the coroutine walks the goal
 * queue alone. ProcessAnimation empties the goal queue, so goals have to be registered after it;
 * entries added while the coroutine runs are still picked up.
 */
#include "pieces/AnimationController.h"

#include <algorithm>

#include "board/BoardManager.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "foundation/Utils.h"
#include "pieces/ChocolateJail.h"
#include "pieces/Crow.h"
#include "pieces/IdleDecorations.h"
#include "pieces/MagicalCrow.h"
#include "pieces/RescueFriend.h"
#include "play/CPanelGameUI.h"
#include "play/GameMain.h"

namespace game {

void AnimationController::OnCreate() {
    MonoSingleton<AnimationController>::OnCreate();
    // Has to be filled before the registrations below, because RegistAnimation reads the length at
    // the moment of the call and stores the product in the entry.
    dicAnimationTimeOfType = {
        {IdleAnimationType::Pause, 0.f},          {IdleAnimationType::Crow, 10.767f},
        {IdleAnimationType::MagicalCrow, 11.15f}, {IdleAnimationType::ChocolateJail, 1.5f},
        {IdleAnimationType::PastryBag, 1.f},      {IdleAnimationType::RescueFriend, 2.f},
        {IdleAnimationType::Chameleon, 1.f},      {IdleAnimationType::ColorHVBomb, 1.5f},
        {IdleAnimationType::SimpleBomb, 1.f},     {IdleAnimationType::Rainbow, 3.f},
        {IdleAnimationType::SmallCandy, 5.f},     {IdleAnimationType::GingermanUnderTile, 2.f},
        {IdleAnimationType::MIlk, 2.f},           {IdleAnimationType::MarzipathExit, 2.483f},
        {IdleAnimationType::BringdownEntryExit, 1.f}, {IdleAnimationType::RailPortal, 1.f},
        {IdleAnimationType::BoardLine, 2.f},
    };
    for (IdleAnimationType kind : {IdleAnimationType::ColorHVBomb, IdleAnimationType::SimpleBomb,
                                   IdleAnimationType::SmallCandy, IdleAnimationType::Rainbow,
                                   IdleAnimationType::Chameleon, IdleAnimationType::BoardLine})
        RegistAnimation(kind, QueueType::Loop, 1, 0, -1);
}

// `pauseTIme` counts for Pause entries alone; other kinds wait their table length times `count`.
// RescueFriend with count 2 waits 2 * 2 = 4 seconds, Crow with count 1 waits 10.767. Repeats are
// not filtered: registering a kind twice queues it twice.
void AnimationController::RegistAnimation(IdleAnimationType aniType, QueueType queuetype, int count,
                                          float pauseTIme, int numOfAniObj) {
    auto prop = std::make_shared<AnimationProperty>();
    prop->numOfAni = count;
    prop->numOfAniObj = numOfAniObj;
    if (queuetype == QueueType::Loop) {
        prop->isLoop = true;
        listLoopAnimation.push_back(aniType);
    }
    if (aniType == IdleAnimationType::Pause) {
        prop->time = pauseTIme;
    } else {
        // A kind without a table row, such as Hint, gets a wait of 0, and `find` avoids inserting
        // a row for it.
        auto it = dicAnimationTimeOfType.find(aniType);
        prop->time = (it != dicAnimationTimeOfType.end() ? it->second : 0.f) * static_cast<float>(count);
    }
    (queuetype == QueueType::Goal ? animationQueueGoal : animationQueueLoop).emplace_back(aniType, prop);
}

// AnimationObject::OnStart asks this to decide whether an object may keep moving or has to be
// stilled.
bool AnimationController::IsRegistedLoopAnimation(IdleAnimationType type) const {
    return std::find(listLoopAnimation.begin(), listLoopAnimation.end(), type) != listLoopAnimation.end();
}

namespace {

// Ties a collect goal to the idle kind it wakes and to the number of moves per object, which also
// multiplies the entry's wait.
struct GoalIdle {
    CollectBlockType goal;
    AnimationController::IdleAnimationType kind;
    int count;
};

// Upper limit of objects picked per goal entry; PlayAnimation lowers it to the number present.
constexpr int kGoalObjects = 5;
constexpr GoalIdle kGoalIdles[] = {
    {CollectBlockType::RescueGingerMan, AnimationController::IdleAnimationType::GingermanUnderTile, 2},
    {CollectBlockType::Crow, AnimationController::IdleAnimationType::Crow, 1},
    {CollectBlockType::RescueFriend, AnimationController::IdleAnimationType::RescueFriend, 2},
    {CollectBlockType::ChocolateJail, AnimationController::IdleAnimationType::ChocolateJail, 2},
    {CollectBlockType::MagicalCrow, AnimationController::IdleAnimationType::MagicalCrow, 1},
};

// Disabled components are left out. T has to derive from AnimationObject, so the caller can handle
// all kinds through one list type.
template <class T>
std::vector<AnimationObject*> Animated(const engine::GameObject& group) {
    std::vector<AnimationObject*> found;
    for (T* t : group.GetComponentsInChildren<T>())
        if (t->enabled()) found.push_back(t);
    return found;
}

// The active objects of an idle kind under the board's cell group; only the
// goal kinds are looked up, every other kind has none.
std::vector<AnimationObject*> ObjectsOfKind(const engine::GameObject& group, AnimationController::IdleAnimationType kind) {
    using Kind = AnimationController::IdleAnimationType;
    switch (kind) {
        case Kind::Crow: return Animated<Crow>(group);
        case Kind::MagicalCrow: return Animated<MagicalCrow>(group);
        case Kind::ChocolateJail: return Animated<ChocolateJail>(group);
        case Kind::RescueFriend: return Animated<RescueFriend>(group);
        case Kind::GingermanUnderTile: return Animated<AnimationGingermanUnderTile>(group);
        default: return {};
    }
}

}  // namespace

void AnimationController::RegistGoalAnimation() {
    std::vector<CollectBlockType> goals;
    // Without a panel the list stays empty, so nothing is queued, not even rests.
    if (CPanelGameUI* panel = CPanelGameUI::Instance())
        for (const auto& [kind, count] : panel->collectShown) goals.push_back(kind);
    RegistGoalAnimation(goals);
}

void AnimationController::RegistGoalAnimation(const std::vector<CollectBlockType>& goals) {
    for (CollectBlockType goal : goals) {
        for (const GoalIdle& idle : kGoalIdles)
            if (idle.goal == goal) RegistAnimation(idle.kind, QueueType::Goal, idle.count, 0, kGoalObjects);
        // Two rests of 3 seconds give 6 seconds of quiet after a goal kind. A RescueFriend goal
        // therefore takes 4 + 6 = 10 seconds of a pass, and a goal with no row in the table adds
        // just the 6.
        RegistAnimation(IdleAnimationType::Pause, QueueType::Goal, 1, waitingNextAnimationTime, -1);
        RegistAnimation(IdleAnimationType::Pause, QueueType::Goal, 1, waitingNextAnimationTime, -1);
    }
}

// One routine per level: a controller that outlives a level would otherwise
// walk the old level's entries too, and a second routine beside the first.
void AnimationController::ProcessAnimation() {
    // The old routine is stopped before its queue is cleared, and the first call has no handle to
    // stop.
    if (goalRoutine_) StopRoutine(goalRoutine_);
    animationQueueGoal.clear();
    goalRoutine_ = StartRoutine(ProcessAnimationByQueueOrder());
}

// Stays true during rests and empty passes, since the routine has no end of its own; it does not
// tell whether an object is moving.
bool AnimationController::IsProcessingGoalAnimation() const { return goalRoutine_ && goalRoutine_.IsRunning(); }

engine::Routine AnimationController::ProcessAnimationByQueueOrder() {
    co_await Utils::WaitFor(
        [] {
            // Looked up anew at each test, so a missing controller counts as not ready.
            GameMain* gm = GameMain::main.Get();
            return gm && gm->CanIWait();
        },
        kQuietSeconds);
    for (;;) {
        // By index: the queue is read afresh at every entry.
        for (size_t i = 0; i < animationQueueGoal.size(); ++i) {
            // A copy, not a reference: it keeps the property alive across the wait even if the
            // queue changes meanwhile.
            const Entry entry = animationQueueGoal[i];
            if (!entry.second) continue;
            if (entry.first != IdleAnimationType::Pause) PlayAnimation(entry);
            co_await engine::WaitSeconds(entry.second->time);
            // Restarts the stagger for the next pass; otherwise the waits in
            // BlockInterface::IdleTriggers would grow from pass to pass.
            entry.second->aniCount = 0;
        }
        // Also the one suspension in a pass over an empty queue, without which this endless loop
        // would never yield.
        co_await engine::WaitSeconds(kPassGap);
    }
}

void AnimationController::PlayAnimation(const Entry& entry) {
    const std::shared_ptr<AnimationProperty>& prop = entry.second;
    GameMain* gm = GameMain::main.Get();
    BoardManager* board = BoardManager::main.Get();
    engine::GameObject* group = board ? board->slotGroup.Get() : nullptr;
    // Nothing is woken once the game result is set. The caller still sleeps the entry's full time,
    // so the rhythm stays the same.
    if (!gm || gm->isGameResult || !group || !prop) return;
    std::vector<AnimationObject*> objects = ObjectsOfKind(*group, entry.first);
    if (objects.empty()) return;
    if (prop->numOfAniObj == -1) {
        for (AnimationObject* obj : objects) obj->PlayIdleAnimation(entry.first, prop);
        return;
    }
    // Distinct objects in random order, until enough have played. The draws
    // only decide what shows, so they come from the looks' source and never
    // move the game's own sequence.
    engine::Random& random = engine::Random::Looks();
    // The inner max turns negative limits into 0 before the unsigned cast, which would otherwise
    // make them huge. With a limit of 5 and 3 objects, 3 play.
    const size_t wanted = std::min(objects.size(), static_cast<size_t>(std::max(prop->numOfAniObj, 0)));
    for (size_t played = 0; played < wanted; ++played) {
        // Slots before `played` hold objects already used, so the draw is offset past them and the
        // swap moves the new choice in behind them.
        const size_t pick = played + static_cast<size_t>(random.Range(0, static_cast<int>(objects.size() - played)));
        std::swap(objects[played], objects[pick]);
        objects[played]->PlayIdleAnimation(entry.first, prop);
    }
}

}  // namespace game
