/*
 * Holds the layer list both as an ordered vector and as a name-to-index map, in one static state
 * built on first use. Assign rebuilds the two together and is the one place that changes them, so
 * positions in the vector and indices in the map agree. Lookups of unknown names fall back to the
 * index of Default.
 */
#include "engine/SortingLayers.h"

#include <unordered_map>
#include <unordered_set>

#include "engine/Log.h"

namespace engine {
namespace {

const std::vector<std::string>& GameLayers() {
    static const std::vector<std::string> names{"Default", "Background", "Board", "Block", "Chip",
                                                "GameEffect", "Effect",  "UI",    "Popup"};
    return names;
}

// With is_transparent and std::equal_to<>, find and count take a string_view without building a
// string.
struct StringHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>()(s); }
};

struct State {
    std::vector<std::string> names;
    std::unordered_map<std::string, int, StringHash, std::equal_to<>> index;
    std::unordered_set<std::string, StringHash, std::equal_to<>> warned;
    int defaultIndex = 0;
    unsigned generation = 1;

    // This Assign already raises generation to 2, so a cache that starts at 0 is stale at first.
    State() { Assign(GameLayers()); }

    void Assign(std::vector<std::string> list) {
        names.clear();
        index.clear();
        bool hasDefault = false;
        for (const auto& n : list) hasDefault = hasDefault || n == "Default";
        if (!hasDefault) list.insert(list.begin(), "Default");
        for (auto& n : list) {
            // Set with A, B, A gives Default 0, A 1, B 2. The map copies the name before the
            // vector takes it by move.
            if (index.count(n)) continue;
            index.emplace(n, static_cast<int>(names.size()));
            names.push_back(std::move(n));
        }
        defaultIndex = index.at("Default");
        warned.clear();  // a name unknown to the old list may be unknown again
        ++generation;
    }
};

State& state() {
    static State s;
    return s;
}

}  // namespace

void SortingLayers::Set(std::vector<std::string> names) { state().Assign(std::move(names)); }

void SortingLayers::Reset() { state().Assign(GameLayers()); }

int SortingLayers::IndexOf(std::string_view name) {
    State& s = state();
    auto it = s.index.find(name);
    if (it != s.index.end()) return it->second;
    if (s.warned.find(name) == s.warned.end()) {
        s.warned.emplace(name);
        Log::Warning("SortingLayers: unknown layer '" + std::string(name) + "', drawn as Default");
    }
    return s.defaultIndex;
}

bool SortingLayers::Has(std::string_view name) { return state().index.count(name) > 0; }

const std::string& SortingLayers::NameOf(int index) {
    // Returned by reference, so the empty result must outlive the call.
    static const std::string none;
    const State& s = state();
    return index >= 0 && index < static_cast<int>(s.names.size()) ? s.names[index] : none;
}

const std::vector<std::string>& SortingLayers::Names() { return state().names; }

int SortingLayers::Count() { return static_cast<int>(state().names.size()); }

unsigned SortingLayers::Generation() { return state().generation; }

}  // namespace engine
