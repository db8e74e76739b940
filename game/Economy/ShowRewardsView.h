// The rewards popup (layer 65): the progression notifier opens it and hands it the received lines
// before it shows. It keeps copies of the lines and lists them on its card.
#pragma once

#include "game/Economy/NormalRewardModel.h"
#include "game/UI/BaseLayer.h"

#include "engine/object/Ref.h"

#include <memory>
#include <vector>

namespace engine {
class Text;
}

namespace game {

class ShowRewardsView : public engine::ComponentBase<ShowRewardsView, BaseLayer> {
  public:
    [[nodiscard]] LAYERS GetLayerType() const override { return LAYERS::ShowRewardsView; }

    // Takes copies of the lines; layFrom is the screen that asked (told when the popup closes).
    void SetData(const std::vector<std::shared_ptr<NormalRewardModel>>& rewardsList, bool isNeedClaim,
                 bool isOneByOne, LAYERS layFrom);

    std::vector<std::shared_ptr<NormalRewardModel>> rewards;
    bool needClaim = false;
    bool oneByOne = false;
    LAYERS layFrom = LAYERS::None;
    // The card's text, filled with one line per reward (may be empty).
    engine::Ref<engine::Text> contentText;
};

}  // namespace game
