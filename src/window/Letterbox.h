#pragma once
// Where the game's frame (the engine screen, portrait) lies in the window:
// the largest rectangle of the frame's aspect that fits, centred, with bars
// on the two other sides. Window pixels have their origin at the top left,
// y down; engine screen pixels at the bottom left, y up.
#include "engine/Math.h"

namespace window {

struct Letterbox {
    float x = 0, y = 0, width = 1, height = 1;  // the frame's place in window pixels
    int frameWidth = 1, frameHeight = 1;

    // Sizes below 1 count as 1.
    static Letterbox Fit(int frameWidth, int frameHeight, float windowWidth, float windowHeight);

    // Window pixels per screen pixel.
    float scale() const { return width / static_cast<float>(frameWidth); }
    engine::Vector2 WindowToScreen(engine::Vector2 window) const;
    engine::Vector2 ScreenToWindow(engine::Vector2 screen) const;
    // On the frame, not on a bar (edges included).
    bool Contains(engine::Vector2 window) const;
};

}  // namespace window
