#pragma once
// The store the build is published on.

namespace game {

enum class StoreMarket {
    Unknown = 0,
    GooglePlay = 1,
    AppStore = 2,
    AmazonStore = 3,
    OneStore = 4,
};

}  // namespace game
