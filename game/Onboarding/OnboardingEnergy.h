// The tutorial's side of running out of energy: the way to the energy store when a level cannot start.
#pragma once

namespace game {

class OnboardingEnergy {
  public:
    OnboardingEnergy() = delete;

    // Opens the energy store (screen HEART). The energy lesson, when there is one, arms itself here.
    static void OpenForInsufficientEnergy();
};

}  // namespace game
