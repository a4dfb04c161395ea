/*
 * Tests whether a scripted generator holds anything but random pieces, and writes its cell and its
 * entries in drop order as text.
 */
#include "level/MapDataGeneratorDrop.h"

#include "level/MapData.h"

namespace game {

bool MapDataGeneratorDrop::IsAllRandomValue() const {
    for (const auto& entry : dropBlocks)
        if (entry.chipType != ChipType::SimpleChip || entry.chipColor != 0) return false;
    return true;
}

std::string MapDataGeneratorDrop::GetJsonFormat() const {
    // The coordinates have no separator, so each has to be one digit: cell (3, 8) with random
    // entries gives "38=0:0:0:0:0:0:0".
    std::string text = std::to_string(generatorParseX) + std::to_string(generatorParseY) + "=";
    for (int i = 0; i < kCount; ++i) {
        const auto& entry = dropBlocks[static_cast<size_t>(i)];
        if (i > 0) text += ":";
        if (entry.chipType == ChipType::SimpleChip && entry.chipColor == 0)
            text += "0";
        else
            text += MapData::GetChipJsonFormatChecked(entry.chipType, entry.chipColor,
                                                      "MapDataGeneratorDrop.GetJsonFormat");
    }
    return text;
}

}  // namespace game
