#pragma once
// Base of everything drawn in world space: a sorting layer (by name) and an
// order within it. The component's enabled flag is the renderer's.
//
// Drawing order, back to front, is the one order every system uses (the
// window draws by it, hit tests pick the topmost by it):
//   1. sorting layer index in SortingLayers (unknown names count as Default)
//   2. sortingOrder within the layer
//   3. world z, larger first (smaller z is nearer the camera, so on top)
//   4. creation, older first
// SortingKey() holds the first two; DrawsBefore applies all four.
#include <algorithm>
#include <compare>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/SortingLayers.h"
#include "engine/Transform.h"
#include "engine/World.h"

namespace engine {

// Layer index then order in layer; a greater key draws on top.
struct SortKey {
    int layer = 0;
    int order = 0;
    constexpr auto operator<=>(const SortKey&) const = default;
};

// An axis-aligned box in world space.
struct Bounds {
    Vector3 center{};
    Vector3 size{};
    Vector3 min() const { return center - size * 0.5f; }
    Vector3 max() const { return center + size * 0.5f; }
    // In the x/y plane, edges included.
    bool Contains(Vector2 p) const {
        Vector3 lo = min(), hi = max();
        return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y;
    }
    // Grows the box to take in p.
    void Encapsulate(Vector3 p) {
        Vector3 lo = min(), hi = max();
        *this = FromMinMax({std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)},
                           {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)});
    }
    static Bounds FromMinMax(Vector3 lo, Vector3 hi) { return {(lo + hi) * 0.5f, hi - lo}; }
};

// Colour along a line or trail, t from 0 (start) to 1 (end). Keys are kept
// sorted by time; between keys the colour is linear, outside them it holds
// the nearest key. An empty gradient is "not set".
struct Gradient {
    struct Key {
        float time = 0;
        Color color{};
    };
    std::vector<Key> keys;

    bool empty() const { return keys.empty(); }
    void AddKey(float time, Color color) {
        auto at = std::upper_bound(keys.begin(), keys.end(), time,
                                   [](float t, const Key& k) { return t < k.time; });
        keys.insert(at, Key{time, color});
    }
    Color Evaluate(float t) const {
        if (keys.empty()) return Color::White();
        if (t <= keys.front().time) return keys.front().color;
        for (size_t i = 1; i < keys.size(); ++i)
            if (t <= keys[i].time) {
                const Key& a = keys[i - 1];
                const Key& b = keys[i];
                float span = b.time - a.time;
                return span > 0 ? Color::Lerp(a.color, b.color, (t - a.time) / span) : b.color;
            }
        return keys.back().color;
    }
};

namespace detail {
inline uint64_t NextRendererIndex() {
    static uint64_t next = 0;
    return ++next;
}
}  // namespace detail

class Renderer : public Component {
public:
    Renderer() : creation_(detail::NextRendererIndex()) {}

    std::string sortingLayerName = "Default";
    int sortingOrder = 0;

    // The layer index is cached until the name or the layer list changes.
    int sortingLayerIndex() const {
        if (cachedGeneration_ != SortingLayers::Generation() || cachedLayerName_ != sortingLayerName) {
            cachedLayerIndex_ = SortingLayers::IndexOf(sortingLayerName);
            cachedLayerName_ = sortingLayerName;
            cachedGeneration_ = SortingLayers::Generation();
        }
        return cachedLayerIndex_;
    }
    SortKey SortingKey() const { return {sortingLayerIndex(), sortingOrder}; }
    // Creation sequence of this renderer; stays the same when a pool reuses it.
    uint64_t creationIndex() const { return creation_; }

    // True when a must be drawn before (under) b.
    static bool DrawsBefore(const Renderer& a, const Renderer& b) {
        SortKey ka = a.SortingKey(), kb = b.SortingKey();
        if (ka != kb) return ka < kb;
        float za = a.transform().position().z, zb = b.transform().position().z;
        if (za != zb) return za > zb;
        return a.creation_ < b.creation_;
    }
    // In place, back to front. Keys are read once per renderer, not per comparison.
    static void SortForDrawing(std::vector<Renderer*>& list) {
        struct Entry {
            SortKey key;
            float z;
            uint64_t creation;
            Renderer* r;
        };
        std::vector<Entry> entries;
        entries.reserve(list.size());
        for (Renderer* r : list) entries.push_back({r->SortingKey(), r->transform().position().z, r->creation_, r});
        std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
            if (a.key != b.key) return a.key < b.key;
            if (a.z != b.z) return a.z > b.z;
            return a.creation < b.creation;
        });
        for (size_t i = 0; i < list.size(); ++i) list[i] = entries[i].r;
    }
    // Every active, enabled renderer of the world, back to front.
    static std::vector<Renderer*> CollectForDrawing(const World& world) {
        std::vector<Renderer*> list = world.FindAll<Renderer>();
        std::erase_if(list, [](const Renderer* r) { return !r->enabled(); });
        SortForDrawing(list);
        return list;
    }

    // World-space box of what this renderer draws; the base is an empty box
    // at the object's position.
    virtual Bounds bounds() const { return {transform().position(), {}}; }

protected:
    bool WantsUpdate() const override { return false; }

private:
    uint64_t creation_;
    mutable std::string cachedLayerName_;
    mutable int cachedLayerIndex_ = 0;
    mutable unsigned cachedGeneration_ = 0;
};

}  // namespace engine
