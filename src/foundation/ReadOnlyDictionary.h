#pragma once
// A read-only view over a dictionary that outlives it: reading members
// forward to the dictionary (so later changes to it show through), changing
// members refuse with the error "This dictionary is read-only" and change
// nothing.
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/Log.h"

namespace game {

template <class K, class V, class Map = std::unordered_map<K, V>>
class ReadOnlyDictionary {
public:
    static constexpr std::string_view kReadOnlyError = "This dictionary is read-only";

    explicit ReadOnlyDictionary(const Map& source) : source_(&source) {}

    int Count() const { return static_cast<int>(source_->size()); }
    bool ContainsKey(const K& key) const { return source_->find(key) != source_->end(); }
    bool TryGetValue(const K& key, V& out) const {
        auto it = source_->find(key);
        if (it == source_->end()) return false;
        out = it->second;
        return true;
    }
    // Null when absent.
    const V* Find(const K& key) const {
        auto it = source_->find(key);
        return it == source_->end() ? nullptr : &it->second;
    }
    std::vector<K> Keys() const {
        std::vector<K> out;
        for (const auto& [k, v] : *source_) out.push_back(k);
        return out;
    }
    std::vector<V> Values() const {
        std::vector<V> out;
        for (const auto& [k, v] : *source_) out.push_back(v);
        return out;
    }
    auto begin() const { return source_->begin(); }
    auto end() const { return source_->end(); }

    // The changing members: each logs the read-only error and returns false.
    bool Add(const K&, const V&) { return Refuse(); }
    bool Remove(const K&) { return Refuse(); }
    bool Clear() { return Refuse(); }
    bool Set(const K&, const V&) { return Refuse(); }

private:
    static bool Refuse() {
        engine::Log::Error(kReadOnlyError);
        return false;
    }
    const Map* source_;
};

}  // namespace game
