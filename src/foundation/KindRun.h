#pragma once
// Spawn kinds come in runs of consecutive values: one kind per piece colour
// (six) or per collectible (three). KindInRun steps `index` kinds into the
// run that starts at `first`; for an index outside the run it gives none and
// logs one line, "FennickGame <who>: <what> <index> is outside 0..<last>".
#include <optional>
#include <string>
#include <string_view>

#include "engine/Log.h"

namespace game {

template <class Kind>
std::optional<Kind> KindInRun(Kind first, int index, int runLength, std::string_view who, std::string_view what) {
    if (index < 0 || index >= runLength) {
        engine::Log::Error("FennickGame " + std::string(who) + ": " + std::string(what) + " " + std::to_string(index) +
                           " is outside 0.." + std::to_string(runLength - 1));
        return std::nullopt;
    }
    return static_cast<Kind>(static_cast<int>(first) + index);
}

}  // namespace game
