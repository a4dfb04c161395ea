#pragma once
// Point queries over the 2D colliders of the current world: what is under a
// tap. Among the colliders that contain the point, the topmost is the one
// drawn last:
//   1. the sorting layer, then the order in layer, of the Renderer on the
//      collider's object (an object without one sorts as layer Default, order 0)
//   2. world z of the object, smaller first (nearer the camera)
//   3. the collider created last (a pooled object keeps its first creation)
// Only colliders of active objects that are enabled take part; triggers do
// unless SetQueriesHitTriggers(false). A layer mask (bit n = GameObject layer
// n, -1 for all) narrows a query.
//
// The world keeps a list of the taking-part colliders, so a query is a loop
// over them and nothing else (a board's few hundred cost microseconds).
#include <vector>

#include "engine/Math.h"
#include "engine/World.h"

namespace engine {

class Camera;
class Collider2D;

struct RaycastHit2D {
    Collider2D* collider = nullptr;
    Vector2 point{};  // the world point that was tested
    explicit operator bool() const { return collider != nullptr; }
};

// The per-world collider list and query settings (World::Service<Physics2DState>()).
class Physics2DState final : public WorldService {
public:
    static constexpr int kAllLayers = -1;

    explicit Physics2DState(World&) {}

    Collider2D* OverlapPoint(Vector2 worldPoint, int layerMask = kAllLayers) const;
    // Topmost first.
    std::vector<Collider2D*> OverlapPointAll(Vector2 worldPoint, int layerMask = kAllLayers) const;

    bool queriesHitTriggers = true;

    // The colliders taking part, in no particular order.
    const std::vector<Collider2D*>& colliders() const { return colliders_; }

private:
    friend class Collider2D;
    void Add(Collider2D* c);
    void Remove(Collider2D* c);
    bool Matches(const Collider2D* c, Vector2 p, int layerMask) const;

    std::vector<Collider2D*> colliders_;
};

// Static access to the current world's queries, for game code. Without a
// world every query finds nothing.
class Physics2D {
public:
    static constexpr int kAllLayers = Physics2DState::kAllLayers;

    static Collider2D* OverlapPoint(Vector2 worldPoint, int layerMask = kAllLayers);
    static std::vector<Collider2D*> OverlapPointAll(Vector2 worldPoint, int layerMask = kAllLayers);

    // The collider under a screen pixel (origin bottom-left) seen through
    // camera (null: Camera::Main()). The pixel's ray meets the world plane
    // z = 0 and that point is tested; for the usual orthographic camera
    // looking along +z this is simply the pixel's world x and y. Nothing is
    // hit without a camera.
    static RaycastHit2D RaycastScreen(const Camera* camera, Vector3 screenPoint, int layerMask = kAllLayers);
    // The world point RaycastScreen tests.
    static Vector2 ScreenToWorld(const Camera& camera, Vector3 screenPoint);

    static bool QueriesHitTriggers();
    static void SetQueriesHitTriggers(bool on);
};

}  // namespace engine
