// The rules for adverts the player did not ask for: whether a stage may show an interstitial, and,
// during a level, when the advert countdown screen opens. What stands here is what the level asks of
// it: the per-stage switches of the advert configuration and the countdown's triggers.
#pragma once

#include "game/Store/AdStage.h"

#include <functional>

namespace game {

class AdsRuleManager {
  public:
    AdsRuleManager() = delete;

    // For GameFaild, GameWinAutoAd and GameWinDownLoadImage the configuration's switches decide (no
    // configuration: no advert); other stages are allowed.
    [[nodiscard]] static bool CanShowInterstitial(AdStage stage);
    // Shows an interstitial when the stage allows it; the manager asks isStillValid before showing.
    static void TryShowInterstitial(AdStage stage, std::function<bool()> isStillValid);
    // Asked once per second of live play with the seconds played: opens the countdown screen when the
    // next multiple of the configured eliminations or seconds is reached and an interstitial is loaded.
    static void IfCountDownAdShow(float playingSeconds);
};

}  // namespace game
