#include "game/Onboarding/OnboardingEnergy.h"

#include "game/UI/Pages.h"

namespace game {

void OnboardingEnergy::OpenForInsufficientEnergy() {
    if (Pages* pages = Pages::Instance()) pages->Open(LAYERS::HEART);
}

}  // namespace game
