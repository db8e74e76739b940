// A pack of the store sold through the payment service: its price text on a buy button, locked while the
// purchase runs; the delivered pack's counters and popup follow from the delivery.
#pragma once

#include "engine/core/Component.h"
#include "engine/object/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <string>

namespace game {

class StorePackCard : public engine::ComponentBase<StorePackCard> {
  public:
    std::string productId;
    engine::Ref<engine::Button> buyButton;
    engine::Ref<engine::Text> priceText;

    void OnBuyButtonClick();
    // The price text and the button's state.
    void Refresh();

  protected:
    void Awake() override;
    void OnEnable() override;

  private:
    bool wired_ = false;
};

}  // namespace game
