#include "game/Onboarding/OnboardingEnergy.h"

#include "game/Economy/UserAssetsController.h"
#include "game/Onboarding/OnboardingRunner.h"
#include "game/UI/Pages.h"

namespace game {

void OnboardingEnergy::OpenForInsufficientEnergy() {
    if (UserAssetsController::GetUserAssetsEnergyDatas() <= 0)
        OnboardingRunner::Notify("energy-insufficient");
    if (Pages* pages = Pages::Instance()) pages->Open(LAYERS::HEART);
}

}  // namespace game
