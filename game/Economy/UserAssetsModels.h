// The player's asset records as the save-game store keeps them (member names are the save format), and
// the ways an asset is obtained or spent, whose names go into the asset events and user actions.
#pragma once

#include "game/Core/DataStorageModelBase.h"
#include "game/Economy/AssetTypes.h"
#include "game/Config/Reward.h"

#include "engine/json/DateTime.h"
#include "engine/json/JsonRecord.h"

#include <optional>
#include <string>

namespace game {

enum class ShardsProductType : int { BranchImagePack = 0, CharacterIllustration = 1 };
ENGINE_JSON_ENUM(ShardsProductType, BranchImagePack, CharacterIllustration)

enum class VipLevel : int { None = 0, SevenDays = 1, ThirtyDays = 2, Lifetime = 3 };
ENGINE_JSON_ENUM(VipLevel, None, SevenDays, ThirtyDays, Lifetime)

enum class GetRewardWay : int {
    NONE = 0,
    COIN = 1,
    DIAMOND = 2,
    AD = 3,
    VIP = 4,
    SHANGDIAN = 5,
    QIANDAO = 6,
    LEVELBOX = 7,
    FREE = 8,
    DAILYBOX = 9,
    TASK = 10,
    PRIVILEGE = 11,
    HEARTRESTORE = 12,
    TEST = 13,
    BOX = 14,
    CHARACTER_DECOMPOSE = 15,
    Win = 16,
    GameCompleteElementToCurrency = 17,
    BizEventTask = 18,
};
ENGINE_JSON_ENUM(GetRewardWay, NONE, COIN, DIAMOND, AD, VIP, SHANGDIAN, QIANDAO, LEVELBOX, FREE, DAILYBOX,
                 TASK, PRIVILEGE, HEARTRESTORE, TEST, BOX, CHARACTER_DECOMPOSE, Win,
                 GameCompleteElementToCurrency, BizEventTask)

enum class UseRewardWay : int {
    COIN = 0,
    DIAMOND = 1,
    ITEM = 2,
    WATCH_AD = 3,
    VIP = 4,
    NONE = 5,
    DOWNLOAD_IMAGE = 6,
    SHANGDIAN = 7,
    UPGRADE_ELEMENT = 8,
    BOXBLIND = 9,
};
ENGINE_JSON_ENUM(UseRewardWay, COIN, DIAMOND, ITEM, WATCH_AD, VIP, NONE, DOWNLOAD_IMAGE, SHANGDIAN,
                 UPGRADE_ELEMENT, BOXBLIND)

struct UserAssetsCurrencyModel {
    CURRENCY currencyType = CURRENCY::None;
    int currencyCount = 0;
    bool onboardingUpgradeGrantPaid = false;
};
ENGINE_JSON_RECORD(UserAssetsCurrencyModel, currencyType, currencyCount, onboardingUpgradeGrantPaid)

struct UserAssetsPropModel {
    PROP propType = PROP::GO1;
    int propCount = 0;
};
ENGINE_JSON_RECORD(UserAssetsPropModel, propType, propCount)

struct UserAssetsBoxModel {
    int boxId = 0;
    int boxCount = 0;
};
ENGINE_JSON_RECORD(UserAssetsBoxModel, boxId, boxCount)

// One shared pool: the record with the empty role id.
struct UserAssetsRoleShardsModel {
    std::string roleId;
    int shardsCount = 0;
};
ENGINE_JSON_RECORD(UserAssetsRoleShardsModel, roleId, shardsCount)

// The minimum date-time as an expiry means the service never ends.
struct UserAssetsServiceModel {
    ServiceType serviceType = ServiceType::None;
    int serviceLevel = 0;
    engine::DateTime servicePurchaseTime = engine::DateTime::MinValue();
    engine::DateTime serviceExpireTime = engine::DateTime::MinValue();
};
ENGINE_JSON_RECORD(UserAssetsServiceModel, serviceType, serviceLevel, servicePurchaseTime, serviceExpireTime)

struct UserAssetsPrivilegeModel {
    std::string id;
    Privilege privilegeType = Privilege::DoubleLevelReward;
    int privilegeLevel = 0;
    engine::DateTime privilegePurchaseTime = engine::DateTime::MinValue();
    engine::DateTime privilegeExpireTime = engine::DateTime::MinValue();
    int HasUseTimes = 0;
    int MaxUseTimes = 0;
    engine::DateTime useTime = engine::DateTime::MinValue();
    ServiceType serviceType = ServiceType::None;
    std::optional<game::Reward> reward;
};
ENGINE_JSON_RECORD(UserAssetsPrivilegeModel, id, privilegeType, privilegeLevel, privilegePurchaseTime,
                   privilegeExpireTime, HasUseTimes, MaxUseTimes, useTime, serviceType, reward)

// Written straight to the save-game store under its key, not through DataStorage.
class Energy : public DataStorageModelBase<Energy> {
  public:
    int energy = 0;
    bool onboardingRestoreClaimed = false;
};
ENGINE_JSON_RECORD_DERIVED(Energy, DataStorageModelBase<Energy>, energy, onboardingRestoreClaimed)

}  // namespace game
