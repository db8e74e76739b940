// The advert slot box's widgets: the spin button, the reel of reward cells with its position, and the
// window showing the reward under the reel.
#pragma once

#include "game/Economy/IsHasRewardModel.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/object/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

#include <functional>
#include <vector>

namespace game {

class RewardUnit;

class PanelSlotView : public engine::ComponentBase<PanelSlotView> {
  public:
    engine::Ref<engine::Button> slotButton;
    engine::Ref<engine::Transform> rewardsContainer;
    // Builds one reward cell under the container (the template).
    std::function<RewardUnit*(engine::Transform* container)> rewardTemplate;
    float templateWidth = 100;
    float spacing = 10;
    engine::Ref<engine::Slider> scrollbar;
    engine::Ref<engine::GameObject> scrollbarObject;
    engine::Ref<engine::Image> currentRewardImage;
    engine::Ref<engine::Text> currentRewardText;

    void ShowAllPossibleRewards(const std::vector<IsHasRewardModel>& isHasRewardModels);
};

}  // namespace game
