#pragma once
// The global, ordered list of sorting layer names. A renderer names its layer;
// drawing and hit tests compare layers by their index in this list (higher
// draws on top). "Default" is always present: names not in the list sort as
// Default, with one warning per unknown name (per list: setting one warns anew).
//
// The game's layers, from back to front:
//   Default, Background, Board, Block, Chip, GameEffect, Effect, UI, Popup
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class SortingLayers {
public:
    // Replaces the list (order = back to front). "Default" is put first when
    // the list lacks it; repeated names keep their first place.
    static void Set(std::vector<std::string> names);
    // Back to the game's list above.
    static void Reset();

    // Index of the layer, or of "Default" when the name is unknown.
    static int IndexOf(std::string_view name);
    static bool Has(std::string_view name);
    // Empty for an index outside the list.
    static const std::string& NameOf(int index);
    static const std::vector<std::string>& Names();
    static int Count();
    // Changes whenever the list is set: lets callers cache an index.
    static unsigned Generation();
};

}  // namespace engine
