/*
 * Answers look-ups in the list of goods by walking it from the front. Each look-up first calls
 * GetAllCurrencyItemsConfig, which fills the cached pointer, and only then reads the member. Item
 * and reward pointers point into that list, so they are good only while the list is held.
 */
#include "game/Gifts/CurrencyItemsManager.h"

#include "game/Config/AppConfig.h"
#include "game/Config/ConfigurationDataStore.h"

#include <charconv>

namespace game {

namespace {

// The prize kind a text names: a member's exact name, or a number as text.
std::optional<PrizeType> PrizeTypeOf(std::string_view text) {
    for (const auto& [value, name] : engine::EnumNames<PrizeType>()) {
        if (name == text) return value;
    }
    // The number must use up the whole text: "3" passes, "3x" and " 3" do not. It is not checked
    // against the named members.
    int number = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (!text.empty() && error == std::errc() && end == text.data() + text.size())
        return static_cast<PrizeType>(number);
    return std::nullopt;
}

}  // namespace

std::shared_ptr<const std::vector<CurrencyItemsModel>> CurrencyItemsManager::GetAllCurrencyItemsConfig() {
    if (!_currencyItemsDatas) {
        // The cached pointer aims at the inner list but shares ownership of the whole file object,
        // so the list stays alive even if the loader drops its data.
        const std::shared_ptr<CurrencyItemsConfigData>& data = AppConfig::Data().CurrencyItemsConfig.Data();
        if (data && data->currencyItemsConfig)
            _currencyItemsDatas =
                std::shared_ptr<const std::vector<CurrencyItemsModel>>(data, &*data->currencyItemsConfig);
    }
    return _currencyItemsDatas;
}

const CurrencyItemsModel* CurrencyItemsManager::GetCurrencyItemsConfig(int id) {
    if (!GetAllCurrencyItemsConfig()) return nullptr;
    for (const CurrencyItemsModel& item : *_currencyItemsDatas) {
        if (item.Id == id) return &item;
    }
    return nullptr;
}

std::optional<std::vector<CurrencyItemsModel>> CurrencyItemsManager::GetCurrencyItemsDetail(
    std::string_view currencyItemsType) {
    std::optional<PrizeType> type = PrizeTypeOf(currencyItemsType);
    if (!type) return std::nullopt;
    std::vector<CurrencyItemsModel> items;
    if (GetAllCurrencyItemsConfig()) {
        for (const CurrencyItemsModel& item : *_currencyItemsDatas) {
            if (item.Type == *type) items.push_back(item);
        }
    }
    return items;
}

const Reward* CurrencyItemsManager::GetCurrencyItemsReward(int id) {
    const CurrencyItemsModel* item = GetCurrencyItemsConfig(id);
    return item && item->Reward ? &*item->Reward : nullptr;
}

}  // namespace game
