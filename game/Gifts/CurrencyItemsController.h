// Facade of the goods bought with game currency: the store's list, the item of a prop (its id is the
// prop's number) and the revive price (item 0).
#pragma once

#include "game/Gifts/CurrencyItemsConfigData.h"

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace game {

class CurrencyItemsController {
  public:
    CurrencyItemsController() = delete;

    [[nodiscard]] static std::shared_ptr<const std::vector<CurrencyItemsModel>> GetAllCurrencyItemsConfig();
    [[nodiscard]] static const CurrencyItemsModel* GetCurrencyItemsConfig(int id);
    [[nodiscard]] static std::optional<std::vector<CurrencyItemsModel>> GetCurrencyItemsDetail(
        std::string_view currencyItemsType);
    [[nodiscard]] static const Reward* GetCurrencyItemsReward(int id);
};

}  // namespace game
