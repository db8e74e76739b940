/*
 * Maps the screen's width/height linearly from the reference ratio to the tablet ratio and turns
 * the result into a scale factor.
 */
#include "game/Level/Inventory.h"

#include "engine/render/Screen.h"

#include <algorithm>

namespace game {

float Inventory::DockItemScaleMultiplier() const {
    return ScreenDockItemScaleMultiplier(tabletAspectRatio);
}

float Inventory::ScreenDockItemScaleMultiplier(float tabletAspectRatio) {
    // A height of 0 counts as 1, which avoids dividing by zero.
    const float aspect = static_cast<float>(engine::Screen::width()) /
                         static_cast<float>(std::max(engine::Screen::height(), 1));
    return DockItemScaleMultiplierFor(aspect, tabletAspectRatio);
}

float Inventory::DockItemScaleMultiplierFor(float aspect, float tabletAspectRatio) {
    const float span = tabletAspectRatio - ReferenceDockAspectRatio;
    // With a tablet ratio of 0.75, an aspect of 0.6 gives t of about 0.48 and a factor of about
    // 1.38.
    const float t = span == 0 ? 0.0f : std::clamp((aspect - ReferenceDockAspectRatio) / span, 0.0f, 1.0f);
    return 1.0f + t * (tabletDockItemScaleMultiplier - 1.0f);
}

}  // namespace game
