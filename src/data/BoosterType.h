#pragma once
// The kinds of the in-level boosters. The first five index the booster
// counts of player progress; the others name no booster and serve analytics
// names and item conversions. The booster component exposes this type as
// Booster::BoosterType.

namespace game {

enum class BoosterType {
    Hammer = 0,
    CandyPack = 1,
    Shuffle = 2,
    HBomb = 3,
    VBomb = 4,
    Max = 5,
    Move5 = 6,
    Move1 = 7,
    NONE = 8,
};

inline constexpr int kBoosterKindCount = 5;

}  // namespace game
