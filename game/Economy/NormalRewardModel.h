// One line of the rewards popup: what was received, how, and how much. The rewards screen takes over
// the presentation batch it carries; the event hub finishes a batch that no screen took over.
#pragma once

#include "game/Economy/RewardPresentation.h"
#include "game/Config/Reward.h"
#include "game/Economy/UserAssetsModels.h"

#include <memory>
#include <string>
#include <vector>

namespace game {

class NormalRewardModel {
  public:
    std::shared_ptr<RewardPresentation> Presentation;  // set by the event hub, never by callers
    PrizeType rewardType = PrizeType::None;
    GetRewardWay getRewardWay = GetRewardWay::NONE;
    std::string childKey;  // "COIN", "GO1", "VIP", ... or another key of the prize kind
    int rewardNumber = 0;  // for a VIP service, the level

    // A member-wise copy sharing the presentation batch.
    [[nodiscard]] std::shared_ptr<NormalRewardModel> Copy() const {
        return std::make_shared<NormalRewardModel>(*this);
    }
};

}  // namespace game
