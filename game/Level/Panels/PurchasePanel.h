// The purchase screen of a prop (PurchasePanel): one prop for its price in coins or for a rewarded
// advert, shown in the rewards popup. It pauses the level clock while it is shown.
#pragma once

#include "game/Economy/AssetTypes.h"
#include "game/Economy/UserAssetsModels.h"
#include "game/Gifts/CurrencyItemsConfigData.h"
#include "game/UI/Layers/BaseLayer.h"

#include "engine/object/Ref.h"

#include <optional>

namespace engine {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace game {

class PurchasePanel : public engine::ComponentBase<PurchasePanel, BaseLayer> {
  public:
    static constexpr float kButtonCooldownSeconds = 3.0f;

    [[nodiscard]] LAYERS GetLayerType() const override { return LAYERS::PurchasePanel; }

    engine::Ref<engine::Button> currencybtn;
    engine::Ref<engine::Button> adbtn;
    engine::Ref<engine::Image> propimage;
    engine::Ref<engine::RectTransform> buywindow;
    int price = 0;
    engine::Ref<engine::Text> tmp;
    engine::Ref<engine::Text> propDescText;

    // Before the screen shows: the sale item of the prop, the clock paused, the window popped in.
    void SetData(PROP prop);
    void OnClickcurrencybtnbtn();
    void Onadbtn();
    [[nodiscard]] PROP Prop() const { return prop; }

    // The advert's grant: one prop of the kind in the data; the panel shows its popup when still open
    // at Completed. Registered at start-up.
    static constexpr const char* kAdvertGrantKind = "PurchasePanelProp";
    static void RegisterAdvertGrant();

  protected:
    void Start() override;
    void OnDisable() override;

  private:
    // The popup of a prop the advert's grant has saved.
    static void PresentGranted(PROP granted);
    PROP prop = PROP::GO1;
    std::optional<CurrencyItemsModel> currencyItemsModel;
};

}  // namespace game
