// The advert slot box's data: the box it opens and the rewards it shows and won.
#pragma once

#include "game/Economy/IsHasRewardModel.h"

#include "engine/core/Component.h"

#include <vector>

namespace game {

class PanelSlotModel : public engine::ComponentBase<PanelSlotModel> {
  public:
    int boxId = 1001;
    std::vector<IsHasRewardModel> possibleRewards;
    std::vector<IsHasRewardModel> wonRewards;

    [[nodiscard]] int GetBoxId() const { return boxId; }
    void SetBoxId(int id) { boxId = id; }
    [[nodiscard]] const std::vector<IsHasRewardModel>& GetPossibleRewards() const { return possibleRewards; }
    void SetPossibleRewards(std::vector<IsHasRewardModel> list) { possibleRewards = std::move(list); }
    [[nodiscard]] const std::vector<IsHasRewardModel>& GetWonRewards() const { return wonRewards; }
    void SetWonRewards(std::vector<IsHasRewardModel> list) { wonRewards = std::move(list); }
};

}  // namespace game
