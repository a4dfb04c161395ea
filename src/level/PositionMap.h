#pragma once
// A map from a cell to a value that keeps its entries in the order they
// were added, as the board writer lists generators. A board has at most 81
// keys, so a plain list is the right size.
#include <algorithm>
#include <utility>
#include <vector>

#include "foundation/BoardPosition.h"

namespace game {

template <class V>
class PositionMap {
public:
    using Entry = std::pair<BoardPosition, V>;

    V* Find(BoardPosition key) {
        auto it = Locate(key);
        return it == entries_.end() ? nullptr : &it->second;
    }
    const V* Find(BoardPosition key) const { return const_cast<PositionMap*>(this)->Find(key); }
    bool ContainsKey(BoardPosition key) const { return Find(key) != nullptr; }

    // False, and nothing changes, when the key is already there.
    bool Add(BoardPosition key, V value) {
        if (ContainsKey(key)) return false;
        entries_.emplace_back(key, std::move(value));
        return true;
    }
    // Replaces the value of a known key in its place, else adds it last.
    void Set(BoardPosition key, V value) {
        if (V* v = Find(key))
            *v = std::move(value);
        else
            entries_.emplace_back(key, std::move(value));
    }
    bool Remove(BoardPosition key) {
        auto it = Locate(key);
        if (it == entries_.end()) return false;
        entries_.erase(it);
        return true;
    }
    void Clear() { entries_.clear(); }

    int Count() const { return static_cast<int>(entries_.size()); }
    bool empty() const { return entries_.empty(); }
    auto begin() { return entries_.begin(); }
    auto end() { return entries_.end(); }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

private:
    typename std::vector<Entry>::iterator Locate(BoardPosition key) {
        return std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.first == key; });
    }
    std::vector<Entry> entries_;
};

}  // namespace game
