#pragma once
// A sprite drawn at its object's transform: sprite name, tint with alpha, flips.
// No art ships with the game; the window draws procedural art chosen by name.
//
// The sprite is centred on the transform. Its size in world units at scale 1
// is `size` when set (both components above zero), else kDefaultSize; the
// transform's rotation and scale (parents' included) apply on top, and
// bounds() is the world box around the result. With drawMode Sliced or Tiled
// the window stretches the art to `size` instead of scaling it.
#include <string>

#include "engine/Renderer.h"

namespace engine {

class SpriteRenderer : public Renderer {
public:
    enum class DrawMode { Simple, Sliced, Tiled };
    static constexpr Vector2 kDefaultSize{68, 68};

    std::string sprite;
    Color color = Color::White();
    bool flipX = false;
    bool flipY = false;
    Vector2 size{};  // zero: kDefaultSize
    DrawMode drawMode = DrawMode::Simple;

    // The size used for drawing and bounds, before the transform.
    Vector2 drawSize() const { return size.x > 0 && size.y > 0 ? size : kDefaultSize; }
    Bounds bounds() const override {
        Vector2 half = drawSize() * 0.5f;
        const Affine& m = transform().localToWorld();
        Bounds b{m.Point({-half.x, -half.y, 0}), {}};
        b.Encapsulate(m.Point({half.x, -half.y, 0}));
        b.Encapsulate(m.Point({-half.x, half.y, 0}));
        b.Encapsulate(m.Point({half.x, half.y, 0}));
        return b;
    }
};

}  // namespace engine
