#pragma once
// One collect goal of a level: a collect token and how many to collect.
#include <string>
#include <string_view>
#include <vector>

#include "level/CollectBlockType.h"

namespace game {

struct MapDataCollectBlock {
    std::string blockType;  // a collect token; empty when the slot holds no goal
    int count = 0;

    CollectBlockType GetCollectBlockType() const { return GetCollectBlockTypeFromString(blockType); }
    // Exact, case-sensitive match; Null for any other text.
    static CollectBlockType GetCollectBlockTypeFromString(std::string_view token);
    // Every token that names a kind.
    static std::vector<std::string_view> Tokens();
    // "token:count", or empty text when the slot has no token or a count of 0.
    std::string GetJsonFormat() const;
};

}  // namespace game
