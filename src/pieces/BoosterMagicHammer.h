#pragma once
// The hammer booster as the obstacles see it: whether it is at work. While
// it is, hits on slime parents and pastry bags are left to its own crush of
// them.
namespace game {

class BoosterMagicHammer {
public:
    // True from the start of the hammer's aiming until its use has ended.
    static inline bool isMagicHammerUsing = false;
};

}  // namespace game
