// The adverts the player asks for (a revive, energy, a doubled reward). What stands here today is
// what the level asks of it: whether a request is being shown (the clock and the HUD stand still).
#pragma once

#include "game/Core/MonoSingleton.h"

namespace game {

class RewardedAdManager : public MonoSingleton<RewardedAdManager> {
  public:
    // A show request is active or its advert is displayed.
    [[nodiscard]] bool IsBusy() const { return hasActiveShowRequest_ || hasDisplayed_; }
    // Whether the live manager, if any, is busy.
    [[nodiscard]] static bool AnyBusy() {
        const RewardedAdManager* ads = Existing();
        return ads && ads->IsBusy();
    }

  protected:
    bool hasActiveShowRequest_ = false;
    bool hasDisplayed_ = false;
};

}  // namespace game
