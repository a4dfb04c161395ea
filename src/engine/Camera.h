#pragma once
// A view of the world. The camera sits at its transform's position and looks
// along its transform's forward axis (+z with no rotation; scale is ignored).
// Orthographic: orthographicSize is half the view height in world units, the
// width follows the aspect of the camera's pixel rectangle. Perspective:
// fieldOfView is the vertical angle in degrees.
//
// Spaces:
//   viewport  (0,0) bottom-left to (1,1) top-right of the camera's own rect;
//             z = distance in front of the camera in world units
//   screen    pixels of the whole Screen, origin bottom-left; the camera's
//             normalized `rect` picks its part of the screen; z as above
// Every "ToWorld" conversion takes that distance in z (for the perspective
// case it is what picks the point along the ray). The orthographic
// conversions invert each other exactly up to float rounding.
//
// To carry a point from one camera's view into another's (a piece on the
// board camera flying to a counter on the UI camera), go through the shared
// screen: OtherCameraWorld below, or by hand
//   to.ScreenToWorldPoint(from.WorldToScreenPoint(p))
// which keeps the point's distance in front of the camera.
//
// Camera::Main() is the first active, enabled camera (in creation order)
// whose object is tagged "MainCamera"; null when there is none.
#include <cstdint>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class World;

class Camera : public Component {
public:
    enum class ClearFlags { SolidColor, Depth, Nothing };
    static constexpr const char* kMainCameraTag = "MainCamera";

    Camera();

    bool orthographic = true;
    // Half the view height in world units; the default shows the default
    // 1280-pixel-high screen one world unit per pixel.
    float orthographicSize = 640;
    float fieldOfView = 60;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    float depth = 0;  // cameras draw in increasing depth
    Rect rect{0, 0, 1, 1};  // normalized part of the screen
    Color backgroundColor{0.19f, 0.30f, 0.47f, 0};
    ClearFlags clearFlags = ClearFlags::SolidColor;
    uint32_t cullingMask = 0xffffffffu;  // bit n: draws objects of layer n

    bool SeesLayer(int layer) const { return layer >= 0 && layer < 32 && ((cullingMask >> layer) & 1u); }

    // The camera's part of the screen in pixels.
    Rect pixelRect() const;
    float pixelWidth() const { return pixelRect().width; }
    float pixelHeight() const { return pixelRect().height; }
    float aspect() const;

    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 ScreenToViewportPoint(Vector3 screen) const;
    Vector3 ViewportToScreenPoint(Vector3 viewport) const;

    // A world point seen by `from`, turned into the world point of `to` under
    // the same screen pixel, at the same distance in front of the camera.
    static Vector3 OtherCameraWorld(const Camera& from, const Camera& to, Vector3 worldPoint);

    static Camera* Main();
    // Active, enabled cameras of the current world by depth (creation order among equals).
    static std::vector<Camera*> AllCameras();
    static int AllCamerasCount();

protected:
    bool WantsUpdate() const override { return false; }
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class CameraRegistry;
    Vector3 ToView(Vector3 world) const;
    Vector3 FromView(Vector3 view) const;
    uint64_t creation_;
};

}  // namespace engine
