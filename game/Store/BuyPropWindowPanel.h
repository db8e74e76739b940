// The buy window (screen BuyPropWindowPanel): a chosen quantity (1 to 99) of one item sold for coins or
// gems. The price and the item are saved in one claim: a purchase is either paid and granted, or
// neither. A shortage leads to the store; the buy button rests 3 s after a shortage or a purchase.
#pragma once

#include "game/Gifts/CurrencyItemsConfigData.h"
#include "game/UI/Layers/BaseLayer.h"

#include "engine/core/Component.h"
#include "engine/object/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/tween/Tween.h"

#include <memory>
#include <optional>

namespace game {

class NormalRewardModel;

// The quantity selector inside the buy window.
class BuyProductComment : public engine::ComponentBase<BuyProductComment> {
  public:
    static constexpr int kMax = 99;

    engine::Ref<engine::Text> numText;
    engine::Ref<engine::Button> addBtn;
    engine::Ref<engine::Button> reduceBtn;
    int currentNum = 1;

    void OnAdd();
    void OnReduce();

  protected:
    void Awake() override;
    void OnEnable() override;

  private:
    void Show();
};

class BuyPropWindowPanel : public engine::ComponentBase<BuyPropWindowPanel, BaseLayer> {
  public:
    static constexpr float kButtonRestSeconds = 3.0f;

    engine::Ref<engine::Text> priceText;
    engine::Ref<engine::Button> buyButton;
    engine::Ref<engine::Image> currencyImage;
    std::optional<CurrencyItemsModel> currencyItemsModel;
    engine::Ref<engine::Image> rewardImage;
    engine::Ref<engine::Text> rewardOwnedNumText;
    engine::Ref<engine::Text> productNameText;
    engine::Ref<engine::Text> productDescText;
    std::shared_ptr<NormalRewardModel> normalRewardModel;
    int num = 1;

    [[nodiscard]] LAYERS GetLayerType() const override { return LAYERS::BuyPropWindowPanel; }

    void SetData(const CurrencyItemsModel& item);
    void UpdatePrice(int n);
    void OnBuyButtonClick();

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    void Refresh();
    void RestButton();
    engine::Tween rest_;
    bool wired_ = false;
};

}  // namespace game
