// The store of everything the player owns that can be counted, spent or expire: one list per kind
// (energy one record) under its own save key, read on first use, kept for the process and written
// back whole after every change. A change whose save fails is put back and answered false. Main
// thread only.
#pragma once

#include "game/Core/SaveRecords.h"
#include "game/Core/Singleton.h"
#include "game/Economy/UserAssetsModels.h"

#include "engine/json/DateTime.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace game {

class UserAssetsManager : public Singleton<UserAssetsManager> {
  public:
    using Callback = std::function<void(bool)>;
    // A success flag and, on a refusal, its message.
    using ClaimCallback = std::function<void(bool, std::optional<std::string>)>;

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

    // ---- counted assets -------------------------------------------------------------------------

    [[nodiscard]] int GetUserAssetsCurrencyDatas(CURRENCY currencyType);
    void AddUserAssetsCurrencyDatas(CURRENCY currencyType, int currencyCount, GetRewardWay comeType,
                                    const Callback& callback);
    // Spends when the player holds enough: the list is saved, then the callback hears true, the change
    // is announced and the spend logged. Short, or not saved: false and nothing changes; a currency
    // without a record also gets one of 0 (saved with the next change).
    void UseUserAssetsCurrencyDatas(CURRENCY currencyType, int currencyCount, UseRewardWay useType,
                                    const Callback& callback);
    [[nodiscard]] int GetUserAssetsItem(PROP propType);
    void AddUserAssetsItem(int number, PROP propType, GetRewardWay type, const Callback& callback);
    void UseUserAssetsItem(int number, PROP propType, UseRewardWay type, const Callback& callback);
    // Id 0 or less: the list itself; otherwise a new list of the records of that id.
    [[nodiscard]] std::vector<UserAssetsBoxModel> GetUserAssetsBoxDatas(int boxId);
    void AddUserAssetsBoxDatas(int boxId, int boxCount, const Callback& callback);
    void UseUserAssetsBoxDatas(int boxId, int boxCount);
    [[nodiscard]] int GetUserAssetsEnergyDatas();
    void AddUserAssetsEnergyDatas(int energyCount, GetRewardWay comeType, const Callback& callback);
    void UseUserAssetsEnergyDatas(int energyCount, const Callback& callback);
    // The record of that role id, or a detached one with 0 shards; the pool is the empty id.
    [[nodiscard]] UserAssetsRoleShardsModel GetUserAssetsRoleShardsDatas(const std::string& roleId);
    void AddUserAssetsRoleShardsDatas(int shardsCount, const std::string& roleId, const Callback& callback);
    void UseUserAssetsRoleShardsDatas(int shardsCount, ShardsProductType productType,
                                      const std::string& roleId, const Callback& callback);

    // ---- the tutorial's one-time grants ----------------------------------------------------------

    // Pays the tutorial's upgrade coins once per player; nothing when they were paid already.
    void GrantOnboardingUpgradeCoins(int amount);
    [[nodiscard]] bool OnboardingEnergyClaimed();
    // Tops energy up to 10 once; false when claimed already or the record could not be saved.
    bool TryRestoreOnboardingEnergy();

    // ---- services and privileges -----------------------------------------------------------------

    [[nodiscard]] std::optional<UserAssetsServiceModel> GetUserAssetsServiceDatas(ServiceType serviceType);
    // Grants or extends a service level lasting `days` (0 or less: for ever) and the privileges it
    // names, all under the claim journal; callback(false) on a refusal or when it could not be saved.
    void UpdateUserAssetsServiceDatas(ServiceType serviceType, int serviceLevel, int days,
                                      const std::vector<std::string>& privilegeIds, const Callback& callback);
    void CheckUserAssetsServiceExpire();
    [[nodiscard]] int GetRemainingDays(ServiceType serviceType);
    [[nodiscard]] bool HasServiceLevelOrHigher(ServiceType serviceType, int level);
    // Grants or renews one configured privilege. False only when a change could not be saved (an id
    // the configuration does not define is skipped with an error line).
    bool AddUserAssetsPrivilegeDatas(const std::string& privilegeId, engine::DateTime privilegeExpireTime,
                                     ServiceType serviceType);
    // A privilege that ended (at or before the server date, the sweep's test) counts as not held in
    // these three queries, whether or not a sweep has removed its record yet.
    [[nodiscard]] bool HasPrivilege(const std::string& privilegeId);
    // The records of that type that have not ended.
    [[nodiscard]] std::vector<UserAssetsPrivilegeModel> GetUserAssetsPrivilegeDatas(Privilege privilege);
    // The record of that type with the highest level (the earlier one among equals) that has not
    // ended, or none.
    [[nodiscard]] std::optional<UserAssetsPrivilegeModel> CheckUserAssetsPrivilegeMaxLevel(
        Privilege privilege);
    [[nodiscard]] std::vector<UserAssetsPrivilegeModel> GetServicePrivilege(ServiceType serviceType);
    [[nodiscard]] bool CheckUserAssetsPrivilegeExpire(const std::string& privilegeId);
    // Daily uses of the records used on an earlier server date back to 0; saves the list.
    void CheckUserAssetsPrivilegeNeedReset();
    [[nodiscard]] bool CheckUserAssetsPrivilegeCanUse(Privilege privilege);
    // Counts today's use of DailyCoins; (false, "Need active privilege") when none is left or the id
    // has no record.
    void ClaimUserAssetsPrivilege(const std::string& privilegeId, const ClaimCallback& onSuccess);
    void CheckAndRemoveExpiredPrivileges();

    // Forgets every cached list, so that the next read goes to storage (tests; a new process).
    void ResetCacheForTests();

  private:
    friend class Singleton<UserAssetsManager>;
    UserAssetsManager() = default;

    CachedSaveRecord<std::vector<UserAssetsCurrencyModel>> _currencyData;
    CachedSaveRecord<std::vector<UserAssetsPropModel>> _itemData;
    CachedSaveRecord<std::vector<UserAssetsBoxModel>> _boxData;
    CachedSaveRecord<std::vector<UserAssetsRoleShardsModel>> _roleShardsDatas;
    CachedSaveRecord<std::vector<UserAssetsServiceModel>> _serviceData;
    CachedSaveRecord<std::vector<UserAssetsPrivilegeModel>> _privilegeData;
    CachedSaveRecord<Energy> _energy;
};

}  // namespace game
