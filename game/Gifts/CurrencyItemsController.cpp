/*
 * Passes each call unchanged to the one CurrencyItemsManager, which holds the list; a null or
 * empty answer means here just what it means there.
 */
#include "game/Gifts/CurrencyItemsController.h"

#include "game/Gifts/CurrencyItemsManager.h"

namespace game {

std::shared_ptr<const std::vector<CurrencyItemsModel>> CurrencyItemsController::GetAllCurrencyItemsConfig() {
    return CurrencyItemsManager::Instance().GetAllCurrencyItemsConfig();
}

const CurrencyItemsModel* CurrencyItemsController::GetCurrencyItemsConfig(int id) {
    return CurrencyItemsManager::Instance().GetCurrencyItemsConfig(id);
}

std::optional<std::vector<CurrencyItemsModel>> CurrencyItemsController::GetCurrencyItemsDetail(
    std::string_view currencyItemsType) {
    return CurrencyItemsManager::Instance().GetCurrencyItemsDetail(currencyItemsType);
}

// Null both for an unknown id and for an item without a reward.
const Reward* CurrencyItemsController::GetCurrencyItemsReward(int id) {
    return CurrencyItemsManager::Instance().GetCurrencyItemsReward(id);
}

}  // namespace game
