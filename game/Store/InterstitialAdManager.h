// The full-screen adverts the game imposes. What stands here today is what the level asks of it:
// whether one is on screen (the clock, the HUD and the picking stand still while it is), whether one is
// loaded, and the level's preloading session. No advert service delivers interstitials yet, so none
// is ever loaded and none shows.
#pragma once

#include "game/Core/MonoSingleton.h"
#include "game/Store/AdStage.h"

#include <functional>

namespace game {

class InterstitialAdManager : public MonoSingleton<InterstitialAdManager> {
  public:
    using StillValid = std::function<bool()>;

    // A request is active, from its acceptance until it finishes.
    [[nodiscard]] bool IsShowing() const { return isShowing_; }
    // An interstitial is loaded and could show at once.
    [[nodiscard]] bool IsAdReady() const { return isAdReady_; }
    // Whether the live manager, if any, shows an advert now.
    [[nodiscard]] static bool AnyShowing() {
        const InterstitialAdManager* ads = Existing();
        return ads && ads->IsShowing();
    }
    [[nodiscard]] static bool AnyReady() {
        const InterstitialAdManager* ads = Existing();
        return readyForTests_ || (ads && ads->IsAdReady());
    }

    // A level began: interstitials are preloaded while isStillInGame holds.
    static void BeginGameSession(StillValid isStillInGame);
    static void EndGameSession();
    [[nodiscard]] static bool InGameSession();
    // Shows a loaded interstitial for the stage when isStillValid still holds; false when none shows.
    static bool TryShow(AdStage stage, const StillValid& isStillValid);

    // Tests stand in for the advert service: one is loaded, and what a show does.
    static void SetReadyForTests(bool ready) { readyForTests_ = ready; }
    static void SetShowHookForTests(std::function<void(AdStage)> hook) { showHook_ = std::move(hook); }
    static void ResetForTests() {
        readyForTests_ = false;
        showHook_ = nullptr;
    }

  protected:
    bool isShowing_ = false;
    bool isAdReady_ = false;

  private:
    static inline StillValid sessionValid_;
    static inline bool readyForTests_ = false;
    static inline std::function<void(AdStage)> showHook_;
};

}  // namespace game
