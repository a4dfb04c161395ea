#pragma once
// A table of rows by key that keeps the rows in the order they were added
// (the order of the table file), as the shops list them.
#include <unordered_map>
#include <utility>
#include <vector>

namespace game {

template <class K, class V>
class OrderedTable {
public:
    // False when the key is already there; the first row stays.
    bool Add(const K& key, V value) {
        if (index_.count(key)) return false;
        index_.emplace(key, rows_.size());
        rows_.emplace_back(key, std::move(value));
        return true;
    }
    const V* Find(const K& key) const {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : &rows_[it->second].second;
    }
    bool ContainsKey(const K& key) const { return index_.count(key) > 0; }
    void Clear() {
        rows_.clear();
        index_.clear();
    }
    int Count() const { return static_cast<int>(rows_.size()); }
    bool empty() const { return rows_.empty(); }
    auto begin() const { return rows_.begin(); }
    auto end() const { return rows_.end(); }

private:
    std::vector<std::pair<K, V>> rows_;
    std::unordered_map<K, size_t> index_;
};

}  // namespace game
