// The tutorial's way into the energy store when the player lacks the energy of a level start.
#pragma once

namespace game {

class OnboardingEnergy {
  public:
    OnboardingEnergy() = delete;
    // At 0 energy the tutorial hears "energy-insufficient" (its energy lesson waits for it); then the
    // energy store opens.
    static void OpenForInsufficientEnergy();
};

}  // namespace game
