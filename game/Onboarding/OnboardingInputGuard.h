// The gate a strong lesson puts on every graphic: a touch on its element passes only when the lesson
// runner allows that element (OnboardingRunner::AllowsUI). Guards stay once added; while no strong
// lesson or choice dialog is shown they let everything through.
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/EventHandlers.h"

namespace game {

class OnboardingInputGuard : public engine::ComponentBase<OnboardingInputGuard>,
                             public engine::ICanvasRaycastFilter {
  public:
    bool IsRaycastLocationValid(glm::vec2 screenPoint, const engine::Camera* eventCamera) override;
};

}  // namespace game
