// The currency-items file "Json/CurrencyItems/0": goods bought with coins, gems or tickets.
#pragma once

#include "game/Economy/AssetTypes.h"
#include "game/Config/Reward.h"

#include "engine/json/JsonRecord.h"

#include <optional>
#include <string>

namespace game {

struct CurrencyItemsModel {
    int Id = 0;
    PrizeType Type = PrizeType::None;
    CURRENCY CurrencyType = CURRENCY::COIN;
    int Price = 0;
    std::optional<std::string> CurrencyItemsLangName;
    std::optional<std::string> CurrencyItemsLangDesc;
    std::optional<game::Reward> Reward;
};
ENGINE_JSON_RECORD(CurrencyItemsModel, Id, Type, CurrencyType, Price, CurrencyItemsLangName,
                   CurrencyItemsLangDesc, Reward)

struct CurrencyItemsConfigData {
    // An item that cannot be read costs only itself.
    std::optional<engine::json::LenientList<CurrencyItemsModel>> currencyItemsConfig;
};
ENGINE_JSON_RECORD(CurrencyItemsConfigData, currencyItemsConfig)

}  // namespace game
