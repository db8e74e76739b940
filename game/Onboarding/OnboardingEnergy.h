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
    // Pending, teaching on and the lesson not skipped: the guide teaches it, and the home screen holds
    // back its popups meanwhile.
    [[nodiscard]] static bool TeachingPending();
    // While it holds, the energy store's coin button gives the top-up and its other offers do nothing.
    [[nodiscard]] static bool ProtectWindow();
    // The protected coin button: the top-up, once per player, saved with the lesson completed in one
    // claim. False when refused or when it could not be saved (then nothing changed).
    static bool Claim(HeartStoreLayer* window);
    // Settles the saved state with the asset store (a claimed top-up completes the lesson).
    static void Reconcile();

    // Every place that finds the energy too low to start a level: the first time the player is out of
    // energy the lesson is marked pending (saved) and the shown lesson is dropped; in every case the
    // energy store (screen HEART) opens, its transition on unscaled time.
    static void OpenForInsufficientEnergy();
    // The energy store open in the scene, or null.
    [[nodiscard]] static HeartStoreLayer* OpenWindow();
};

}  // namespace game
