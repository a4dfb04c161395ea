#pragma once
// A UI image: sprite name, tint with alpha, and how the sprite fills the rectangle.
//
// fillAmount (0..1, clamped) shows part of a Filled image along fillMethod.
// overrideSprite, when set (a selectable's sprite-swap state), is drawn in
// place of sprite. SetNativeSize gives the rectangle the sprite's size from
// SpriteSizes (100 x 100 for a sprite never registered).
#include <map>
#include <string>
#include <string_view>

#include "engine/Canvas.h"

namespace engine {

// Pixel sizes of sprites by name, for SetNativeSize and layout. Process-wide.
class SpriteSizes {
public:
    static void Set(std::string name, float width, float height);
    static Vector2 Get(std::string_view name);  // 100 x 100 when unknown
    static bool Has(std::string_view name);
    static void Clear();
};

enum class ImageType { Simple, Sliced, Tiled, Filled };
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

class Image : public Graphic {
public:
    std::string sprite;
    std::string overrideSprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;  // which edge or corner filling starts from, as the window draws it
    bool fillClockwise = true;
    bool fillCenter = true;  // sliced: draw the middle part
    bool preserveAspect = false;

    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount);  // clamped to 0..1; NaN reads as 0

    const std::string& activeSprite() const { return overrideSprite.empty() ? sprite : overrideSprite; }

    // Collapses the anchors to a point and sets the size to the sprite's.
    void SetNativeSize();

private:
    float fillAmount_ = 1;
};

}  // namespace engine
