#pragma once
// The candy pack: a bomb dropped on any chosen cell sets off the king
// candy's explosion there. A piece under an obstacle and a bring-down
// object on the cell survive it and are the cell's piece afterwards.
#include "pieces/Booster.h"

namespace game {

class BoosterCandyPack : public Booster {
public:
    static constexpr const char* kTemplate = "Eff_item_candypack_bomb";

    void ForceStart() override;
    void UseBooster(bool isTutorial) override;
    void CancelBooster() override { Booster::CancelBooster(); }
    // The candy pack's own permission test; the aiming takes any cell.
    static bool CheckCanCrush(Slot* cell);

protected:
    engine::Routine AimAndResolve() override { return UseCandyPack(); }

private:
    engine::Routine UseCandyPack();
};

}  // namespace game
