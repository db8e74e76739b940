// A compact card of one box with its draw buttons, placed on no screen yet: its labels show the price
// per draw the box-opening screen charges; the opening screen charges and draws.
#pragma once

#include "game/Economy/AssetTypes.h"
#include "game/Economy/LotteryType.h"

#include "engine/core/Component.h"
#include "engine/object/Ref.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace game {

class BoxBlindUnit : public engine::ComponentBase<BoxBlindUnit> {
  public:
    engine::Ref<engine::Button> OneTimeButton;
    engine::Ref<engine::Text> OneTimePriceText;
    engine::Ref<engine::Button> TenTimeButton;
    engine::Ref<engine::Text> TenTimePriceText;
    engine::Ref<engine::Button> AdsButton;
    game::LotteryType lotteryType = game::LotteryType::None;
    int BoxId = 0;
    int freeCount = 0;
    int adCount = 0;

    void InitData();
    void InitBtnShow();
    void ButtonClick(int times);
    void CheckAdStatus();

    [[nodiscard]] CURRENCY currencyType() const { return currencyType_; }
    [[nodiscard]] int priceUnit() const { return priceUnit_; }
    // The price of one draw, as the box-opening screen charges it.
    [[nodiscard]] static int PriceUnit(CURRENCY currency);

  protected:
    void Start() override;
    void OnEnable() override { InitData(); }

  private:
    CURRENCY currencyType_ = CURRENCY::None;
    int priceUnit_ = 1;
    bool wired_ = false;
};

}  // namespace game
