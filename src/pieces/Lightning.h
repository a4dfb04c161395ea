#pragma once
// The lightning bolt drawn by a teleport between two objects: a line with a
// few bend points that jump every 1/frequency seconds. It fades out and goes
// away by itself once one of its ends is gone or inactive.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/LineRenderer.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Transform.h"

namespace game {

class Lightning : public engine::Component {
public:
    static constexpr const char* kTemplateName = "Lightning";
    static constexpr const char* kFadeOutClip = "LightningFadeOut";

    engine::Vector3 a{}, b{};
    int bend = 2;
    std::vector<engine::Vector3> bendPoint;
    engine::Color color = engine::Color::White();
    bool destroing = false;
    float distance = 0;
    engine::Ref<engine::Transform> end, start;
    float frequency = 20;
    float lastTime = -100;
    // The line renderer of this same object, taken in the start step.
    engine::LineRenderer* line = nullptr;
    std::string sortingLayer = "Default";
    int sortingOrder = 0;

    // A new copy of the "Lightning" template under the board's slot group,
    // one unit nearer the camera; null when it cannot be made.
    static Lightning* CreateLightning(int bend, engine::Transform* start, engine::Transform* end,
                                      engine::Color color);
    // Starts the fade-out.
    void Remove();

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    engine::Routine FadeOut();
    void UpdateVertices();
};

}  // namespace game
