/*
 * Asks the lesson runner about this object alone; point and camera are ignored.
 */
#include "game/Onboarding/OnboardingInputGuard.h"

#include "game/Onboarding/OnboardingRunner.h"

namespace game {

bool OnboardingInputGuard::IsRaycastLocationValid(glm::vec2, const engine::Camera*) {
    return OnboardingRunner::AllowsUI(gameObject());
}

}  // namespace game
