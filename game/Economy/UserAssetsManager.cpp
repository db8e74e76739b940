#include "game/Economy/UserAssetsManager.h"

#include "game/Audio/Audio.h"
#include "game/Core/EventManager.h"
#include "game/Core/EventManagerServices.h"
#include "game/Core/LocalKeyData.h"
#include "game/Core/SaveRecords.h"
#include "game/Core/Utils.h"
#include "game/Economy/RewardPresentation.h"
#include "game/Gifts/GameCommonController.h"
#include "game/LiveFeatures/UserActionsType.h"

#include "engine/log/Debug.h"

#include <algorithm>
#include <stdexcept>

namespace game {

namespace {

// The configured new-player values; the record's defaults when the configuration has none.
GameInitModel NewPlayerValues() {
    return GameCommonController::GetGameInitValues();
}

// A missing or unusable record starts from its new-player value, written at once; an unusable one has
// been kept aside first (SaveRecords), so the value never silently replaces the player's assets.
template <class T, class MakeNew>
T LoadKind(const char* key, MakeNew makeNew) {
    return SaveRecords::LoadOrCreate<T>(key, makeNew);
}

template <class T>
std::vector<T> NoRecords() {
    return {};
}

void RefreshSuperProperties() {
    if (!EventManagerServices::SetupGlobalData) return;
    try {
        EventManagerServices::SetupGlobalData();
    } catch (...) {
        engine::Debug::LogError("[UserAssetsManager] SetupGlobalData failed: " +
                                engine::DescribeException(std::current_exception()));
    }
}

void Call(const UserAssetsManager::Callback& callback, bool result) {
    if (callback) callback(result);
}

std::string NameOf(CURRENCY c) {
    return std::string(engine::json::EnumName(c));
}

}  // namespace

std::vector<UserAssetsCurrencyModel> UserAssetsManager::LoadUserAssetsCurrencyDatas() {
    return LoadKind<std::vector<UserAssetsCurrencyModel>>(LocalUserSGFKey::LocalUserCurrencyDatas_SGFkey, [] {
        return std::vector<UserAssetsCurrencyModel>{{CURRENCY::COIN, NewPlayerValues().CoinForNewUser, false},
                                                    {CURRENCY::GEM, 0, false},
                                                    {CURRENCY::AdSkipTicket, 0, false}};
    });
}
std::vector<UserAssetsPropModel> UserAssetsManager::LoadUserAssetsItemDatas() {
    return LoadKind<std::vector<UserAssetsPropModel>>(LocalUserSGFKey::LocalUserAssetsItemDatas_SGFkey,
                                                      NoRecords<UserAssetsPropModel>);
}
std::vector<UserAssetsBoxModel> UserAssetsManager::LoadUserAssetsBoxDatas() {
    return LoadKind<std::vector<UserAssetsBoxModel>>(LocalUserSGFKey::LocalUserAssetsBoxDatas_SGFkey,
                                                     NoRecords<UserAssetsBoxModel>);
}
std::vector<UserAssetsRoleShardsModel> UserAssetsManager::LoadUserAssetsRoleShardsDatas() {
    return LoadKind<std::vector<UserAssetsRoleShardsModel>>(
        LocalUserSGFKey::LocalUserAssetsRoleShardsDatas_SGFkey, NoRecords<UserAssetsRoleShardsModel>);
}
std::vector<UserAssetsServiceModel> UserAssetsManager::LoadUserAssetsServiceDatas() {
    return LoadKind<std::vector<UserAssetsServiceModel>>(LocalUserSGFKey::LocalUserAssetsServiceDatas_SGFkey,
                                                         NoRecords<UserAssetsServiceModel>);
}
std::vector<UserAssetsPrivilegeModel> UserAssetsManager::LoadUserAssetsPrivilegeDatas() {
    return LoadKind<std::vector<UserAssetsPrivilegeModel>>(LocalUserSGFKey::LocalUserPrivilegeDatas_SGFkey,
                                                           NoRecords<UserAssetsPrivilegeModel>);
}
Energy UserAssetsManager::LoadUserAssetsEnergyDatas() {
    return LoadKind<Energy>(LocalUserSGFKey::LocalUserEnergyDatas_SGFkey, [] {
        Energy e;
        e.energy = NewPlayerValues().HpValueForNewUser;
        return e;
    });
}

std::vector<UserAssetsCurrencyModel>& UserAssetsManager::currencyData() {
    if (!_currencyData) _currencyData = LoadUserAssetsCurrencyDatas();
    return *_currencyData;
}
std::vector<UserAssetsPropModel>& UserAssetsManager::itemData() {
    if (!_itemData) _itemData = LoadUserAssetsItemDatas();
    return *_itemData;
}
std::vector<UserAssetsBoxModel>& UserAssetsManager::boxData() {
    if (!_boxData) _boxData = LoadUserAssetsBoxDatas();
    return *_boxData;
}
std::vector<UserAssetsRoleShardsModel>& UserAssetsManager::roleShardsDatas() {
    if (!_roleShardsDatas) _roleShardsDatas = LoadUserAssetsRoleShardsDatas();
    return *_roleShardsDatas;
}
std::vector<UserAssetsServiceModel>& UserAssetsManager::serviceData() {
    if (!_serviceData) _serviceData = LoadUserAssetsServiceDatas();
    return *_serviceData;
}
std::vector<UserAssetsPrivilegeModel>& UserAssetsManager::privilegeData() {
    if (!_privilegeData) _privilegeData = LoadUserAssetsPrivilegeDatas();
    return *_privilegeData;
}
Energy& UserAssetsManager::energy() {
    if (!_energy) _energy = LoadUserAssetsEnergyDatas();
    return *_energy;
}

bool UserAssetsManager::SaveUserAssetsCurrencyDatas() {
    return SaveRecords::Save(LocalUserSGFKey::LocalUserCurrencyDatas_SGFkey, currencyData());
}
bool UserAssetsManager::SaveUserAssetsItemDatas() {
    return SaveRecords::Save(LocalUserSGFKey::LocalUserAssetsItemDatas_SGFkey, itemData());
}
bool UserAssetsManager::SaveUserAssetsBoxDatas() {
    return SaveRecords::Save(LocalUserSGFKey::LocalUserAssetsBoxDatas_SGFkey, boxData());
}
bool UserAssetsManager::SaveUserAssetsRoleShardsDatas() {
    return SaveRecords::Save(LocalUserSGFKey::LocalUserAssetsRoleShardsDatas_SGFkey, roleShardsDatas());
}
bool UserAssetsManager::SaveUserAssetsServiceDatas() {
    return SaveRecords::Save(LocalUserSGFKey::LocalUserAssetsServiceDatas_SGFkey, serviceData());
}
bool UserAssetsManager::SaveUserAssetsPrivilegeDatas() {
    return SaveRecords::Save(LocalUserSGFKey::LocalUserPrivilegeDatas_SGFkey, privilegeData());
}
bool UserAssetsManager::SaveUserAssetsEnergyDatas() {
    return SaveRecords::Save(LocalUserSGFKey::LocalUserEnergyDatas_SGFkey, energy());
}

void UserAssetsManager::Init() {
    try {
        // Only the keys matter here; the properties read them again on first use.
        (void)LoadUserAssetsRoleShardsDatas();
        (void)LoadUserAssetsItemDatas();
        (void)LoadUserAssetsServiceDatas();
        (void)LoadUserAssetsCurrencyDatas();
        (void)LoadUserAssetsPrivilegeDatas();
        (void)LoadUserAssetsEnergyDatas();
        engine::Debug::Log("[UserAssetsManager] 初始化完成：所有资产数据已加载，过期数据已清理");
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("[UserAssetsManager] 初始化异常：") + e.what());
    }
}

