// The common game file "Json/GameCommonConfig/0": the rule tables and tuning values, one section each.
// Every section is absent until the file gives it. A list entry that cannot be read costs only itself
// and a one-record section that cannot be read stays absent (engine::json::LenientList, Lenient).
// Sections whose records belong to features not built yet are kept as raw JSON, so that the cached copy
// keeps every member until those features declare their records.
#pragma once

#include "game/Economy/AssetTypes.h"
#include "game/Economy/BoxModel.h"
#include "game/Config/Reward.h"
#include "game/Economy/RewardPoolModel.h"
#include "game/Gifts/ElementConfigModels.h"
#include "game/Gifts/FunctionModel.h"
#include "game/Gifts/UnlockModel.h"
#include "game/Gifts/UserLevelModels.h"
#include "game/ImagePacks/HeartbeatLevelModel.h"
#include "game/Onboarding/GuideStepModel.h"
#include "game/Level/LuckyStar/AngelStarConfig.h"

#include "engine/json/JsonRecord.h"

#include <optional>
#include <string>
#include <vector>

namespace game {

struct GameInitModel {
    int HpValueRestoreMinutes = 25;
    int HpValueForNewUser = 5;
    int HpValueRestoreOfflineLimit = 10;
    int CoinForNewUser = 20;
    float ProbabilityForNewUser = 0.005f;
    int ClearUserActionsDataDays = 15;
    float DifficultyRating = 2.0f;
    float DifficultyRatingT0 = 1.2f;
    float DifficultyRatingT1 = 1.5f;
    float DifficultyRatingT2 = 2.0f;
};
ENGINE_JSON_RECORD(GameInitModel, HpValueRestoreMinutes, HpValueForNewUser, HpValueRestoreOfflineLimit,
                   CoinForNewUser, ProbabilityForNewUser, ClearUserActionsDataDays, DifficultyRating,
                   DifficultyRatingT0, DifficultyRatingT1, DifficultyRatingT2)

struct ItemRuleModel {
    PROP Key = PROP::GO1;
    int LimitInGameWithItem = 0;
    int LimitInGameWithCoin = 0;
    int LimitInGameWithAd = 0;
    int LimitInReviveWithItem = 0;
    int LimitInReviveWithCoin = 0;
    int LimitInReviveWithAd = 0;
    int LimitInReviveWithVip = 0;
};
ENGINE_JSON_RECORD(ItemRuleModel, Key, LimitInGameWithItem, LimitInGameWithCoin, LimitInGameWithAd,
                   LimitInReviveWithItem, LimitInReviveWithCoin, LimitInReviveWithAd, LimitInReviveWithVip)

struct GiftModel {
    int Id = 0;
    int RoleHeartbeatBonus = 0;
};
ENGINE_JSON_RECORD(GiftModel, Id, RoleHeartbeatBonus)

struct ServiceLevelModel {
    game::ServiceType ServiceType = game::ServiceType::VIP;
    int ServiceLevel = 0;
    int ExpireDays = 0;
    std::optional<std::string> DescriptionLangKey;
    std::optional<std::string> AgreementLangKey;
    std::optional<std::vector<std::string>> PrivilegeDetailIds;
    std::optional<std::string> PurchaseId;
};
ENGINE_JSON_RECORD(ServiceLevelModel, ServiceType, ServiceLevel, ExpireDays, DescriptionLangKey,
                   AgreementLangKey, PrivilegeDetailIds, PurchaseId)

struct PrivilegeDetailModel {
    std::optional<std::string> PrivilegeId;
    Privilege PrivilegeType = Privilege::DoubleLevelReward;
    int PrivilegeLevel = 0;
    int MaxUseTimes = 0;
    std::optional<game::Reward> Reward;
    std::optional<std::string> Description;
};
ENGINE_JSON_RECORD(PrivilegeDetailModel, PrivilegeId, PrivilegeType, PrivilegeLevel, MaxUseTimes, Reward,
                   Description)

// The file's lists replace these defaults whole rather than being appended to them: they are read by
// position (gift level stage, rarity), so the configured factors must be the ones read, on the first
// boot and after the cached copy is read back. A bad entry makes the whole section unreadable rather
// than moving the entries after it.
struct GiftTurnToCoinModel {
    int UserLevelRewardCapFactor = 3;
    int UserLevelRewardCapAddFactor = 5;
    std::vector<int> UserGiftLevelRewardFactorList = {1, 3, 5, 7};
    std::vector<int> UserGiftQualityRewardFactorList = {1, 2, 3};
    int GemsReward = 5;
};
ENGINE_JSON_RECORD(GiftTurnToCoinModel, UserLevelRewardCapFactor, UserLevelRewardCapAddFactor,
                   UserGiftLevelRewardFactorList, UserGiftQualityRewardFactorList, GemsReward)

struct OnceRewardTurnOtherRewardConfig {
    game::PrizeType PrizeType = game::PrizeType::None;
    float ConvertRate = 0.0f;
    std::optional<game::Reward> Reward;
};
ENGINE_JSON_RECORD(OnceRewardTurnOtherRewardConfig, PrizeType, ConvertRate, Reward)

struct PhotoStoreDiscountConfig {
    std::vector<int> QualityDiscountList = {0, 0, 90, 99, 100};
    int MaxDiscount = 6;
    int MinDiscount = 9;
    int Count = 10;
};
ENGINE_JSON_RECORD(PhotoStoreDiscountConfig, QualityDiscountList, MaxDiscount, MinDiscount, Count)

struct GameCommonConfigData {
    using Raw = engine::json::Json;
    template <class T>
    using List = std::optional<engine::json::LenientList<T>>;
    template <class T>
    using One = engine::json::Lenient<T>;

    List<UpgradeModel> upgradeConfig;
    List<UnlockModel> unlockConfig;
    List<FunctionModel> functionConfig;
    std::optional<Raw> onboardingConfig;  // OnboardingConfig
    One<UserLevelModel> userLevels;
    List<ItemRuleModel> ItemRule;
    One<HeartbeatLevelModel> heartbeatLevels;
    List<GiftModel> giftConfig;
    List<ServiceLevelModel> serviceLevelConfig;
    List<PrivilegeDetailModel> privilegeDetailsConfig;
    One<GameInitModel> gameInitConfig;
    List<BoxModel> boxConfig;
    List<RewardPoolModel> rewardPoolConfig;
    List<GuideStepModel> guideSteps;
    std::optional<Raw> announcementConfig;  // list of GameAnnouncementModel
    One<GiftTurnToCoinModel> giftTurnToCoinConfig;
    List<OnceRewardTurnOtherRewardConfig> onceRewardTurnOtherRewardConfig;
    One<PhotoStoreDiscountConfig> photoStoreDiscountConfig;
    One<SpecialItemsConfig> specialitems;
};
ENGINE_JSON_RECORD(GameCommonConfigData, upgradeConfig, unlockConfig, functionConfig, onboardingConfig,
                   userLevels, ItemRule, heartbeatLevels, giftConfig, serviceLevelConfig,
                   privilegeDetailsConfig, gameInitConfig, boxConfig, rewardPoolConfig, guideSteps,
                   announcementConfig, giftTurnToCoinConfig, onceRewardTurnOtherRewardConfig,
                   photoStoreDiscountConfig, specialitems)

}  // namespace game
