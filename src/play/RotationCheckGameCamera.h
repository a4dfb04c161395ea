#pragma once
// Fits the main camera's zoom to how the device is held: the portrait size
// held upright, upside down or lying face up, the landscape size on its side.
#include "engine/Component.h"

namespace game {

enum class DeviceOrientation { Unknown, Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, FaceUp, FaceDown };

class RotationCheckGameCamera : public engine::Component {
public:
    static constexpr float kPortraitSize = 5.7f;
    static constexpr float kLandscapeSize = 3.4f;
    // How the device is held; the platform layer sets it.
    static inline DeviceOrientation deviceOrientation = DeviceOrientation::Unknown;

protected:
    void OnUpdate() override;
};

}  // namespace game
