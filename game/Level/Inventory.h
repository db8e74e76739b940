// The dock of the level: the row of slots under the box that tapped gifts fly into. What stands here
// today is the scale of the gifts in the dock, which grows from phones to tablets.
#pragma once

#include "game/Core/MonoSingleton.h"

namespace game {

class Inventory : public MonoSingleton<Inventory> {
  public:
    static constexpr float kTabletAspectRatio = 0.75f;
    // Width/height at which the dock gifts reach their largest scale.
    float tabletAspectRatio = kTabletAspectRatio;
    static constexpr float tabletDockItemScaleMultiplier = 1.8f;
    // The phone ratio at and below which the factor is 1.
    static constexpr float ReferenceDockAspectRatio = 0.46141216f;

    // The factor on the dock gifts' scale for the current screen.
    [[nodiscard]] float DockItemScaleMultiplier() const;
    // The same with another tablet ratio (a flight when no dock stands).
    [[nodiscard]] static float ScreenDockItemScaleMultiplier(float tabletAspectRatio);
    // The same for a screen of `aspect` (width / height).
    [[nodiscard]] static float DockItemScaleMultiplierFor(float aspect, float tabletAspectRatio);
};

}  // namespace game
