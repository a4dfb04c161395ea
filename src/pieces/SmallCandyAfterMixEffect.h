#pragma once
// A candy swapped with a line bomb, a bomb or a rainbow: it rolls as a
// decorated candy and, where the roll ends, sets off that special's own
// piece (a line-bomb cross, a bomb, or a rainbow clearing a colour). The
// roll stays counted as busy until the follow-up piece has finished.
#include <string>

#include "engine/Routine.h"
#include "pieces/SmallCandyMixEffect.h"

namespace game {

class SmallCandyAfterMixEffect : public SmallCandyMixEffect {
public:
    // The follow-up piece at `position`; none in the base.
    virtual Chip* GetAfterChipEffect(engine::Vector3 /*position*/) { return nullptr; }
    void RemoveEffect() override;
    void EndRolling() override {}

protected:
    void OnSpawn() override;
    engine::Routine AfterEffect();
};

// Candy with a line bomb: a cross of two lines where the roll ends.
class SmallCandyHVBombMixEffect : public SmallCandyAfterMixEffect {
public:
    void CreateMix(Side sideDirection) override;
    void AfterRollingObjectCreate() override;
    Chip* GetAfterChipEffect(engine::Vector3 position) override;
};

// Candy with a bomb: a bomb where the roll ends.
class SmallCandySimpleBombMixEffect : public SmallCandyAfterMixEffect {
public:
    void CreateMix(Side sideDirection) override;
    void AfterRollingObjectCreate() override;
    Chip* GetAfterChipEffect(engine::Vector3 position) override;
};

// Candy with a rainbow: a rainbow clearing the combination's colour (the
// most common one when it has none) where the roll ends.
class SmallCandyRainbowBombMixEffect : public SmallCandyAfterMixEffect {
public:
    // The template of the decoration the roll carries (a copy, not pooled).
    static constexpr const char* kDecorationTemplate = "SmallCandyRainbowDecoration";
    std::string decorationTemplate = kDecorationTemplate;
    engine::Ref<engine::GameObject> objRollingEffect;

    void AfterRollingObjectCreate() override;
    Chip* GetAfterChipEffect(engine::Vector3 position) override;

protected:
    void OnDespawn() override;
    void ReleaseDecoration() override;
};

}  // namespace game
