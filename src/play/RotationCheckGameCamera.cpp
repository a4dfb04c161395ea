/*
 * Each update matches the main camera's zoom to the held orientation; Unknown and FaceDown fit
 * neither group and leave it alone.
 */
#include "play/RotationCheckGameCamera.h"

#include "engine/Camera.h"

namespace game {

void RotationCheckGameCamera::OnUpdate() {
    engine::Camera* cam = engine::Camera::Main();
    if (!cam) return;
    const DeviceOrientation o = deviceOrientation;
    const bool upright = o == DeviceOrientation::Portrait || o == DeviceOrientation::PortraitUpsideDown ||
                         o == DeviceOrientation::FaceUp;
    const bool side = o == DeviceOrientation::LandscapeLeft || o == DeviceOrientation::LandscapeRight;
    // The landscape size replaces only the exact portrait size, so another zoom survives on the
    // side.
    if (cam->orthographicSize != kPortraitSize && upright)
        cam->orthographicSize = kPortraitSize;
    else if (cam->orthographicSize == kPortraitSize && side)
        cam->orthographicSize = kLandscapeSize;
}

}  // namespace game
