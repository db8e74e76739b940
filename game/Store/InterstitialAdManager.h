// The full-screen adverts the game imposes. What stands here today is what the level asks of it:
// whether one is on screen (the clock, the HUD and the picking stand still while it is).
#pragma once

#include "game/Core/MonoSingleton.h"

namespace game {

class InterstitialAdManager : public MonoSingleton<InterstitialAdManager> {
  public:
    // A request is active, from its acceptance until it finishes.
    [[nodiscard]] bool IsShowing() const { return isShowing_; }
    // Whether the live manager, if any, shows an advert now.
    [[nodiscard]] static bool AnyShowing() {
        const InterstitialAdManager* ads = Existing();
        return ads && ads->IsShowing();
    }

  protected:
    bool isShowing_ = false;
};

}  // namespace game
