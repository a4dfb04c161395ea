#pragma once
// The kind of a granted or sold item (rewards and shop rows).

namespace game {

enum class ServerItemIndex {
    None = 0,
    Coin = 1,
    BoosterHammer = 7,
    BoosterCandyPack = 8,
    BoosterShuffle = 16,
    BoosterHBomb = 17,
    BoosterVBomb = 18,
    Max = 19,
};

}  // namespace game
