// The VIP screen (screen VIP): previews each of the three tiers with the privileges it grants and, for
// the tier the player holds, the daily coins, the remaining time and their claim. The game clock stands
// while it shows.
#pragma once

#include "game/Economy/UserAssetsModels.h"
#include "game/Store/PrivilegesItem.h"
#include "game/UI/Layers/BaseLayer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/object/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <optional>
#include <string>
#include <vector>

namespace game {

class QueensPlayer;
class StorePackCard;

// A tier card of the VIP screen: its level and the selected look.
class VipTierButton : public engine::ComponentBase<VipTierButton> {
  public:
    int level = 1;
    engine::Ref<engine::Image> selectedMark;
    bool selected = false;
    void SetSelected(bool value);
};

class VipStoreLayer : public engine::ComponentBase<VipStoreLayer, BaseLayer> {
  public:
    std::vector<engine::Ref<PrivilegesItem>> privilegesItems;
    engine::Ref<VipTierButton> sevenDaysVipButton;
    engine::Ref<VipTierButton> thirtyDaysVipButton;
    engine::Ref<VipTierButton> permanentVipButton;
    engine::Ref<engine::Transform> chaimTransform;
    engine::Ref<engine::Text> dailyCoinsNumber;
    engine::Ref<engine::Text> remaining;
    engine::Ref<engine::Button> chaimButton;
    engine::Ref<engine::Text> chaimButtonText;
    engine::Ref<engine::Button> privacy;
    engine::Ref<engine::Button> support;
    engine::Ref<engine::Transform> privilegesContainer;
    engine::Ref<QueensPlayer> queensPlayer;
    // Sells the previewed tier while the player holds a lower one.
    engine::Ref<StorePackCard> buyCard;
    int selectedVip = 1;
    std::optional<UserAssetsServiceModel> currentVipLevelData;
    std::optional<UserAssetsPrivilegeModel> privilegeModel;

    [[nodiscard]] LAYERS GetLayerType() const override { return LAYERS::VIP; }

    void OnClickVipButton(int level);
    void ShowVipPreview(int level, bool isOwned);
    void _UpdateUI(int level);
    void UpdateVipPrivilegesDisplay(int level);
    void DeselectAllVipButtons();
    void NoVIPButtonState();
    void VIPButtonState();
    [[nodiscard]] std::string GetRemainingText() const;
    void OnClickVipChaimButton();
    void OnClickPrivacy();
    void OnClickSupport();
    // The held VIP level (0 without the service).
    [[nodiscard]] int HeldLevel() const;

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    void OnPackDelivered(std::string productId);
    bool wired_ = false;
};

}  // namespace game
