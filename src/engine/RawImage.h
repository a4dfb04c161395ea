#pragma once
// A UI image drawn from a texture made at run time, with the part of it to show.
#include <memory>

#include "engine/Canvas.h"

namespace engine {

class Texture2D;

class RawImage : public Graphic {
public:
    std::shared_ptr<Texture2D> texture;
    Rect uvRect{0, 0, 1, 1};  // in texture coordinates, 0..1
};

}  // namespace engine
