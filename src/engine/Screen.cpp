/*
 * Keeps the display settings in one function-local static, built on first use and shared by the
 * whole process; the accessors below read or write it directly. Sizes and density are clamped from
 * below as they are stored, so Aspect() never divides by zero.
 */
#include "engine/Screen.h"

#include <algorithm>
#include <optional>

namespace engine {
namespace {
struct State {
    int width = 720;
    int height = 1280;
    float dpi = 320;
    ScreenOrientation orientation = ScreenOrientation::Portrait;
    // Empty stands for the whole screen, computed on request, so it follows later size changes.
    std::optional<Rect> safeArea;
    int sleepTimeout = Screen::kSystemSetting;
};
State& state() {
    static State s;
    return s;
}
}  // namespace

int Screen::Width() { return state().width; }
int Screen::Height() { return state().height; }
void Screen::SetResolution(int width, int height) {
    SetWidth(width);
    SetHeight(height);
}
void Screen::SetWidth(int width) { state().width = std::max(1, width); }
void Screen::SetHeight(int height) { state().height = std::max(1, height); }

float Screen::Dpi() { return state().dpi; }
// The comparison is false for NaN as well, so NaN is stored as 0.
void Screen::SetDpi(float dpi) { state().dpi = dpi > 0 ? dpi : 0; }

ScreenOrientation Screen::Orientation() { return state().orientation; }
void Screen::SetOrientation(ScreenOrientation o) { state().orientation = o; }
bool Screen::IsLandscape() {
    ScreenOrientation o = state().orientation;
    // AutoRotation names no side, so the size decides: 1280 x 720 is landscape, a square is not.
    if (o == ScreenOrientation::AutoRotation) return Width() > Height();
    return o == ScreenOrientation::LandscapeLeft || o == ScreenOrientation::LandscapeRight;
}

Rect Screen::SafeArea() {
    const State& s = state();
    return s.safeArea ? *s.safeArea : Rect{0, 0, static_cast<float>(s.width), static_cast<float>(s.height)};
}
void Screen::SetSafeArea(Rect area) { state().safeArea = area; }
void Screen::ClearSafeArea() { state().safeArea.reset(); }

int Screen::SleepTimeout() { return state().sleepTimeout; }
void Screen::SetSleepTimeout(int value) { state().sleepTimeout = value; }

void Screen::Reset() { state() = State{}; }

}  // namespace engine
