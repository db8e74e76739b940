#include "game/Onboarding/OnboardingAttempt.h"

#include "game/Onboarding/OnboardingRunner.h"

namespace game {

void OnboardingAttempt::Begin(const UserLevelDataModel& level) {
    Package = level.PackageId;
    SubLevel = level.CurrentSubLevel;
    ++Version;
    Reviving = false;
    FreeReviveUsed = false;
    // The runner's state of the last level; whether a home lesson is due is not the level's.
    OnboardingRunner::SetStrongActive(false);
    OnboardingRunner::SetChoiceDialogOpen(false);
    OnboardingRunner::SetAllowedGift(nullptr, false);
}

}  // namespace game
