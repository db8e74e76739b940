// What the lesson runner tells the rest of the game: whether a blocking lesson is on screen and
// whether a home chapter lesson is due. Both stay false while no lesson runs.
#pragma once

namespace game {

class OnboardingRunner {
  public:
    OnboardingRunner() = delete;

    // A strong (blocking) lesson's overlay is visible and not leaving.
    [[nodiscard]] static bool StrongActive() { return strongActive_; }
    // A home chapter lesson is due.
    [[nodiscard]] static bool NeedsHomeGuide() { return needsHomeGuide_; }

    static void SetStrongActive(bool active) { strongActive_ = active; }
    static void SetNeedsHomeGuide(bool due) { needsHomeGuide_ = due; }
    static void Reset() { strongActive_ = needsHomeGuide_ = false; }

  private:
    static inline bool strongActive_ = false;
    static inline bool needsHomeGuide_ = false;
};

}  // namespace game
