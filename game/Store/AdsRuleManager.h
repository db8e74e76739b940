// The rules of the adverts the game imposes: whether an interstitial may show at a moment of play, and
// the requests that the level's panels make.
#pragma once

#include "game/Store/AdStage.h"

#include <functional>

namespace game {

class AdsRuleManager {
  public:
    AdsRuleManager() = delete;
    // The level-end moments follow the interstitial switches of the advert rules (off without them);
    // the other moments are allowed.
    [[nodiscard]] static bool CanShowInterstitial(AdStage stage);
    // Asks for an interstitial when the stage allows one; the advert manager asks `isStillValid`
    // before it shows.
    static void TryShowInterstitial(AdStage stage, std::function<bool()> isStillValid = {});
};

}  // namespace game
