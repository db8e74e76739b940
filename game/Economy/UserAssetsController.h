// The facade through which every subsystem reads and changes the player's counted assets; it forwards
// to the asset store, whose instance it takes on first use.
#pragma once

#include "game/Economy/UserAssetsManager.h"

#include <functional>
#include <optional>
#include <string>

namespace game {

class UserAssetsController {
  public:
    using Callback = std::function<void(bool)>;
    UserAssetsController() = delete;

    static void Init();

    [[nodiscard]] static int GetUserAssetsCurrencyDatas(CURRENCY currencyType);
    static void AddUserAssetsCurrencyDatas(CURRENCY currencyType, int currencyCount, GetRewardWay comeType,
                                           Callback callback = {});
    // callback(true) when spent, callback(false) when short; it hears the answer before the coins are
    // saved and the change is announced.
    static void UseUserAssetsCurrencyDatas(CURRENCY currencyType, int currencyCount, UseRewardWay useType,
                                           Callback callback = {});
    [[nodiscard]] static int GetUserAssetsPropDatas(PROP propType);
    // Raises CurrencyClicked after a successful gain, before the callback.
    static void AddUserAssetsPropDatas(PROP propType, int propCount, GetRewardWay type,
                                       Callback callback = {});
    [[nodiscard]] static int GetUserAssetsEnergyDatas();
    static void AddUserAssetsEnergyDatas(int energyCount, GetRewardWay comeType, Callback callback = {});
    [[nodiscard]] static UserAssetsRoleShardsModel GetUserAssetsRoleShardsDatas(const std::string& roleId);
    static void AddUserAssetsRoleShardsDatas(int shardsCount, const std::string& roleId,
                                             Callback callback = {});

    // ---- services and privileges ----
    [[nodiscard]] static std::optional<UserAssetsServiceModel> GetUserAssetsServiceDatas(
        ServiceType serviceType);
    static void CheckUserAssetsServiceExpire();
    static void CheckAndRemoveExpiredPrivileges();
    // The record of that type with the highest level, or none.
    [[nodiscard]] static std::optional<UserAssetsPrivilegeModel> GetUserAssetsPrivilegeData(
        Privilege privilege);
    [[nodiscard]] static bool CheckUserAssetsPrivilegeCanUse(Privilege privilege);

  private:
    static UserAssetsManager& Manager();
    static inline UserAssetsManager* _userManager = nullptr;
};

}  // namespace game
