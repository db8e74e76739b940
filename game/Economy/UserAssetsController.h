// The facade through which every subsystem reads and changes the player's assets; it forwards to the
// asset store, whose instance it takes on first use. Every operation with a callback calls it exactly
// once, before it returns: false on a refusal, a short balance or a change that could not be saved.
#pragma once

#include "game/Economy/UserAssetsManager.h"

#include "engine/json/DateTime.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace game {

class UserAssetsController {
  public:
    using Callback = std::function<void(bool)>;
    // A success flag and the count the prize dispatch answered.
    using ClaimCallback = std::function<void(bool, int)>;
    UserAssetsController() = delete;

    static void Init();

    // ---- counted assets -------------------------------------------------------------------------

    [[nodiscard]] static int GetUserAssetsCurrencyDatas(CURRENCY currencyType);
    static void AddUserAssetsCurrencyDatas(CURRENCY currencyType, int currencyCount, GetRewardWay comeType,
                                           Callback callback = {});
    // callback(true) when spent and saved, callback(false) when short or not saved; it hears the answer
    // before the change is announced.
    static void UseUserAssetsCurrencyDatas(CURRENCY currencyType, int currencyCount, UseRewardWay useType,
                                           Callback callback = {});
    [[nodiscard]] static int GetUserAssetsPropDatas(PROP propType);
    // The prop operations raise CurrencyClicked after a success, before the callback.
    static void AddUserAssetsPropDatas(PROP propType, int propCount, GetRewardWay type,
                                       Callback callback = {});
    static void UseUserAssetsPropDatas(PROP propType, int propCount, UseRewardWay type,
                                       Callback callback = {});
    // The prop's limit for the way in its rule, minus the uses counted in the current level (may be 0
    // or below); -100 for a value outside the four props.
    [[nodiscard]] static int GetItemsCanUseTimes(PROP propType, UseRewardWay useItemType);
    [[nodiscard]] static std::vector<UserAssetsBoxModel> GetUserAssetsBoxDatas(int boxId);
    static void AddUserAssetsBoxDatas(int boxId, int boxCount, Callback callback = {});
    static void UseUserAssetsBoxDatas(int boxId, int boxCount);
    [[nodiscard]] static int GetUserAssetsEnergyDatas();
    static void AddUserAssetsEnergyDatas(int energyCount, GetRewardWay comeType, Callback callback = {});
    static void UseUserAssetsEnergyDatas(int energyCount, Callback callback = {});
    [[nodiscard]] static UserAssetsRoleShardsModel GetUserAssetsRoleShardsDatas(const std::string& roleId);
    static void AddUserAssetsRoleShardsDatas(int shardsCount, const std::string& roleId,
                                             Callback callback = {});
    static void UseUserAssetsRoleShardsDatas(int shardsCount, ShardsProductType productType,
                                             const std::string& roleId, Callback callback = {});

    // ---- services and privileges -----------------------------------------------------------------

    [[nodiscard]] static std::optional<UserAssetsServiceModel> GetUserAssetsServiceDatas(
        ServiceType serviceType);
    // Grants or extends a configured service level with its privileges, all or nothing.
    static void UpdateUserAssetsServiceDatas(ServiceType serviceType, int serviceLevel,
                                             Callback callback = {});
    static void CheckUserAssetsServiceExpire();
    // 0 without the service, -1 when it never ends, else the days left counting today.
    [[nodiscard]] static int GetRemainingDays(ServiceType serviceType);
    [[nodiscard]] static bool HasServiceLevelOrHigher(ServiceType serviceType, int level);
    static bool AddUserAssetsPrivilegeDatas(const std::string& privilegeId,
                                            engine::DateTime privilegeExpireTime, ServiceType serviceType);
    // True while a record of exactly that id is held and has not ended (at or before the server date).
    [[nodiscard]] static bool HasPrivilege(const std::string& privilegeId);
    [[nodiscard]] static std::optional<UserAssetsPrivilegeModel> GetUserAssetsPrivilegeData(
        Privilege privilege);
    [[nodiscard]] static bool CheckUserAssetsPrivilegeCanUse(Privilege privilege);
    // Counts today's use of the privilege and pays its reward (way PRIVILEGE) in one claim, then shows
    // the reward line; (false, 0) when it has no reward, no use is left or the claim failed.
    static void ClaimUserAssetsPrivilege(const std::string& privilegeId, ClaimCallback onSuccess = {});
    static void CheckAndRemoveExpiredPrivileges();

  private:
    static UserAssetsManager& Manager();
    static inline UserAssetsManager* _userManager = nullptr;
};

}  // namespace game