int UserAssetsManager::GetUserAssetsCurrencyDatas(CURRENCY currencyType) {
    for (const auto& r : currencyData())
        if (r.currencyType == currencyType) return r.currencyCount;
    return 0;
}

void UserAssetsManager::AddUserAssetsCurrencyDatas(CURRENCY currencyType, int currencyCount,
                                                   GetRewardWay comeType, const Callback& callback) {
    auto& list = currencyData();
    auto it =
        std::find_if(list.begin(), list.end(), [&](const auto& r) { return r.currencyType == currencyType; });
    if (it != list.end())
        it->currencyCount += currencyCount;
    else
        list.push_back({currencyType, currencyCount, false});
    std::string way(engine::json::EnumName(comeType));
    auto refresh = [currencyCount, currencyType, way] {
        EventManager::UserAssetsCurrencyUpdate(currencyCount, currencyType, way);
    };
    bool held = RewardPresentation::DeferAssetChange(PrizeType::CURRENCY, NameOf(currencyType), currencyCount,
                                                     refresh);
    Call(callback, true);
    SaveUserAssetsCurrencyDatas();
    if (held)
        RefreshSuperProperties();
    else
        refresh();
    std::string balance = std::to_string(GetUserAssetsCurrencyDatas(currencyType));
    switch (currencyType) {
        case CURRENCY::COIN:
            EventManager::UserActionsEvent(UserActionsType::GetGold, currencyCount, way, balance, false);
            break;
        case CURRENCY::GEM:
            EventManager::UserActionsEvent(UserActionsType::GetDiamond, currencyCount, way, balance, false);
            break;
        case CURRENCY::AdSkipTicket:
            EventManager::UserActionsEvent(UserActionsType::GetAdSkipTicket, currencyCount, way, balance,
                                           false);
            break;
        default:
            engine::Debug::LogError("[GameDebug][UserAssetsManager] 未处理的货币类型：" +
                                    NameOf(currencyType));
            break;
    }
    Audio* audio = Audio::Instance();
    if (currencyCount >= 500)
        audio->Play(audio->GiftPackOpen);
    else if (currencyType == CURRENCY::GEM)
        audio->Play(audio->gemsAddAudio);
    else if (currencyType == CURRENCY::COIN)
        audio->Play(audio->coinAddAudio);
}

