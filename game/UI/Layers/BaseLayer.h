// Base of the screens that want a show transition other than the scale, or a screen id of their own;
// a screen object without one is valid and scales in.
#pragma once

#include "game/UI/Layers/LAYERS.h"

#include "engine/core/Component.h"

#include <cstdint>

namespace game {

enum class ShowTransition : std::int32_t {
    None = 0,
    FadeIn = 1,
    ScaleIn = 2,
    SlideInFromRight = 3,
    SlideInFromLeft = 4,
    SlideInFromTop = 5,
    SlideInFromBottom = 6,
    WarningDialogIntro = 7,
};

// Concrete screens derive engine::ComponentBase<Screen, BaseLayer>.
class BaseLayer : public engine::Component {
  public:
    ShowTransition showTransition = ShowTransition::ScaleIn;
    float introScaleDuration = 0.2f;
    float introShakeDuration = 0.32f;
    float introShakeStrength = 18.0f;  // horizontal; vertical is 0.55 of it
    std::int32_t introShakeVibrato = 22;

    [[nodiscard]] virtual LAYERS GetLayerType() const = 0;
};

}  // namespace game
