#pragma once
// The part of a Filled image that shows, as a polygon in the image's unit
// square (u right, v up, 0..1), to be drawn as a fan from its first point.
//
//   Horizontal  origin 0 fills from the left, 1 from the right
//   Vertical    origin 0 from the bottom, 1 from the top
//   Radial90    about a corner: 0 bottom left, 1 top left, 2 top right, 3 bottom right
//   Radial180   about an edge's middle: 0 bottom, 1 left, 2 top, 3 right
//   Radial360   about the centre, starting at 0 bottom, 1 right, 2 top, 3 left
// Radial fills sweep clockwise unless clockwise is false.
#include <vector>

#include "engine/Image.h"
#include "engine/Math.h"

namespace window {

class ImageFill {
public:
    // Empty when nothing shows (amount 0 or less).
    static std::vector<engine::Vector2> Region(engine::FillMethod method, int origin, bool clockwise, float amount);
};

}  // namespace window
