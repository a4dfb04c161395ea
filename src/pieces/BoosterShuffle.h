#pragma once
// The shuffle: reshuffles the board's plain pieces at once when pressed.
// Without one it buys one for 3 coins on the spot (or opens the coin shop)
// and uses it. It is spent only when the board was shuffled: a board that
// cannot be shuffled now refuses it and the player keeps it.
#include "pieces/Booster.h"

namespace game {

class BoosterShuffle : public Booster {
public:
    engine::Ref<engine::GameObject> freeObj;
    int itemCount = 1;
    int itemPrice = 3;
    engine::Ref<engine::GameObject> priceObj;
    bool usingBooster = false;

    void Caching() override;
    void ForceStart() override;
    void UseBooster(bool isTutorial) override;
    void CancelBooster() override { Booster::CancelBooster(); }
    void UpdateTextBoosterCount() override;

    bool CheckEnableBoosterForShuffle(bool isTutorial);
    void OnPressBuyItem();
    void Run();

protected:
    engine::Routine AimAndResolve() override { return UseShuffle(); }

private:
    engine::Routine UseShuffle();
};

}  // namespace game
