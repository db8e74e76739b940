// The tutorial's side of running out of energy: the way to the energy store when a level cannot start,
// and the energy store's protected coin button, which gives the tutorial's one-time top-up.
#pragma once

namespace game {

class HeartStoreLayer;

class OnboardingEnergy {
  public:
    OnboardingEnergy() = delete;

    static constexpr const char* GuideId = "energy-restore";

    // Operation guides are on and the energy lesson's rule is not switched off.
    [[nodiscard]] static bool Enabled();
    // Enabled, marked pending, the top-up not yet claimed and the lesson not completed.
    [[nodiscard]] static bool Pending();
    // While it holds, the energy store's coin button gives the top-up and its other offers do nothing.
    [[nodiscard]] static bool ProtectWindow();
    // The protected coin button: the top-up, once per player. False when refused.
    static bool Claim(HeartStoreLayer* window);
    // Settles the saved state with the asset store (a claimed top-up completes the lesson).
    static void Reconcile();

    // Opens the energy store (screen HEART). The energy lesson, when there is one, arms itself here.
    static void OpenForInsufficientEnergy();
};

}  // namespace game
