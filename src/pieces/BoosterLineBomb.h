#pragma once
// The line boosters: a line bomb fired from any chosen cell, along its row
// (BoosterHBomb) or its column (BoosterVBomb). The bomb takes the colour of
// the piece it replaces, red (0) on an empty cell or one with an obstacle.
// A free one granted for a video (isUsingAdItem) ignores presses and the
// back key until it has been used.
#include "pieces/Booster.h"

namespace game {

class BoosterLineBomb : public Booster {
public:
    void UseBooster(bool isTutorial) override;
    void CancelBooster() override;
    static bool CheckCanCrush(Slot* cell);

protected:
    engine::Routine AimAndResolve() override { return UseCandyPack(); }
    virtual const char* GuideText() const = 0;

private:
    engine::Routine UseCandyPack();
};

class BoosterHBomb : public BoosterLineBomb {
public:
    void ForceStart() override;

protected:
    const char* GuideText() const override {
        return "Touch to launch the rocket horizontally from the touch point.";
    }
};

class BoosterVBomb : public BoosterLineBomb {
public:
    void ForceStart() override;

protected:
    const char* GuideText() const override { return "Touch to launch the rocket vertically from the touch point."; }
};

}  // namespace game
