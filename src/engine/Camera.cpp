/*
 * Converts points between world, viewport and screen space, and finds the cameras of the current
 * world. Enabling a camera puts it in a per-world registry sorted by creation; disabling or
 * destroying it takes it out, so the lookups walk only that list. A world point goes through view
 * space to viewport fractions and then to pixels, and the reverse path undoes those steps with the
 * same half extents.
 */
#include "engine/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/Transform.h"
#include "engine/World.h"

namespace engine {

// The enabled cameras of a world, kept in creation order so Main() and
// AllCameras() need no scan over every component.
class CameraRegistry : public WorldService {
public:
    explicit CameraRegistry(World&) {}
    void Add(Camera* c) {
        // A second add of the same camera is ignored, so a lookup cannot return it twice.
        if (std::find(cameras.begin(), cameras.end(), c) != cameras.end()) return;
        // A camera enabled again returns to its creation place rather than the end: with cameras 1
        // and 3 listed, enabling 2 inserts it between them.
        auto at = std::upper_bound(cameras.begin(), cameras.end(), c,
                                   [](const Camera* a, const Camera* b) { return a->creation_ < b->creation_; });
        cameras.insert(at, c);
    }
    void Remove(Camera* c) { std::erase(cameras, c); }
    std::vector<Camera*> cameras;
};

namespace {
uint64_t NextCameraIndex() {
    static uint64_t next = 0;
    return ++next;
}
// Keeps a degenerate distance or size from dividing by zero.
float NonZero(float v) {
    // The sign is kept, so a tiny negative distance still counts as behind the camera; exactly 0
    // becomes +1e-6.
    constexpr float kTiny = 1e-6f;
    if (std::fabs(v) >= kTiny) return v;
    return v < 0 ? -kTiny : kTiny;
}
}  // namespace

Camera::Camera() : creation_(NextCameraIndex()) {}

void Camera::OnEnable() { world().Service<CameraRegistry>().Add(this); }
void Camera::OnDisable() {
    if (auto* r = world().FindService<CameraRegistry>()) r->Remove(this);
}
void Camera::OnDestroy() {
    if (auto* r = world().FindService<CameraRegistry>()) r->Remove(this);
}

Rect Camera::pixelRect() const {
    const float w = static_cast<float>(Screen::Width());
    const float h = static_cast<float>(Screen::Height());
    return {rect.x * w, rect.y * h, rect.width * w, rect.height * h};
}

float Camera::aspect() const {
    Rect r = pixelRect();
    return r.width / NonZero(r.height);
}

Vector3 Camera::ToView(Vector3 world) const {
    const Transform& t = transform();
    Vector3 d = world - t.position();
    Quaternion q = t.rotation();
    // The inverse rotation turns a world offset into camera axes, leaving z as the distance along
    // the view direction. FromView undoes this, so the two must change together.
    return q.IsIdentity() ? d : q.Inverse() * d;
}

Vector3 Camera::FromView(Vector3 view) const {
    const Transform& t = transform();
    Quaternion q = t.rotation();
    return t.position() + (q.IsIdentity() ? view : q * view);
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    Vector3 v = ToView(world);
    if (orthographic) {
        float halfH = NonZero(orthographicSize);
        float halfW = NonZero(orthographicSize * aspect());
        // Dividing by the half extent gives -1 to 1 across the view, then halving and adding 0.5
        // gives 0 to 1. With orthographicSize 640, a point 320 above the axis lands at 320 / 640 *
        // 0.5 + 0.5 = 0.75.
        return {v.x / halfW * 0.5f + 0.5f, v.y / halfH * 0.5f + 0.5f, v.z};
    }
    float tanHalf = std::tan(fieldOfView * 0.5f * kDeg2Rad);
    // The visible half height grows with distance: at 60 degrees and z = 10 it is about 5.77.
    // Behind the camera it is negative, so such points come out mirrored; callers can tell them by
    // z.
    float halfH = NonZero(v.z * tanHalf);
    float halfW = NonZero(v.z * tanHalf * aspect());
    return {v.x / halfW * 0.5f + 0.5f, v.y / halfH * 0.5f + 0.5f, v.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
    float halfH, halfW;
    if (orthographic) {
        halfH = orthographicSize;
    } else {
        // With z = 0 both half extents are 0 in perspective, and every viewport point maps to the
        // camera's own position.
        halfH = viewport.z * std::tan(fieldOfView * 0.5f * kDeg2Rad);
    }
    halfW = halfH * aspect();
    return FromView({(viewport.x - 0.5f) * 2.f * halfW, (viewport.y - 0.5f) * 2.f * halfH, viewport.z});
}

Vector3 Camera::ViewportToScreenPoint(Vector3 viewport) const {
    Rect r = pixelRect();
    return {r.x + viewport.x * r.width, r.y + viewport.y * r.height, viewport.z};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 screen) const {
    Rect r = pixelRect();
    return {(screen.x - r.x) / NonZero(r.width), (screen.y - r.y) / NonZero(r.height), screen.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }

Vector3 Camera::OtherCameraWorld(const Camera& from, const Camera& to, Vector3 worldPoint) {
    return to.ScreenToWorldPoint(from.WorldToScreenPoint(worldPoint));
}

Camera* Camera::Main() {
    World* w = World::Current();
    if (!w) return nullptr;
    auto* r = w->FindService<CameraRegistry>();
    if (!r) return nullptr;
    // The tag is read on each call, so retagging an object takes effect without registering its
    // camera again.
    for (Camera* c : r->cameras)
        if (c->gameObject().tag() == kMainCameraTag && c->isActiveAndEnabled()) return c;
    return nullptr;
}

std::vector<Camera*> Camera::AllCameras() {
    World* w = World::Current();
    auto* r = w ? w->FindService<CameraRegistry>() : nullptr;
    if (!r) return {};
    std::vector<Camera*> out;
    for (Camera* c : r->cameras)
        if (c->isActiveAndEnabled()) out.push_back(c);
    // The sort must be stable: the registry's creation order is what decides between cameras of
    // equal depth.
    std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return out;
}

int Camera::AllCamerasCount() { return static_cast<int>(AllCameras().size()); }

}  // namespace engine
