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
    // Asks for the entries to be refreshed: on a later frame each entry under the home shows or hides
    // by its ShouldShow.
    void RequestRefresh() { refreshRequested_ = true; }
    [[nodiscard]] bool IsRefreshRequested() const { return refreshRequested_; }

  protected:
    void Update() override;

  private:
    bool revealingEntries_ = false;
    bool refreshRequested_ = false;
};

}  // namespace game
