#pragma once
// One queued idle animation: the objects it plays share this record, so its
// stagger counter grows with every object that starts.
namespace game {

struct AnimationProperty {
    int aniCount = 0;      // stagger counter shared by the objects of one entry
    bool isLoop = false;   // the entry belongs to the loop queue
    int numOfAni = 1;      // idle moves per object
    int numOfAniObj = -1;  // objects to animate; -1: every object of the kind
    float time = 0;        // how long the scheduler waits after starting the entry
};

}  // namespace game
