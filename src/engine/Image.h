#pragma once
// A UI image: sprite name, tint with alpha.
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class Image : public Component {
public:
    std::string sprite;
    Color color = Color::White();

protected:
    bool WantsUpdate() const override { return false; }
};

}  // namespace engine
