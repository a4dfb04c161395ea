#pragma once
// A scripted generator: the first seven pieces a generator cell drops, in
// order; an entry of a plain piece of colour 0 stands for a random piece.
#include <array>
#include <string>

#include "level/MapDataDropBlock.h"

namespace game {

class MapDataGeneratorDrop {
public:
    static constexpr int kCount = 7;  // MapData::MaxDropList

    std::array<MapDataDropBlock, kCount> dropBlocks{};
    int generatorParseX = 0;
    int generatorParseY = 0;

    MapDataGeneratorDrop() = default;
    MapDataGeneratorDrop(int x, int y) : generatorParseX(x), generatorParseY(y) {}

    // Every entry a plain piece of random colour: nothing worth writing.
    bool IsAllRandomValue() const;
    // "xy=" and the seven entry tokens joined ":", "0" for a random entry.
    std::string GetJsonFormat() const;
};

}  // namespace game
