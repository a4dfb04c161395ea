/*
 * Finds which colliders lie under a point and which of them is drawn in front. Each world has its
 * own Physics2DState holding a flat list of colliders; a query scans the list, filters by trigger
 * setting, layer mask and shape, and ranks the hits by drawing order. The static Physics2D calls
 * forward to the current world's state and fall back to harmless defaults when there is no world.
 * Screen queries first turn the pixel into a point on the z = 0 plane.
 */
#include "engine/Physics2D.h"

#include <algorithm>
#include <cmath>

#include "engine/Camera.h"
#include "engine/Collider2D.h"
#include "engine/GameObject.h"
#include "engine/Renderer.h"
#include "engine/SortingLayers.h"
#include "engine/Transform.h"

namespace engine {
namespace {

// The largest index fails every "less than size" test, so it marks a collider as not in the list.
constexpr size_t kNone = static_cast<size_t>(-1);

// Where a collider stands in the drawing order; see the header.
struct Rank {
    SortKey key;
    float z = 0;
    uint64_t creation = 0;
};

Rank RankOf(const Collider2D& c) {
    Rank r;
    // A collider without a renderer ranks as if drawn on the Default layer with order 0.
    if (const auto* renderer = c.gameObject().GetComponent<Renderer>())
        r.key = renderer->SortingKey();
    else
        r.key = {SortingLayers::IndexOf("Default"), 0};
    r.z = c.transform().position().z;
    r.creation = c.creationIndex();
    return r;
}

// Compares sort key first, then the smaller z, then the later created. Equal ranks give false both
// ways, which std::sort requires.
bool Above(const Rank& a, const Rank& b) {
    if (a.key != b.key) return a.key > b.key;
    if (a.z != b.z) return a.z < b.z;
    return a.creation > b.creation;
}

bool InMask(int layer, int mask) {
    // Tested before the range check, so this mask also accepts layers outside 0 to 31. Otherwise
    // bit n stands for layer n: mask 5 accepts layers 0 and 2.
    if (mask == Physics2DState::kAllLayers) return true;
    return layer >= 0 && layer < 32 && ((static_cast<unsigned>(mask) >> layer) & 1u);
}

Physics2DState* CurrentState() {
    World* w = World::Current();
    return w ? &w->Service<Physics2DState>() : nullptr;
}

}  // namespace

void Physics2DState::Add(Collider2D* c) {
    // The stored index counts only if that entry really holds this collider; a second Add then
    // does nothing.
    if (c->queryIndex_ < colliders_.size() && colliders_[c->queryIndex_] == c) return;
    c->queryIndex_ = colliders_.size();
    colliders_.push_back(c);
}

void Physics2DState::Remove(Collider2D* c) {
    size_t i = c->queryIndex_;
    if (i >= colliders_.size() || colliders_[i] != c) return;
    // The last entry fills the gap, so no others shift: removing B from [A, B, C] leaves [A, C]
    // with C at index 1. List order is lost, which is fine because queries rank their hits. The
    // index of c is cleared last, since c may itself be the last entry.
    colliders_[i] = colliders_.back();
    colliders_[i]->queryIndex_ = i;
    colliders_.pop_back();
    c->queryIndex_ = kNone;
}

bool Physics2DState::Matches(const Collider2D* c, Vector2 p, int layerMask) const {
    if (c->isTrigger && !queriesHitTriggers) return false;
    if (!InMask(c->gameObject().layer(), layerMask)) return false;
    return c->OverlapPoint(p);
}

Collider2D* Physics2DState::OverlapPoint(Vector2 worldPoint, int layerMask) const {
    Collider2D* best = nullptr;
    Rank bestRank;
    for (Collider2D* c : colliders_) {
        if (!Matches(c, worldPoint, layerMask)) continue;
        Rank r = RankOf(*c);
        // bestRank means nothing until a first hit is stored, so best is tested first.
        if (!best || Above(r, bestRank)) {
            best = c;
            bestRank = r;
        }
    }
    return best;
}

std::vector<Collider2D*> Physics2DState::OverlapPointAll(Vector2 worldPoint, int layerMask) const {
    // Ranks are stored with the hits so that sorting does not look up renderers again in each
    // comparison.
    std::vector<std::pair<Rank, Collider2D*>> hits;
    for (Collider2D* c : colliders_)
        if (Matches(c, worldPoint, layerMask)) hits.emplace_back(RankOf(*c), c);
    std::sort(hits.begin(), hits.end(), [](const auto& a, const auto& b) { return Above(a.first, b.first); });
    std::vector<Collider2D*> out;
    out.reserve(hits.size());
    for (auto& h : hits) out.push_back(h.second);
    return out;
}

// ---------------------------------------------------------------- static access

Collider2D* Physics2D::OverlapPoint(Vector2 worldPoint, int layerMask) {
    auto* s = CurrentState();
    return s ? s->OverlapPoint(worldPoint, layerMask) : nullptr;
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vector2 worldPoint, int layerMask) {
    auto* s = CurrentState();
    return s ? s->OverlapPointAll(worldPoint, layerMask) : std::vector<Collider2D*>{};
}

Vector2 Physics2D::ScreenToWorld(const Camera& camera, Vector3 screenPoint) {
    // Two points on the pixel's ray, then where the ray crosses z = 0.
    float nearDist = camera.nearClipPlane;
    Vector3 a = camera.ScreenToWorldPoint({screenPoint.x, screenPoint.y, nearDist});
    Vector3 b = camera.ScreenToWorldPoint({screenPoint.x, screenPoint.y, nearDist + 1});
    float dz = b.z - a.z;
    if (std::fabs(dz) < 1e-6f) return {a.x, a.y};  // a ray along the plane: take its start
    // Scales the step from a to b so that z becomes 0: with a.z = -9.7 and b.z = -8.7, dz is 1 and
    // the factor is 9.7.
    Vector3 p = a + (b - a) * (-a.z / dz);
    return {p.x, p.y};
}

RaycastHit2D Physics2D::RaycastScreen(const Camera* camera, Vector3 screenPoint, int layerMask) {
    if (!camera) camera = Camera::Main();
    if (!camera) return {};
    RaycastHit2D hit;
    // The point is filled in even when no collider is found there, so test hit.collider to learn
    // whether something was hit.
    hit.point = ScreenToWorld(*camera, screenPoint);
    hit.collider = OverlapPoint(hit.point, layerMask);
    return hit;
}

bool Physics2D::QueriesHitTriggers() {
    auto* s = CurrentState();
    // Reads as true when there is no current world; setting it then has no effect.
    return !s || s->queriesHitTriggers;
}

void Physics2D::SetQueriesHitTriggers(bool on) {
    if (auto* s = CurrentState()) s->queriesHitTriggers = on;
}

}  // namespace engine
