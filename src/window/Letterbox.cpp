/*
 * Fits the frame into the window and converts points between the two pixel spaces, flipping y.
 */
#include "window/Letterbox.h"

#include <algorithm>

namespace window {

Letterbox Letterbox::Fit(int frameWidth, int frameHeight, float windowWidth, float windowHeight) {
    Letterbox box;
    box.frameWidth = std::max(frameWidth, 1);
    box.frameHeight = std::max(frameHeight, 1);
    windowWidth = std::max(windowWidth, 1.f);
    windowHeight = std::max(windowHeight, 1.f);
    // The tighter axis decides: a 1080x1920 frame in a 1000x1000 window gets min(0.926, 0.521), so
    // it is 562.5 wide and 1000 high, with x = 218.75 and y = 0.
    float scale = std::min(windowWidth / static_cast<float>(box.frameWidth), windowHeight / static_cast<float>(box.frameHeight));
    box.width = static_cast<float>(box.frameWidth) * scale;
    box.height = static_cast<float>(box.frameHeight) * scale;
    box.x = (windowWidth - box.width) * 0.5f;
    box.y = (windowHeight - box.height) * 0.5f;
    return box;
}

// Points on the bars are not clamped and land outside the frame's range; Contains tells them
// apart.
engine::Vector2 Letterbox::WindowToScreen(engine::Vector2 window) const {
    float s = scale();
    return {(window.x - x) / s, static_cast<float>(frameHeight) - (window.y - y) / s};
}

engine::Vector2 Letterbox::ScreenToWindow(engine::Vector2 screen) const {
    float s = scale();
    return {x + screen.x * s, y + (static_cast<float>(frameHeight) - screen.y) * s};
}

bool Letterbox::Contains(engine::Vector2 window) const {
    return window.x >= x && window.x <= x + width && window.y >= y && window.y <= y + height;
}

}  // namespace window
