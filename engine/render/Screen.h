// The size of the window (or of the headless screen) in pixels, its safe area and density. The runner
// sets them when the window opens or changes; tests set them directly.
#pragma once

#include "engine/render/Rect.h"

namespace engine {

// The display's refresh rate as a ratio (0/1 when the display does not say).
struct RefreshRate {
    unsigned numerator = 0;
    unsigned denominator = 1;
    [[nodiscard]] double value() const { return denominator == 0 ? 0.0 : double(numerator) / denominator; }
};

class Screen {
  public:
    static int width();
    static int height();
    static float dpi();
    // The part of the screen not covered by notches or rounded corners (the whole screen on a desktop).
    static Rect safeArea();

    // Of the display mode the window is on; unknown when headless.
    static RefreshRate refreshRate();

    static void SetSize(int width, int height);
    static void SetRefreshRate(RefreshRate rate);
    static void SetDpi(float dpi);
    // An empty rectangle resets the safe area to the whole screen.
    static void SetSafeArea(const Rect& area);
};

}  // namespace engine
