// The full-screen adverts the game imposes. What stands here today is what the level asks of it:
// whether one is on screen (the clock, the HUD and the picking stand still while it is), whether one is
// loaded, and the requests of the level's panels. No interstitial network is wired yet, so none is
// loaded and a request is only logged; tests stand in for the network.
#pragma once

#include "game/Core/MonoSingleton.h"
#include "game/Store/AdStage.h"

#include <functional>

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
    // An interstitial is loaded and could show now.
    [[nodiscard]] static bool IsAdReady();
    // Shows a loaded interstitial for the stage when `isStillValid` (if given) still holds.
    static void ShowInterstitial(AdStage stage, std::function<bool()> isStillValid);

    // Tests stand in for the network: whether one is loaded, and what a show request does.
    static void SetReadyForTests(bool ready) { readyForTests_ = ready; }
    static void SetShowHookForTests(std::function<void(AdStage)> hook) { showHook_ = std::move(hook); }
    static void ResetForTests() {
        readyForTests_ = false;
        showHook_ = nullptr;
    }

  protected:
    bool isShowing_ = false;

  private:
    static inline bool readyForTests_ = false;
    static inline std::function<void(AdStage)> showHook_;
};

}  // namespace game
