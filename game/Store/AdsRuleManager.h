// The rules for adverts the player did not ask for: the general rule (focus, the player's level and
// privileges, the interval since the last advert closed), whether a stage may show an interstitial, and,
// during a level, when the advert countdown screen opens.
#pragma once

#include "game/Store/AdStage.h"
#include "game/Store/AdType.h"

#include "game/Config/Loaders/AdsConfig.h"

#include "engine/json/DateTime.h"

#include <functional>
#include <optional>

namespace game {

class AdsRuleManager {
  public:
    AdsRuleManager() = delete;

    // The general rule: the app has focus, the eligibility holds and the interval has passed.
    [[nodiscard]] static bool CanShowAd(InterstitialOpenType type);
    // The configuration is ready; an imposed advert needs a player without the no-mandatory-ads
    // privilege; the player's level reaches the configured start (4 when none is configured).
    [[nodiscard]] static bool MeetsInterstitialEligibility(InterstitialOpenType type);
    // True until an advert has closed in this run, then only once the configured seconds have passed.
    [[nodiscard]] static bool CheckAdInterval();
    // An advert of any kind has just closed: the interval starts again.
    static void UpdateAdLastShowTime(AdType type);
    [[nodiscard]] static engine::DateTime LastShowTime() { return lastShowTime_; }
    static void SetLastShowTime(engine::DateTime at) { lastShowTime_ = at; }

    // For GameFaild, GameWinAutoAd and GameWinDownLoadImage the configuration's switches decide (no
    // configuration: no advert); other stages are allowed.
    [[nodiscard]] static bool CanShowInterstitial(AdStage stage);
    // Shows an interstitial when the stage allows it; the manager asks isStillValid before showing.
    static void TryShowInterstitial(AdStage stage, std::function<bool()> isStillValid);
    // Asked once per second of live play with the seconds played, and after each elimination with 0:
    // opens the countdown screen when the next multiple of the configured eliminations or seconds is
    // reached, the general rule holds and an interstitial is loaded.
    static void IfCountDownAdShow(float playingSeconds);

    // The manager's start (once, after the first scene loaded).
    static void Start();
    // The app-open rule by the player's stage; nothing calls it while app-open adverts are dormant.
    [[nodiscard]] static std::optional<AppOpenAdConfig> GetUserAppOpenAdConfig();
    [[nodiscard]] static bool CanShowAppOpenAd();
    // The switches of RewardAdConfig (false without it).
    [[nodiscard]] static bool CanShowPropAdAfterInter();
    [[nodiscard]] static bool CanShowDownloadImageAdAfterInter();
    [[nodiscard]] static bool CanShowGameWinClaimDoubleAdAfterInter();
    [[nodiscard]] static bool AdFirstShow() { return adFirstShow_; }

    // A new run: no advert has closed yet.
    static void ResetForTests() {
        lastShowTime_ = {};
        adFirstShow_ = false;
    }

  private:
    // Kept for the run only: the first imposed advert of a run is never held back by the interval.
    static inline engine::DateTime lastShowTime_{};
    static inline bool adFirstShow_ = false;
};

}  // namespace game
