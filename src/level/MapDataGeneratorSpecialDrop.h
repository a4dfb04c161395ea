#pragma once
// A probability generator: a weight for each of the 27 special drops, entry
// i standing for the drop named blockListNames[i].
#include <array>
#include <string>
#include <string_view>

#include "level/MapDataDropProbBlock.h"

namespace game {

class MapDataGeneratorSpecialDrop {
public:
    static constexpr int kCount = 27;  // MapData::MaxDropProbList

    // The special-drop names by entry index; the editor's special-drop menu
    // shows the same list.
    static constexpr std::array<std::string_view, kCount> blockListNames{
        "N1",  "N2",  "N3",  "N4",  "N5",  "N6",  "N1H", "N2H", "N3H", "N4H", "N5H", "N6H", "N1V", "N2V",
        "N3V", "N4V", "N5V", "N6V", "N1B", "N2B", "N3B", "N4B", "N5B", "N6B", "N0W", "N0L", "N0R"};

    std::array<MapDataDropProbBlock, kCount> dropBlocks{};
    int generatorParseX = 0;
    int generatorParseY = 0;
    int totalProb = 0;  // the sum of the weights once the board is built for play

    MapDataGeneratorSpecialDrop() = default;
    MapDataGeneratorSpecialDrop(int x, int y) : generatorParseX(x), generatorParseY(y) {}

    // The index of the first equal name, -1 when the name is not in the list.
    static int GetGeneratorSpecialBlockIndex(std::string_view name);

    int SumOfProb() const;
    // "GS|xy=" and "token-weight" of every weighted entry joined ":"; empty
    // text when no entry has a weight.
    std::string GetJsonFormat() const;
};

}  // namespace game
