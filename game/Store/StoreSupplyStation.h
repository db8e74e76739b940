// The store's free-coin station: a coin with a light that turns and breathes, and "x100". Its claim
// grants nothing yet.
#pragma once

#include "engine/core/Component.h"
#include "engine/object/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

class StoreSupplyStation : public engine::ComponentBase<StoreSupplyStation> {
  public:
    static constexpr int kCoins = 100;

    float rotateAngle = 20;
    engine::Ref<engine::Button> claimButton;
    engine::Ref<engine::Text> claimButtonText;
    engine::Ref<engine::Text> coinNumText;
    engine::Ref<engine::Image> lightImg;
    engine::Ref<engine::Image> canClaimIcon;
    engine::Ref<engine::Image> cooldownIcon;

    void UpdateClaimButton() {}
    void ClaimFreeCoin() {}
    void PauseLight();
    void ResumeLight();

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void OnDestroy() override;
    void Update() override;

  private:
    void KillLight();
    engine::Tween rotate_;
    engine::Tween breathe_;
    double sinceUpdate_ = 0;
    bool enabledOnce_ = false;
};

}  // namespace game
