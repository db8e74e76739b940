// The goods bought with game currency ("Json/CurrencyItems/0"), taken from the loaded file on first use
// and kept; asked for again while the file has none. Look-ups answer the first match in file order.
#pragma once

#include "game/Core/Singleton.h"
#include "game/Gifts/CurrencyItemsConfigData.h"

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace game {

class CurrencyItemsManager : public Singleton<CurrencyItemsManager> {
  public:
    // The whole list, or none when the file has none.
    [[nodiscard]] std::shared_ptr<const std::vector<CurrencyItemsModel>> GetAllCurrencyItemsConfig();
    [[nodiscard]] const CurrencyItemsModel* GetCurrencyItemsConfig(int id);
    // The items of the prize kind named exactly (letter case counts) or by its number; none when the
    // text is neither.
    [[nodiscard]] std::optional<std::vector<CurrencyItemsModel>> GetCurrencyItemsDetail(
        std::string_view currencyItemsType);
    [[nodiscard]] const Reward* GetCurrencyItemsReward(int id);

    void ResetForTests() { _currencyItemsDatas.reset(); }

  private:
    friend class Singleton<CurrencyItemsManager>;
    CurrencyItemsManager() = default;

    std::shared_ptr<const std::vector<CurrencyItemsModel>> _currencyItemsDatas;
};

}  // namespace game
