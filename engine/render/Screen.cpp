/*
 * Stores the screen's figures as process-wide values, 360 by 640 pixels until a size is set.
 */
#include "engine/render/Screen.h"

namespace engine {

namespace {
int screenWidth = 360;
int screenHeight = 640;
float screenDpi = 160.0f;
Rect safe;
RefreshRate refresh;
}  // namespace

int Screen::width() {
    return screenWidth;
}
int Screen::height() {
    return screenHeight;
}
float Screen::dpi() {
    return screenDpi;
}
Rect Screen::safeArea() {
    // The whole-screen fallback is worked out on each call, so it follows later size changes.
    if (safe.width <= 0 || safe.height <= 0)
        return Rect(0, 0, static_cast<float>(screenWidth), static_cast<float>(screenHeight));
    return safe;
}
void Screen::SetSize(int width, int height) {
    // A size of 0 or less becomes 1, so dividing by the width or height stays possible.
    screenWidth = width > 0 ? width : 1;
    screenHeight = height > 0 ? height : 1;
}
RefreshRate Screen::refreshRate() {
    return refresh;
}
void Screen::SetRefreshRate(RefreshRate rate) {
    refresh = rate;
}
void Screen::SetDpi(float dpi) {
    screenDpi = dpi;
}
void Screen::SetSafeArea(const Rect& area) {
    safe = area;
}

}  // namespace engine
