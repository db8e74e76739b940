#include "game/Economy/NormalRewardModel.h"

namespace game {

void AttachCurrentPresentation(const std::vector<std::shared_ptr<NormalRewardModel>>& rewards) {
    std::shared_ptr<RewardPresentation> current = RewardPresentation::Current();
    if (!current || current->completed() || rewards.empty()) return;
    // Held, so that closing the granting scope leaves the batch to the rewards screen.
    current->Hold();
    for (const auto& reward : rewards) {
        if (reward) reward->Presentation = current;
    }
}

}  // namespace game
