// Facade over the common configuration: the new-player and tuning values, the props' limits, the
// gifts' heartbeat bonus, services and privileges, the level-end gift-to-coin conversion, the
// substitutes of one-time prizes, the photo discount, and the unlock rules with their evaluation for the
// player as things stand. Look-ups answer the first match in file order, or none.
#pragma once

#include "game/Economy/AssetTypes.h"
#include "game/Config/Reward.h"
#include "game/Gifts/ElementConfigModels.h"
#include "game/Gifts/GameCommonConfigData.h"
#include "game/Gifts/UnlockDetail.h"
#include "game/Gifts/UnlockModel.h"

#include "engine/json/DateTime.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class GameCommonController {
  public:
    GameCommonController() = delete;

    template <class T>
    using Section = std::shared_ptr<const T>;

    // ---- new-player and tuning values, props, gifts -----------------------------------------------

    // None when the file gives no "gameInitConfig".
    [[nodiscard]] static const GameInitModel* GetGameInitModel();
    // What readers of the values use: the configured record, else the record's defaults, with one
    // warning per process when the file has none (also before it is loaded).
    [[nodiscard]] static GameInitModel GetGameInitValues();
    [[nodiscard]] static const ItemRuleModel* GetItemRuleConfig(PROP propType);
    [[nodiscard]] static const GiftModel* GetGiftDetail(int id);
    [[nodiscard]] static Section<std::vector<GiftModel>> GetAllGiftConfig();

    // ---- the gifts' upgrade curves -------------------------------------------------------------------

    [[nodiscard]] static const UpgradeModel* GetUpgradeConfig(int id);
    [[nodiscard]] static const UpgradeModel* GetUpgradeType(int upgradeType) {
        return GetUpgradeConfig(upgradeType);
    }
    // None when the file has no curves.
    [[nodiscard]] static Section<std::vector<UpgradeModel>> GetAllUpgradeConfigs();
    // Coins from `level` to the next on curve `id`; 0 without the curve.
    [[nodiscard]] static int GetCost(int id, int level);
    // Experience of one eliminated piece at `level` on curve `id` in a combo of that multiplier (1
    // outside one); 0 without the curve.
    [[nodiscard]] static int GetExp(int id, int level, float comboMultiplier);
    // The curve's Rarity (rarity + 1); 0 without the curve.
    [[nodiscard]] static int GetRarity(int id);
    [[nodiscard]] static int GetLevelStage(int id, int level);
    // elementLevel has reached the curve's MaxLevel; without the curve, the fixed top level.
    [[nodiscard]] static bool IsMaxLevel(int id, int elementLevel);

    // ---- services and privileges -------------------------------------------------------------------

    [[nodiscard]] static std::vector<ServiceLevelModel> GetServiceLevelDetail(ServiceType serviceType);
    [[nodiscard]] static const ServiceLevelModel* GetServiceLevelDetail(ServiceType serviceType,
                                                                        int serviceLevel);
    [[nodiscard]] static const ServiceLevelModel* GetMaxServiceLevelDetail(ServiceType serviceType);
    [[nodiscard]] static Section<std::vector<ServiceLevelModel>> GetAllServiceLevelConfig();
    [[nodiscard]] static const PrivilegeDetailModel* GetPrivilegeDetail(std::string_view id);
    [[nodiscard]] static const PrivilegeDetailModel* GetPrivilegeDetail(std::string_view id,
                                                                        Privilege privilegeType);
    [[nodiscard]] static Section<std::vector<PrivilegeDetailModel>> GetAllPrivilegeDetailConfig();
    // The privileges a service level grants, in its order, skipping ids no privilege has; none when
    // the service has no such level.
    [[nodiscard]] static std::optional<std::vector<PrivilegeDetailModel>> GetPrivilegeDetails(
        ServiceType serviceType, int serviceLevel);
    // The same for the service's highest level; none when the service has no level.
    [[nodiscard]] static std::optional<std::vector<PrivilegeDetailModel>> GetPrivilegeDetails(
        ServiceType serviceType);

    // ---- sections read from the loaded file at each call -------------------------------------------

    [[nodiscard]] static Section<GiftTurnToCoinModel> GetGiftTurnToCoinConfig();
    [[nodiscard]] static Section<PhotoStoreDiscountConfig> GetPhotoStoreDiscountConfig();
    // Their values for readers: the configured record, else its defaults with one warning per process.
    [[nodiscard]] static GiftTurnToCoinModel GetGiftTurnToCoinValues();
    [[nodiscard]] static PhotoStoreDiscountConfig GetPhotoStoreDiscountValues();
    [[nodiscard]] static Section<std::vector<OnceRewardTurnOtherRewardConfig>>
    GetOnceRewardTurnOtherRewardConfig();
    // A new substitute for a one-time prize of that kind the player already owns: the first row of the
    // kind, its base amount scaled by (ConvertRate x quality + 1) in single precision. None when no
    // row names the kind, and (with an error line) when the row has no reward or its amount is not a
    // whole number.
    [[nodiscard]] static std::optional<Reward> GetOnceRewardTurnOtherRewardConfigByPrizeType(
        PrizeType prizeType, int quality);

    // ---- unlock rules -------------------------------------------------------------------------------

    [[nodiscard]] static const UnlockModel* GetUnlockConfig(int id);
    // None when the file has no rules.
    [[nodiscard]] static Section<std::vector<UnlockModel>> GetAllUnlockConfigs();
    [[nodiscard]] static const UnlockModel* GetUnlockDetailByUserLevel(UnlockType unlockType, int value);
    [[nodiscard]] static UnlockType GetUnlockType(int unlockType) {
        return static_cast<UnlockType>(unlockType);
    }

    // A new evaluation of the rule (looked up by unlockId when none is given); none when no such rule
    // exists. startTime counts only for user-statistics rules; the default date-time means "from ever".
    [[nodiscard]] static std::shared_ptr<UnlockDetail> GetUnlockDetail(int unlockId,
                                                                       engine::DateTime startTime = {},
                                                                       const UnlockModel* rule = nullptr);
    [[nodiscard]] static std::shared_ptr<UnlockDetail> GetUnlockDetail(const UnlockModel& rule,
                                                                       engine::DateTime startTime);

    // Forgets what the managers of the common configuration keep and the warnings already given, so
    // that the next question reads the loaded file again (tests).
    static void ResetForTests();
};

}  // namespace game
