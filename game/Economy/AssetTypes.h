// The kinds of the player's assets that configuration files name: currencies, dock tools, services
// and privileges. Value names are also the child keys of prizes.
#pragma once

#include "engine/json/JsonRecord.h"

namespace game {

enum class CURRENCY : int { None = -1, COIN = 0, GEM = 1, AdSkipTicket = 2 };
ENGINE_JSON_ENUM(CURRENCY, None, COIN, GEM, AdSkipTicket)

enum class PROP : int { GO1 = 0, GO3 = 1, SHUFFLE = 2, GOALL = 3 };
ENGINE_JSON_ENUM(PROP, GO1, GO3, SHUFFLE, GOALL)

enum class ServiceType : int {
    None = -1,
    VIP = 0,
    FreeAd = 1,
    StarterPack = 2,
    ExtraElement = 3,
    ExtraElementSlot = 4
};
ENGINE_JSON_ENUM(ServiceType, None, VIP, FreeAd, StarterPack, ExtraElement, ExtraElementSlot)

enum class Privilege : int {
    DoubleLevelReward = 0,
    DailyCoins = 1,
    NoMandatoryAds = 2,
    NoAdsImageDownload = 3,
    SpecialFreeItems = 4,
    InfiniteEnergy = 5,
    FreeNoAdsRevive = 6,
    UserExpBonus = 7,
    RoleHeartbeatBonus = 8,
    ExtraElementSlot = 9,
    ExtraElement = 10,
};
ENGINE_JSON_ENUM(Privilege, DoubleLevelReward, DailyCoins, NoMandatoryAds, NoAdsImageDownload,
                 SpecialFreeItems, InfiniteEnergy, FreeNoAdsRevive, UserExpBonus, RoleHeartbeatBonus,
                 ExtraElementSlot, ExtraElement)

}  // namespace game
