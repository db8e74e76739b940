// The store of everything the player owns that can be counted, spent or expire: one list per kind
// (energy one record) under its own save key, read on first use, kept for the process and written
// back whole after every change. Main thread only.
#pragma once

#include "game/Core/Singleton.h"
#include "game/Economy/UserAssetsModels.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace game {

class UserAssetsManager : public Singleton<UserAssetsManager> {
  public:
    using Callback = std::function<void(bool)>;

    // Boot step: creates every missing key but the boxes' with its new-player value.
    void Init();

    std::vector<UserAssetsCurrencyModel> LoadUserAssetsCurrencyDatas();
    std::vector<UserAssetsPropModel> LoadUserAssetsItemDatas();
    std::vector<UserAssetsBoxModel> LoadUserAssetsBoxDatas();
    std::vector<UserAssetsRoleShardsModel> LoadUserAssetsRoleShardsDatas();
    std::vector<UserAssetsServiceModel> LoadUserAssetsServiceDatas();
    std::vector<UserAssetsPrivilegeModel> LoadUserAssetsPrivilegeDatas();
    Energy LoadUserAssetsEnergyDatas();

    // Each answers false (logged) when the list was not written; the change stays in memory.
    bool SaveUserAssetsCurrencyDatas();
    bool SaveUserAssetsItemDatas();
    bool SaveUserAssetsBoxDatas();
    bool SaveUserAssetsRoleShardsDatas();
    bool SaveUserAssetsServiceDatas();
    bool SaveUserAssetsPrivilegeDatas();
    bool SaveUserAssetsEnergyDatas();

    std::vector<UserAssetsCurrencyModel>& currencyData();
    std::vector<UserAssetsPropModel>& itemData();
    std::vector<UserAssetsBoxModel>& boxData();
    std::vector<UserAssetsRoleShardsModel>& roleShardsDatas();
    std::vector<UserAssetsServiceModel>& serviceData();
    std::vector<UserAssetsPrivilegeModel>& privilegeData();
    Energy& energy();

    [[nodiscard]] int GetUserAssetsCurrencyDatas(CURRENCY currencyType);
    void AddUserAssetsCurrencyDatas(CURRENCY currencyType, int currencyCount, GetRewardWay comeType,
                                    const Callback& callback);
    // Spends when the player holds enough: the callback hears true at once, then the list is saved, the
    // change announced and the spend logged. Short: false and nothing changes; a currency without a
    // record also gets one of 0 (saved with the next change).
    void UseUserAssetsCurrencyDatas(CURRENCY currencyType, int currencyCount, UseRewardWay useType,
                                    const Callback& callback);
    [[nodiscard]] int GetUserAssetsItem(PROP propType);
    void AddUserAssetsItem(int number, PROP propType, GetRewardWay type, const Callback& callback);
    [[nodiscard]] int GetUserAssetsEnergyDatas();
    void AddUserAssetsEnergyDatas(int energyCount, GetRewardWay comeType, const Callback& callback);
    // The record of that role id, or a detached one with 0 shards; the pool is the empty id.
    [[nodiscard]] UserAssetsRoleShardsModel GetUserAssetsRoleShardsDatas(const std::string& roleId);
    void AddUserAssetsRoleShardsDatas(int shardsCount, const std::string& roleId, const Callback& callback);

    // ---- services and privileges (server clock) ----
    [[nodiscard]] std::optional<UserAssetsServiceModel> GetUserAssetsServiceDatas(ServiceType serviceType);
    // Removes every service whose end time has come; each removal is saved, announced and logged.
    void CheckUserAssetsServiceExpire();
    // Removes every privilege whose end date has come; the list is saved once.
    void CheckAndRemoveExpiredPrivileges();
    // The records of the type, highest level first (ties keep list order); none without one.
    [[nodiscard]] std::optional<UserAssetsPrivilegeModel> CheckUserAssetsPrivilegeMaxLevel(
        Privilege privilege);
    // Daily use counters of an earlier server date go back to 0; the list is saved.
    void CheckUserAssetsPrivilegeNeedReset();
    // The type's top record has a use left today.
    [[nodiscard]] bool CheckUserAssetsPrivilegeCanUse(Privilege privilege);

    // Forgets every cached list, so that the next read goes to storage (tests; a new process).
    void ResetCacheForTests();

  private:
    friend class Singleton<UserAssetsManager>;
    UserAssetsManager() = default;

    std::optional<std::vector<UserAssetsCurrencyModel>> _currencyData;
    std::optional<std::vector<UserAssetsPropModel>> _itemData;
    std::optional<std::vector<UserAssetsBoxModel>> _boxData;
    std::optional<std::vector<UserAssetsRoleShardsModel>> _roleShardsDatas;
    std::optional<std::vector<UserAssetsServiceModel>> _serviceData;
    std::optional<std::vector<UserAssetsPrivilegeModel>> _privilegeData;
    std::optional<Energy> _energy;
};

}  // namespace game
