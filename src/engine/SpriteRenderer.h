#pragma once
// A sprite drawn at its object's transform: sprite name, tint with alpha, flips.
// No art ships with the game; the window draws procedural art chosen by name.
#include <string>

#include "engine/Renderer.h"

namespace engine {

class SpriteRenderer : public Renderer {
public:
    std::string sprite;
    Color color = Color::White();
    bool flipX = false;
    bool flipY = false;
};

}  // namespace engine
