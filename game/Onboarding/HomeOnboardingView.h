// The tutorial's view of the home screen: whether the home is uncovered (no screen of the layer
// manager is shown) and whether newly unlocked entry icons are being revealed.
#pragma once

#include "engine/core/Component.h"

namespace game {

class HomeOnboardingView : public engine::ComponentBase<HomeOnboardingView> {
  public:
    // Active and enabled, the layer manager exists and none of its screens is active.
    [[nodiscard]] bool IsHomeVisible() const;
    [[nodiscard]] bool IsRevealingEntries() const { return revealingEntries_; }
    void SetRevealingEntries(bool revealing) { revealingEntries_ = revealing; }

  private:
    bool revealingEntries_ = false;
};

}  // namespace game
