/*
 * Finds special drops by name, adds up their weights and writes the weighted entries as text. An
 * entry's index decides the name it is written under, and an entry with a weight of 0 or less
 * counts in neither the sum nor the text.
 */
#include "level/MapDataGeneratorSpecialDrop.h"

#include "level/LevelText.h"
#include "level/MapData.h"

namespace game {

int MapDataGeneratorSpecialDrop::GetGeneratorSpecialBlockIndex(std::string_view name) {
    for (int i = 0; i < kCount; ++i)
        if (blockListNames[static_cast<size_t>(i)] == name) return i;
    return -1;
}

int MapDataGeneratorSpecialDrop::SumOfProb() const {
    // Weights of 10, -5 and 20 add up to 30.
    int sum = 0;
    for (const auto& entry : dropBlocks) sum += entry.prob > 0 ? entry.prob : 0;
    return sum;
}

std::string MapDataGeneratorSpecialDrop::GetJsonFormat() const {
    constexpr std::string_view kWhere = "MapDataGeneratorSpecialDrop.GetJsonFormat";
    std::string entries;
    for (int i = 0; i < kCount; ++i) {
        const auto& entry = dropBlocks[static_cast<size_t>(i)];
        if (entry.prob <= 0) continue;
        // The reader places an entry by its name, so an entry whose piece is
        // not the name of its index is written under that name.
        std::string token = MapData::GetChipJsonFormat(entry.chipType, entry.chipColor);
        // An entry 6 holding "N2H", which is name 7, is written as "N1H". A token outside the list
        // gives -1 and is replaced in the same way.
        if (GetGeneratorSpecialBlockIndex(token) != i) {
            LevelText::Reject(kWhere, "entry " + std::to_string(i) + " holds " + LevelText::Quote(token) +
                                          ", written as " + std::string(blockListNames[static_cast<size_t>(i)]));
            token = blockListNames[static_cast<size_t>(i)];
        }
        if (!entries.empty()) entries += ":";
        entries += token + "-" + std::to_string(LevelText::ClampWeight(entry.prob, kWhere));
    }
    // Without this an unweighted generator would leave a bare "GS|xy=".
    if (entries.empty()) return {};
    return "GS|" + std::to_string(generatorParseX) + std::to_string(generatorParseY) + "=" + entries;
}

}  // namespace game