void UserAssetsManager::UseUserAssetsCurrencyDatas(CURRENCY currencyType, int currencyCount,
                                                   UseRewardWay useType, const Callback& callback) {
    auto find = [this, currencyType] {
        auto& list = currencyData();
        return std::find_if(list.begin(), list.end(),
                            [&](const auto& r) { return r.currencyType == currencyType; });
    };
    auto record = find();
    if (record == currencyData().end()) {
        Call(callback, false);
        if (find() == currencyData().end()) currencyData().push_back({currencyType, 0, false});
        engine::Debug::LogWarning("[GameDebug][UserAssetsManager] 尝试使用不存在的货币类型：" +
                                  NameOf(currencyType) + ",已修正为0个");
        return;
    }
    if (record->currencyCount < currencyCount) {
        Call(callback, false);
        return;
    }
    record->currencyCount -= currencyCount;
    // The callback may change assets again (a record found above may be gone): nothing below holds it.
    Call(callback, true);
    SaveUserAssetsCurrencyDatas();
    const std::string way(engine::json::EnumName(useType));
    EventManager::UserAssetsCurrencyUpdate(-currencyCount, currencyType, way);
    const std::string balance = std::to_string(GetUserAssetsCurrencyDatas(currencyType));
    switch (currencyType) {
        case CURRENCY::COIN:
            EventManager::UserActionsEvent(UserActionsType::SpendGold, currencyCount, way, balance, false);
            break;
        case CURRENCY::GEM:
            EventManager::UserActionsEvent(UserActionsType::SpendDiamond, currencyCount, way, balance, false);
            break;
        case CURRENCY::AdSkipTicket:
            EventManager::UserActionsEvent(UserActionsType::SpendAdSkipTicket, currencyCount, way, balance,
                                           false);
            break;
        default:
            engine::Debug::LogError("[GameDebug][UserAssetsManager] 未处理的货币类型：" +
                                    NameOf(currencyType));
            break;
    }
}

int UserAssetsManager::GetUserAssetsItem(PROP propType) {
    for (const auto& r : itemData())
        if (r.propType == propType) return r.propCount;
    return 0;
}

void UserAssetsManager::AddUserAssetsItem(int number, PROP propType, GetRewardWay type,
                                          const Callback& callback) {
    if (number <= 0) {
        Call(callback, false);
        return;
    }
    auto& list = itemData();
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& r) { return r.propType == propType; });
    if (it != list.end())
        it->propCount += number;
    else
        list.push_back({propType, number});
    SaveUserAssetsItemDatas();
    std::string name(engine::json::EnumName(propType));
    std::string way(engine::json::EnumName(type));
    auto refresh = [number, name, way] { EventManager::ItemUpdate(number, name, way); };
    bool held = RewardPresentation::DeferAssetChange(PrizeType::PROP, name, number, refresh);
    Call(callback, true);
    if (!held) refresh();
    EventManager::UserActionsEvent(UserActionsType::GetItem, number, name, way, false);
}

int UserAssetsManager::GetUserAssetsEnergyDatas() {
    return energy().energy;
}

void UserAssetsManager::AddUserAssetsEnergyDatas(int energyCount, GetRewardWay comeType,
                                                 const Callback& callback) {
    energy().energy += energyCount;
    SaveUserAssetsEnergyDatas();
    auto refresh = [energyCount] { EventManager::EnergyUpdate(energyCount, ""); };
    if (!RewardPresentation::DeferAssetChange(PrizeType::ENERGY, "", energyCount, refresh)) refresh();
    Call(callback, true);
    EventManager::UserActionsEvent(UserActionsType::GetEnergy, energyCount,
                                   std::string(engine::json::EnumName(comeType)), "", false);
}

UserAssetsRoleShardsModel UserAssetsManager::GetUserAssetsRoleShardsDatas(const std::string& roleId) {
    for (const auto& r : roleShardsDatas())
        if (r.roleId == roleId) return r;
    return {roleId, 0};
}

