/*
 * Turns a photo's rarity or unlock rule into a whole number of gems. GetGemPrice is the base of it
 * all: it picks the full price, applies the discount and rounds up once at the end, and
 * GetDisplayDetail builds its texts and sprite from that same number.
 */
#include "game/Roles/PhotoStorePricing.h"

#include "game/Economy/AssetTypes.h"
#include "game/LocalRes/LocalResController.h"
#include "game/Locale/LocaleManager.h"

#include "engine/json/Decimal.h"
#include "engine/meta/EnumNames.h"

#include <fmt/format.h>

#include <algorithm>

namespace game {

namespace {

// A listed rarity wins over the rule's own value: an SR photo costs 180 even if its rule asks for
// 10 shards. With any other rarity, or without photoData, those 10 shards give 10 × 20 = 200.
engine::Decimal BasePrice(const CharacterPhoto& photo, const UnlockDetail& detail) {
    if (photo.photoData) {
        switch (photo.photoData->CharacterPhotoRarity) {
            case Rarity::R:
                return 120;
            case Rarity::SR:
                return 180;
            case Rarity::SSR:
                return 320;
            default:
                break;
        }
    }
    const engine::Decimal value(detail.Value);
    switch (detail.UnlockType) {
        case UnlockType::RoleShard:
            return value * PhotoStorePricing::GemsPerShard;
        case UnlockType::Coin:
            // Parsed from text because 0.6 has no exact binary form. 101 coins give 60.6, which
            // the caller rounds up to 61.
            return value * engine::Decimal::Parse("0.6");
        default:
            return value;
    }
}

// The localised text with the price in place of {0}; the text as it stands when it has no place.
std::string FillPrice(const std::string& text, int price) {
    // The text is known only at run time, so a malformed placeholder shows up as an exception
    // here.
    try {
        return fmt::format(fmt::runtime(text), price);
    } catch (const fmt::format_error&) {
        return text;
    }
}

}  // namespace

bool PhotoStorePricing::SupportsPurchase(const UnlockDetail* detail) {
    if (!detail) return false;
    return detail->UnlockType == UnlockType::Coin || detail->UnlockType == UnlockType::Gem ||
           detail->UnlockType == UnlockType::RoleShard;
}

int PhotoStorePricing::GetGemPrice(const CharacterPhoto* photo, float discount) {
    if (!photo || !SupportsPurchase(photo->UnlockDetail.get())) return 0;
    // The rule can be dereferenced because SupportsPurchase has already turned down a null one.
    engine::Decimal price = BasePrice(*photo, *photo->UnlockDetail);
    // For example, 120 at a discount of 8.8 is 120 × 8.8 / 10 = 105.6, rounded up to 106.
    if (discount > 0) price = price * engine::Decimal::FromFloat(discount) / 10;
    return engine::Decimal::Ceiling(std::max(engine::Decimal(0), price)).ToInt32();
}

int PhotoStorePricing::GetShardPrice(int gemPrice) {
    // 120 gems make exactly 6 shards; 106 gems make 5.3 and so also cost 6.
    return engine::Decimal::Ceiling(engine::Decimal(gemPrice) / GemsPerShard).ToInt32();
}

std::shared_ptr<UnlockDetail> PhotoStorePricing::GetDisplayDetail(const CharacterPhoto* photo,
                                                                  float discount) {
    if (!photo || !photo->UnlockDetail) return nullptr;
    const UnlockDetail& own = *photo->UnlockDetail;
    // This hands out the photo's own object, so a change made through the result changes the
    // photo's rule.
    if (!SupportsPurchase(&own)) return photo->UnlockDetail;
    const int price = GetGemPrice(photo, discount);
    // A fresh object keeps the photo's rule untouched: the id, unlock state, condition and current
    // value are carried over, while type, value, texts and sprite are replaced by the gem price.
    auto detail = std::make_shared<UnlockDetail>();
    detail->Id = own.Id;
    detail->IsUnlock = own.IsUnlock;
    detail->AssociatedCondition = own.AssociatedCondition;
    detail->CurrentValue = own.CurrentValue;
    detail->UnlockType = UnlockType::Gem;
    detail->Value = price;
    detail->UnlockDesc = FillPrice(LocaleManager::GetLocalizedString("SpendDiamond").value_or(""), price);
    detail->UnlockSimpleDesc = fmt::format("x{0}", price);
    detail->Sprite = LocalResController::GetRewardSprite(PrizeType::CURRENCY,
                                                         std::string(engine::EnumName(CURRENCY::GEM)), price);
    return detail;
}

}  // namespace game
