/*
 * Shakes the main camera through a single tween with a fixed id, by which the next call finds and
 * completes it.
 */
#include "pieces/CameraShake.h"

#include "engine/Camera.h"
#include "engine/Tween.h"

namespace game {

namespace {
constexpr const char* kShakeId = "MainCameraShake";
}

void ShakeMainCamera(float duration, float strength) {
    engine::Camera* camera = engine::Camera::Main();
    if (!camera) return;
    engine::tween::Kill(kShakeId, true);
    engine::tween::Shake(camera->transform(), duration, strength, 10, 90, false, true).SetId(kShakeId);
}

}  // namespace game
