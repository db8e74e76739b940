// One day of the seven-day sign-in list, filled by the sign-in window: the day's reward with its
// pictures and amount, and the day's badge (key "RewardSignIn_" + day).
#pragma once

#include "game/Config/Reward.h"
#include "game/Economy/RewardUnit.h"
#include "game/LiveFeatures/HongdianKeyController.h"
#include "game/LiveFeatures/RedDot.h"

#include "engine/core/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <optional>

namespace game {

class RewardSignInUnit : public engine::ComponentBase<RewardSignInUnit, RedDot> {
  public:
    engine::Ref<engine::Image> icon, selected, cover, reddot, claimed;
    engine::Ref<engine::Text> number;
    int Day = 1;
    std::optional<Reward> reward;
    engine::Ref<engine::GameObject> redDotPoint;
    // The cell's picture and amount, drawn as every single prize is.
    engine::Ref<RewardUnit> rewardUnit;

    [[nodiscard]] std::string Key() const override {
        return HongdianKeyController::GetRewardInSignInKey(Day);
    }
    [[nodiscard]] engine::GameObject* RedDotObj() const override { return redDotPoint.get(); }
};

}  // namespace game
