/*
 * Turns a resource kind and key into a built-in sprite by way of the LocalResManager catalogue.
 * For a prize, RewardSpriteKey first chooses a key from kind, sub-kind and amount, and GetResource
 * then looks that key up among the PrizeSprite entries. The keys made here have to match those
 * that LocalResData builds.
 */
#include "game/LocalRes/LocalResController.h"

#include "game/LocalRes/LocalResManager.h"

#include "engine/log/Debug.h"
#include "engine/render/Sprite.h"
#include "engine/ui/SpriteLibrary.h"

#include <fmt/format.h>

namespace game {

namespace {

// Bounds are inclusive and must ascend, since the first one that fits wins; an amount above them
// all gets one band more. With the COIN bounds, 5 gives COINSMALL_1, 6 gives COINSMALL_2 and 1000
// gives COINSMALL_7. Zero and negative amounts land in band 1.
std::string Band(int number, std::initializer_list<int> upperBounds, const char* prefix) {
    int band = 1;
    for (int bound : upperBounds) {
        if (number <= bound) return prefix + std::to_string(band);
        ++band;
    }
    return prefix + std::to_string(band);
}

}  // namespace

std::optional<LocalResModel> LocalResController::GetLocalResConfig(LocalResType type, const std::string& key,
                                                                   int index, bool isIndex) {
    return LocalResManager::Instance().GetLocalResConfig(type, key, index, isIndex);
}

std::shared_ptr<engine::Sprite> LocalResController::GetResource(LocalResType type, const std::string& key,
                                                                int index, bool isIndex) {
    std::optional<LocalResModel> entry = GetLocalResConfig(type, key, index, isIndex);
    // An unknown key does not end here, as the manager answers it with the kind's last entry; only
    // a kind without entries does.
    if (!entry) {
        engine::Debug::LogWarning(fmt::format("LocalResManager: Resource not found for type {} and key {}",
                                              LocalResData::TypeName(type), key));
        return nullptr;
    }
    if (!engine::SpriteLibrary::Has(entry->Value)) return nullptr;
    return engine::SpriteLibrary::GetShared(entry->Value);
}

std::optional<std::string> LocalResController::RewardSpriteKey(PrizeType prizeType,
                                                               const std::string& childKey, int number) {
    switch (prizeType) {
        case PrizeType::CURRENCY:
            if (childKey == "COIN") return Band(number, {5, 50, 200, 300, 500, 999}, "COINSMALL_");
            // Five bounds make six bands, so gems stop at GEMSMALL_6.
            if (childKey == "GEM") return Band(number, {5, 50, 200, 500, 999}, "GEMSMALL_");
            return std::string();
        case PrizeType::PROP:
            if (childKey == "GO1") return std::string("PROPSMALL_1");
            if (childKey == "GO3") return std::string("PROPSMALL_2");
            if (childKey == "SHUFFLE") return std::string("PROPSMALL_3");
            return std::string();
        case PrizeType::ROLESHARDS:
            return std::string("ROLESHARDSSMALL_1");
        case PrizeType::SERVICE:
            // Any number other than 1 or 2 takes the third picture.
            if (childKey == "VIP")
                return number == 1 ? "VIPSMALL_1" : number == 2 ? "VIPSMALL_2" : "VIPSMALL_3";
            return std::string();
        case PrizeType::REWARDPOOL:
            for (const char* kind : {"ILLUSTRATION", "ELEMENT", "ROLE", "PHOTO", "PROP"})
                if (childKey == kind) return "REWARDPOOLSMALL_" + childKey;
            return std::string();
        case PrizeType::ENERGY:
            return std::string("ENERGYSMALL_1");
        default:
            // Unlike the empty key of an unknown sub-kind, nullopt makes GetRewardSprite stop
            // before any lookup.
            return std::nullopt;
    }
}

std::shared_ptr<engine::Sprite> LocalResController::GetRewardSprite(PrizeType prizeType,
                                                                    const std::string& childKey, int number) {
    std::optional<std::string> key = RewardSpriteKey(prizeType, childKey, number);
    if (!key) return nullptr;
    return GetResource(LocalResType::PrizeSprite, *key, -1, false);
}

}  // namespace game
