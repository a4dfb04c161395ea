#pragma once
// A dictionary from an enumeration's integer value to a value, hashed with
// IntKeyComparer. The pooled-object name tables, the sound clip table and the
// preference-key table are such dictionaries of texts. Keys may be given as
// integers or as values of any enumeration.
#include <cstddef>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>

#include "engine/Log.h"
#include "foundation/IntKeyComparer.h"

namespace game {

template <class V>
class DictEnumKeyGenericVal {
public:
    using Map = std::unordered_map<int, V, IntKeyComparer, IntKeyComparer>;

    template <class K>
    static int KeyOf(K key) {
        static_assert(std::is_enum_v<K> || std::is_integral_v<K>, "keys are integers or enumerations");
        return static_cast<int>(key);
    }

    // A table from a list of (key, value) pairs, added in order.
    template <class K, class Source, std::size_t N>
    static DictEnumKeyGenericVal FromPairs(const std::pair<K, Source> (&pairs)[N]) {
        DictEnumKeyGenericVal table;
        for (const auto& [key, value] : pairs) table.Add(key, V(value));
        return table;
    }

    // False, with a log line, when the key is already there (the first value stays).
    template <class K>
    bool Add(K key, V value) {
        auto [it, added] = map_.try_emplace(KeyOf(key), std::move(value));
        if (!added)
            engine::Log::Error("FennickGame DictEnumKeyGenericVal Add: key " + std::to_string(KeyOf(key)) +
                               " is already present");
        return added;
    }
    template <class K>
    void Set(K key, V value) {
        map_.insert_or_assign(KeyOf(key), std::move(value));
    }
    template <class K>
    bool Remove(K key) {
        return map_.erase(KeyOf(key)) > 0;
    }
    void Clear() { map_.clear(); }

    template <class K>
    bool ContainsKey(K key) const {
        return map_.find(KeyOf(key)) != map_.end();
    }
    // The stored value; callers test ContainsKey first. An absent key logs and
    // gives an empty value rather than bringing the game down.
    template <class K>
    const V& Get(K key) const {
        if (const V* v = Find(key)) return *v;
        static const V empty{};
        engine::Log::Error("FennickGame DictEnumKeyGenericVal Get: no entry for key " + std::to_string(KeyOf(key)));
        return empty;
    }
    // The stored value, an empty one when absent (a name table's kind
    // without a name).
    template <class K>
    const V& GetOrEmpty(K key) const {
        static const V empty{};
        const V* v = Find(key);
        return v ? *v : empty;
    }
    // Null when absent.
    template <class K>
    const V* Find(K key) const {
        auto it = map_.find(KeyOf(key));
        return it == map_.end() ? nullptr : &it->second;
    }
    template <class K>
    bool TryGetValue(K key, V& out) const {
        const V* v = Find(key);
        if (v) out = *v;
        return v != nullptr;
    }

    int Count() const { return static_cast<int>(map_.size()); }
    auto begin() const { return map_.begin(); }
    auto end() const { return map_.end(); }

private:
    Map map_;
};

}  // namespace game
