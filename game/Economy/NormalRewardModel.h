// One line of the rewards popup. The rewards screen takes over the presentation batch it carries;
// the event hub finishes a batch that no screen took over.
#pragma once

#include "game/Economy/Reward.h"
#include "game/Economy/RewardPresentation.h"
#include "game/Economy/UserAssetsModels.h"

#include <memory>
#include <string>
#include <vector>

namespace game {

class NormalRewardModel {
  public:
    // Set by the event hub, never by callers.
    std::shared_ptr<RewardPresentation> Presentation;
    PrizeType rewardType = PrizeType::None;
    // Passed on when the popup dispatches the prize.
    GetRewardWay getRewardWay = GetRewardWay::NONE;
    // The currency, prop or service name ("COIN", "GO1", "VIP") or another key of the prize kind.
    std::string childKey;
    // The amount; for a VIP service the service level.
    int rewardNumber = 0;
};

}  // namespace game
