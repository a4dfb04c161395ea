#pragma once
// The hammer: crushes one chosen cell. A cell is taken when its obstacle
// allows the hammer or, without one, when it holds a piece that is neither
// a bring-down object nor a candy; any other cell shows the refusal effect
// and the hammer stays chosen. Obstacles read isMagicHammerUsing: while the
// hammer is at work, hits on slime parents and pastry bags are left to its
// own crush of them.
#include "pieces/Booster.h"

namespace game {

class BoosterMagicHammer : public Booster {
public:
    // True from the start of the hammer's aiming until its use has ended.
    static inline bool isMagicHammerUsing = false;
    static constexpr const char* kTemplate = "Eff_item_hammer";

    void ForceStart() override;
    void UseBooster(bool isTutorial) override;
    void CancelBooster() override;

    static bool CheckCanCrush(Slot* cell);
    // The working obstacles the hammer also sets off: candy factories spew,
    // slime parents and pastry bags take the hammer's own crush.
    static void ProcessWorkingBlock(Slot* cell);

protected:
    bool AcceptsTarget(Slot* cell) const override { return CheckCanCrush(cell); }
    engine::Routine AimAndResolve() override { return UseMagicHammer(); }
    void OnDestroy() override;

private:
    engine::Routine UseMagicHammer();
};

}  // namespace game
