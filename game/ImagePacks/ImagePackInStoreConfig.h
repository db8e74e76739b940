// The store's image-pack file "Json/ImagePackInStore/0": single packs and bundles on sale.
#pragma once

#include "game/Economy/AssetTypes.h"

#include "engine/json/DateTime.h"
#include "engine/json/JsonRecord.h"

#include <optional>
#include <string>
#include <vector>

namespace game {

struct ImagePackInStoreModel {
    std::optional<std::string> Id;
    int Sort = 0;
    bool IsOnsale = false;
    int SaleType = 0;  // 3: a bundle of ImagePackIds
    CURRENCY CurrencyType = CURRENCY::COIN;
    int CurrencyAmount = 0;
    bool IsPromotion = false;
    int Discount = 0;  // tenths of the list price
    engine::DateTime PromotionStartTime;
    engine::DateTime PromotionEndTime;
    std::optional<std::vector<std::string>> ImagePackIds;
};
ENGINE_JSON_RECORD(ImagePackInStoreModel, Id, Sort, IsOnsale, SaleType, CurrencyType, CurrencyAmount,
                   IsPromotion, Discount, PromotionStartTime, PromotionEndTime, ImagePackIds)

// An entry that cannot be read, or is null, costs only itself.
struct ImagePackInStoreConfig {
    std::optional<engine::json::LenientList<ImagePackInStoreModel>> imagePackInStore;
};
ENGINE_JSON_RECORD(ImagePackInStoreConfig, imagePackInStore)

}  // namespace game
