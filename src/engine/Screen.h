#pragma once
// The display the game draws to: size in pixels, density, orientation.
// Process-wide, like the device it stands for. Headless nothing changes
// these by itself: tests and the window set them. Width, height and
// orientation are independent (setting an orientation does not swap the
// size; the window sets both when it rotates).
//
// Defaults: 720 x 1280 pixels (portrait phone), 320 dpi, Portrait, full
// screen safe area, sleep timeout SystemSetting.
#include "engine/Math.h"

namespace engine {

enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, AutoRotation };

class Screen {
public:
    // Values for SleepTimeout.
    static constexpr int kNeverSleep = -1;
    static constexpr int kSystemSetting = -2;

    static int Width();
    static int Height();
    // Sizes below 1 become 1.
    static void SetResolution(int width, int height);
    static void SetWidth(int width);
    static void SetHeight(int height);
    static float Aspect() { return static_cast<float>(Width()) / static_cast<float>(Height()); }

    static float Dpi();
    static void SetDpi(float dpi);

    static ScreenOrientation Orientation();
    static void SetOrientation(ScreenOrientation o);
    static bool IsLandscape();

    // The part of the screen free of notches, in pixels; the whole screen unless set.
    static Rect SafeArea();
    static void SetSafeArea(Rect area);
    static void ClearSafeArea();

    static int SleepTimeout();
    static void SetSleepTimeout(int value);

    // Back to the defaults above.
    static void Reset();
};

}  // namespace engine
