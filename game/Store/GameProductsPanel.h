// The store's list of items sold for game currency (the CurrencyItems configuration): one unit per
// item with its price and currency; a unit's buy button opens the buy window for its item.
#pragma once

#include "game/Gifts/CurrencyItemsConfigData.h"

#include "engine/core/Component.h"
#include "engine/object/Ref.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/Economy/RewardUnit.h"

#include <functional>
#include <optional>
#include <string>

namespace game {

// The currency's small icon key: "GEMSMALL_1", "COINSMALL_1", or none for another currency.
std::optional<std::string> CurrencySmallIconKey(CURRENCY currency);

class GameProductUnit : public engine::ComponentBase<GameProductUnit> {
  public:
    engine::Ref<engine::Text> priceText;
    engine::Ref<RewardUnit> rewardUnit;
    engine::Ref<engine::Button> buyButton;
    engine::Ref<engine::GameObject> nextProductShow;
    engine::Ref<engine::Image> currencyImage;
    std::optional<CurrencyItemsModel> currencyItemsModel;

    void SetData(const CurrencyItemsModel& item);
    void OnBuyButtonClick();

  protected:
    void OnEnable() override;
    void OnDisable() override;
};

class GameProductsPanel : public engine::ComponentBase<GameProductsPanel> {
  public:
    // Builds one unit under the container (the template).
    std::function<GameProductUnit*(engine::Transform* container)> itemTemplate;
    engine::Ref<engine::Transform> container;

  protected:
    void OnEnable() override;
};

}  // namespace game
