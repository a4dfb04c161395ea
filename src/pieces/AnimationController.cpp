#include "pieces/AnimationController.h"

#include <algorithm>

namespace game {

void AnimationController::OnCreate() {
    MonoSingleton<AnimationController>::OnCreate();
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
        auto it = dicAnimationTimeOfType.find(aniType);
        prop->time = (it != dicAnimationTimeOfType.end() ? it->second : 0.f) * static_cast<float>(count);
    }
    (queuetype == QueueType::Goal ? animationQueueGoal : animationQueueLoop).emplace_back(aniType, prop);
}

bool AnimationController::IsRegistedLoopAnimation(IdleAnimationType type) const {
    return std::find(listLoopAnimation.begin(), listLoopAnimation.end(), type) != listLoopAnimation.end();
}

}  // namespace game