void UserAssetsManager::AddUserAssetsRoleShardsDatas(int shardsCount, const std::string& roleId,
                                                     const Callback& callback) {
    (void)roleId;  // every role draws on the one pool
    auto& list = roleShardsDatas();
    auto it = std::find_if(list.begin(), list.end(), [](const auto& r) { return r.roleId.empty(); });
    if (it != list.end())
        it->shardsCount += shardsCount;
    else
        list.push_back({"", shardsCount});
    EventManager::UserActionsEvent(UserActionsType::GetRoleShards, shardsCount, "", "", false);
    SaveUserAssetsRoleShardsDatas();
    auto refresh = [shardsCount] { EventManager::UserRoleShardUpdate(shardsCount, "", "Reward"); };
    if (!RewardPresentation::DeferAssetChange(PrizeType::ROLESHARDS, "", shardsCount, refresh)) refresh();
    Call(callback, true);
}

// ---- services and privileges --------------------------------------------------------------------

std::optional<UserAssetsServiceModel> UserAssetsManager::GetUserAssetsServiceDatas(ServiceType serviceType) {
    for (const auto& r : serviceData())
        if (r.serviceType == serviceType) return r;
    return std::nullopt;
}

void UserAssetsManager::CheckUserAssetsServiceExpire() {
    auto& list = serviceData();
    if (list.empty()) return;
    const engine::DateTime now = Utils::ServerDateTime();
    const std::vector<UserAssetsServiceModel> copy = list;
    for (const UserAssetsServiceModel& service : copy) {
        if (service.serviceExpireTime == engine::DateTime::MinValue() || service.serviceExpireTime > now)
            continue;
        auto it = std::find_if(list.begin(), list.end(), [&](const UserAssetsServiceModel& r) {
            return r.serviceType == service.serviceType && r.serviceLevel == service.serviceLevel &&
                   r.serviceExpireTime == service.serviceExpireTime;
        });
        if (it == list.end()) continue;
        list.erase(it);
        SaveUserAssetsServiceDatas();
        EventManager::UserAssetsServiceExpireEvent(service.serviceType);
        EventManager::UserActionsEvent(UserActionsType::RemoveServiceExpire, 1,
                                       std::string(engine::json::EnumName(service.serviceType)),
                                       std::to_string(service.serviceLevel), false);
    }
}

void UserAssetsManager::CheckAndRemoveExpiredPrivileges() {
    auto& list = privilegeData();
    const engine::DateTime today = Utils::ServerDateTime().Date();
    std::vector<std::string> removed;
    std::erase_if(list, [&](const UserAssetsPrivilegeModel& r) {
        if (r.privilegeExpireTime == engine::DateTime::MinValue() || r.privilegeExpireTime > today)
            return false;
        removed.push_back(r.id);
        return true;
    });
    for (const std::string& id : removed)
        EventManager::UserActionsEvent(UserActionsType::RemovePrivilege, 1, id, "", false);
    SaveUserAssetsPrivilegeDatas();
}

std::optional<UserAssetsPrivilegeModel> UserAssetsManager::CheckUserAssetsPrivilegeMaxLevel(
    Privilege privilege) {
    const UserAssetsPrivilegeModel* top = nullptr;
    for (const auto& r : privilegeData()) {
        if (r.privilegeType != privilege) continue;
        if (!top || r.privilegeLevel > top->privilegeLevel) top = &r;
    }
    if (!top) return std::nullopt;
    return *top;
}

void UserAssetsManager::CheckUserAssetsPrivilegeNeedReset() {
    const engine::DateTime today = Utils::ServerDateTime().Date();
    for (auto& r : privilegeData())
        if (r.MaxUseTimes > 0 && r.useTime.Date() < today) r.HasUseTimes = 0;
    SaveUserAssetsPrivilegeDatas();
}

bool UserAssetsManager::CheckUserAssetsPrivilegeCanUse(Privilege privilege) {
    CheckUserAssetsPrivilegeNeedReset();
    std::optional<UserAssetsPrivilegeModel> top = CheckUserAssetsPrivilegeMaxLevel(privilege);
    if (!top || top->HasUseTimes >= top->MaxUseTimes) return false;
    return Utils::ServerDateTime().Date() >= top->useTime.Date();
}

void UserAssetsManager::ResetCacheForTests() {
    _currencyData.reset();
    _itemData.reset();
    _boxData.reset();
    _roleShardsDatas.reset();
    _serviceData.reset();
    _privilegeData.reset();
    _energy.reset();
}

}  // namespace game
