/*
 * Keeps the player's currencies, props, boxes, energy, role shards, services and privileges, each
 * kind as a cached copy in memory and a save record under its own key. An accessor loads the copy
 * on first use; a change edits the copy and then writes the whole record. When the write is
 * refused the copy is put back, or, in a service grant, a throw makes the claim journal undo the
 * records. Events and action logs follow a successful write, and a running reward batch may hold
 * back the counter refresh. Expired services and privileges stay in their lists until the sweep
 * methods are called.
 */
#include "game/Economy/UserAssetsManager.h"

#include "game/Audio/Audio.h"
#include "game/Core/Cache.h"
#include "game/Core/EventManager.h"
#include "game/Core/LocalKeyData.h"
#include "game/Core/SaveRecords.h"
#include "game/Core/Utils.h"
#include "game/Economy/RewardPresentation.h"
#include "game/Economy/UserAssetsClaimJournal.h"
#include "game/Gifts/GameCommonController.h"
#include "game/LiveFeatures/UserActionsType.h"
#include "game/Locale/LocaleManager.h"
#include "game/Store/QvbPublisher.h"
#include "game/UI/Toasts/ToastsManager.h"

#include "engine/log/Debug.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace game {

namespace {

using engine::DateTime;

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

void Call(const UserAssetsManager::Callback& callback, bool result) {
    if (callback) callback(result);
}

template <class E>
std::string NameOf(E value) {
    return std::string(engine::json::EnumName(value));
}

// A save that failed inside a claim: the journal puts every record back.
class NotSaved : public std::runtime_error {
  public:
    explicit NotSaved(const char* key) : std::runtime_error(fmt::format("{} was not saved", key)) {}
};

DateTime ServerNow() {
    return Utils::ServerDateTime();
}

// The server date: midnight UTC of the server clock.
DateTime ServerDate() {
    // Date() drops the time of day and SpecifyKind marks the result as UTC: 10 May 17:30 becomes
    // 10 May 00:00 UTC. Privilege ends and daily uses are compared with this value, so they change
    // at server midnight and not during the day.
    return DateTime::SpecifyKind(ServerNow().Date(), engine::DateTimeKind::Utc);
}

// MinValue is the mark for no end. Test it before comparing times: it sorts before every real
// date, so a plain comparison would take an endless service for one that ended long ago.
bool NeverEnds(const DateTime& time) {
    return time == DateTime::MinValue();
}

// The privilege sweep's test: ended at or before the server date (midnight). A privilege that ended
// answers as not held everywhere, before the home's sweep removes its record.
bool PrivilegeEnded(const UserAssetsPrivilegeModel& record) {
    // With an end of 10 May 15:00 the privilege is still held all through 10 May, since 15:00 lies
    // after that day's midnight, and it counts as ended from 11 May 00:00. Services differ: their
    // sweep compares with the exact server time.
    return !NeverEnds(record.privilegeExpireTime) && record.privilegeExpireTime <= ServerDate();
}

// One more use of the prop in the level's counters; a missing counter (a GO3 way without one) is
// none.
int* LevelCounter(PROP prop, UseRewardWay way) {
    using G = Cache::Game_cache;
    // Returns the address of the shared counter, so that UseUserAssetsItem can raise it and, after
    // a refused save, lower the same one. GetItemsCanUseTimes in the controller subtracts these
    // counters from the limits; a new prop or way has to be added in both places.
    switch (prop) {
        case PROP::GO1:
            return &G::revoke_prop_times;
        case PROP::GO3:
            switch (way) {
                case UseRewardWay::COIN:
                    return &G::small_revive_prop_times_with_coin;
                case UseRewardWay::ITEM:
                    return &G::small_revive_prop_times_with_item;
                case UseRewardWay::WATCH_AD:
                    return &G::small_revive_prop_times_with_ads;
                case UseRewardWay::VIP:
                    return &G::small_revive_prop_times_with_vip;
                default:
                    return nullptr;
            }
        case PROP::SHUFFLE:
            return &G::disturb_prop_times;
        case PROP::GOALL:
            return &G::big_revive_prop_times;
    }
    return nullptr;
}

// The user action of a currency gain or spend; an unhandled currency only logs.
void LogCurrencyAction(CURRENCY currencyType, bool gain, int currencyCount, const std::string& way,
                       const std::string& balance) {
    UserActionsType type;
    switch (currencyType) {
        case CURRENCY::COIN:
            type = gain ? UserActionsType::GetGold : UserActionsType::SpendGold;
            break;
        case CURRENCY::GEM:
            type = gain ? UserActionsType::GetDiamond : UserActionsType::SpendDiamond;
            break;
        case CURRENCY::AdSkipTicket:
            type = gain ? UserActionsType::GetAdSkipTicket : UserActionsType::SpendAdSkipTicket;
            break;
        default:
            engine::Debug::LogError("[GameDebug][UserAssetsManager] 未处理的货币类型：" +
                                    NameOf(currencyType));
            return;
    }
    EventManager::UserActionsEvent(type, currencyCount, way, balance, false);
}

}  // namespace

// ---- records ------------------------------------------------------------------------------------------

std::vector<UserAssetsCurrencyModel> UserAssetsManager::LoadUserAssetsCurrencyDatas() {
    // The starting list is built when there is no usable record, so a later change of the
    // configured coin count reaches new records and not existing players. The gem and ticket
    // entries start at 0, which lets a first spend be refused as too little and not as a missing
    // currency.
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

// Returns the live list, not a copy: edits through the reference are seen by later reads, saved or
// not. The methods below therefore undo their edits when the save is refused. They fetch the list
// again for that, so the undo reaches whatever list is held after the save attempt.
std::vector<UserAssetsCurrencyModel>& UserAssetsManager::currencyData() {
    return _currencyData.Get([this] { return LoadUserAssetsCurrencyDatas(); });
}
std::vector<UserAssetsPropModel>& UserAssetsManager::itemData() {
    return _itemData.Get([this] { return LoadUserAssetsItemDatas(); });
}
std::vector<UserAssetsBoxModel>& UserAssetsManager::boxData() {
    return _boxData.Get([this] { return LoadUserAssetsBoxDatas(); });
}
std::vector<UserAssetsRoleShardsModel>& UserAssetsManager::roleShardsDatas() {
    return _roleShardsDatas.Get([this] { return LoadUserAssetsRoleShardsDatas(); });
}
std::vector<UserAssetsServiceModel>& UserAssetsManager::serviceData() {
    return _serviceData.Get([this] { return LoadUserAssetsServiceDatas(); });
}
std::vector<UserAssetsPrivilegeModel>& UserAssetsManager::privilegeData() {
    return _privilegeData.Get([this] { return LoadUserAssetsPrivilegeDatas(); });
}
Energy& UserAssetsManager::energy() {
    return _energy.Get([this] { return LoadUserAssetsEnergyDatas(); });
}

// Writes the whole list under its key. False leaves the memory as edited; putting it back is the
// caller's task.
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

// A load that throws ends the run at that kind and is logged, not passed on. The kinds after it,
// like the boxes that are not loaded here, get their record when an accessor first asks for them.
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

// ---- currencies -----------------------------------------------------------------------------------------

int UserAssetsManager::GetUserAssetsCurrencyDatas(CURRENCY currencyType) {
    for (const auto& r : currencyData())
        if (r.currencyType == currencyType) return r.currencyCount;
    return 0;
}

// Works in a fixed order: change, save, answer, announce. The callback therefore finds the new
// balance both in memory and on disk, and listeners hear of the gain after the caller has.
void UserAssetsManager::AddUserAssetsCurrencyDatas(CURRENCY currencyType, int currencyCount,
                                                   GetRewardWay comeType, const Callback& callback) {
    auto& list = currencyData();
    // The full copy also covers the case where a record was appended: restoring it removes the new
    // entry, which subtracting the amount would leave behind at 0.
    const auto before = list;
    auto it =
        std::find_if(list.begin(), list.end(), [&](const auto& r) { return r.currencyType == currencyType; });
    if (it != list.end())
        it->currencyCount += currencyCount;
    else
        list.push_back({currencyType, currencyCount, false});
    // Saved before anything is announced: a gain that did not reach the disk is not a gain.
    if (!SaveUserAssetsCurrencyDatas()) {
        currencyData() = before;
        Call(callback, false);
        return;
    }
    const std::string way = NameOf(comeType);
    // Captures by value because a reward batch may run it after this method has returned.
    auto refresh = [currencyCount, currencyType, way] {
        EventManager::UserAssetsCurrencyUpdate(currencyCount, currencyType, way);
    };
    bool held = RewardPresentation::DeferAssetChange(PrizeType::CURRENCY, NameOf(currencyType), currencyCount,
                                                     refresh);
    Call(callback, true);
    if (held)
        QvbPublisher::SetupGlobalData();
    else
        refresh();
    // Read again and not computed, because the callback or a listener may have changed the balance
    // meanwhile.
    std::string balance = std::to_string(GetUserAssetsCurrencyDatas(currencyType));
    LogCurrencyAction(currencyType, true, currencyCount, way, balance);
    Audio* audio = Audio::Instance();
    // The amount is tested before the kind: 500 gems play the gift pack sound, 499 the gem sound.
    // Ad-skip tickets below 500 play nothing.
    if (currencyCount >= 500)
        audio->Play(audio->GiftPackOpen);
    else if (currencyType == CURRENCY::GEM)
        audio->Play(audio->gemsAddAudio);
    else if (currencyType == CURRENCY::COIN)
        audio->Play(audio->coinAddAudio);
}

void UserAssetsManager::UseUserAssetsCurrencyDatas(CURRENCY currencyType, int currencyCount,
                                                   UseRewardWay useType, const Callback& callback) {
    // A fresh search each time. An iterator kept across a callback or a save could point into a
    // list that has since grown or been replaced.
    auto find = [this, currencyType] {
        auto& list = currencyData();
        return std::find_if(list.begin(), list.end(),
                            [&](const auto& r) { return r.currencyType == currencyType; });
    };
    auto record = find();
    // The callback may itself have added the currency, hence the second search before a zero
    // record is appended. That record is in memory only and reaches the disk with the next
    // currency save.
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
    // Saved before the answer: a spend that did not reach the disk is put back and answered false.
    if (!SaveUserAssetsCurrencyDatas()) {
        // The amount is added back to the record found afresh; no copy of the list was needed, as
        // this path neither appends nor removes a record.
        if (auto again = find(); again != currencyData().end()) again->currencyCount += currencyCount;
        Call(callback, false);
        return;
    }
    // The callback may change assets again (a record found above may be gone): nothing below holds it.
    Call(callback, true);
    const std::string way(engine::json::EnumName(useType));
    // A spend is announced with a negative count and logged with a positive one: spending 30 coins
    // raises -30 here and logs SpendGold with 30.
    EventManager::UserAssetsCurrencyUpdate(-currencyCount, currencyType, way);
    const std::string balance = std::to_string(GetUserAssetsCurrencyDatas(currencyType));
    LogCurrencyAction(currencyType, false, currencyCount, way, balance);
}

// ---- props ------------------------------------------------------------------------------------------------

int UserAssetsManager::GetUserAssetsItem(PROP propType) {
    for (const auto& r : itemData())
        if (r.propType == propType) return r.propCount;
    return 0;
}

void UserAssetsManager::AddUserAssetsItem(int number, PROP propType, GetRewardWay type,
                                          const Callback& callback) {
    // Zero and negative counts are refused before the list is touched, so no save or event
    // follows.
    if (number <= 0) {
        Call(callback, false);
        return;
    }
    auto& list = itemData();
    const auto before = list;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& r) { return r.propType == propType; });
    if (it != list.end())
        it->propCount += number;
    else
        list.push_back({propType, number});
    if (!SaveUserAssetsItemDatas()) {
        itemData() = before;
        Call(callback, false);
        return;
    }
    const std::string name = NameOf(propType);
    const std::string way = NameOf(type);
    auto refresh = [number, name, way] { EventManager::ItemUpdate(number, name, way); };
    bool held = RewardPresentation::DeferAssetChange(PrizeType::PROP, name, number, refresh);
    Call(callback, true);
    if (!held) refresh();
    EventManager::UserActionsEvent(UserActionsType::GetItem, number, name, way, false);
}

void UserAssetsManager::UseUserAssetsItem(int number, PROP propType, UseRewardWay type,
                                          const Callback& callback) {
    auto& list = itemData();
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& r) { return r.propType == propType; });
    if (number <= 0 || it == list.end() || it->propCount < number) {
        Call(callback, false);
        return;
    }
    it->propCount -= number;
    int* counter = LevelCounter(propType, type);
    // Counts uses and not pieces: using 2 at once adds 1. It is raised before the callback, so an
    // allowance asked for in the callback already includes this use.
    if (counter) ++*counter;
    if (!SaveUserAssetsItemDatas()) {
        // The record and the level's count as they were: the prop was not used.
        for (auto& r : itemData())
            if (r.propType == propType) r.propCount += number;
        if (counter) --*counter;
        Call(callback, false);
        return;
    }
    Call(callback, true);
    const std::string name = NameOf(propType);
    const std::string way = NameOf(type);
    EventManager::ItemUpdate(number, name, way);
    EventManager::UserActionsEvent(UserActionsType::UseItem, number, name, way, false);
}

// ---- boxes ------------------------------------------------------------------------------------------------

std::vector<UserAssetsBoxModel> UserAssetsManager::GetUserAssetsBoxDatas(int boxId) {
    // Zero or a negative id asks for all boxes. A positive id answers a list of its matches, empty
    // when none is held.
    if (boxId <= 0) return boxData();
    std::vector<UserAssetsBoxModel> found;
    for (const auto& r : boxData())
        if (r.boxId == boxId) found.push_back(r);
    return found;
}

void UserAssetsManager::AddUserAssetsBoxDatas(int boxId, int boxCount, const Callback& callback) {
    auto& list = boxData();
    const auto before = list;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& r) { return r.boxId == boxId; });
    // Added to what is held: boxes won on top of boxes held are all kept.
    if (it != list.end())
        it->boxCount += boxCount;
    else
        list.push_back({boxId, boxCount});
    if (!SaveUserAssetsBoxDatas()) {
        boxData() = before;
        Call(callback, false);
        return;
    }
    Call(callback, true);
}

// There is no callback: a missing box, a short count or a refused save leaves things as they were
// without telling the caller.
void UserAssetsManager::UseUserAssetsBoxDatas(int boxId, int boxCount) {
    auto& list = boxData();
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& r) { return r.boxId == boxId; });
    if (it == list.end() || it->boxCount < boxCount) return;
    // The list is copied because the record may be erased below, and adding the count back could
    // not restore an erased one. With 3 held, using 2 leaves 1; using 3 removes the entry.
    const auto before = list;
    it->boxCount -= boxCount;
    if (it->boxCount <= 0) list.erase(it);
    if (!SaveUserAssetsBoxDatas()) boxData() = before;
}

// ---- energy -----------------------------------------------------------------------------------------------

int UserAssetsManager::GetUserAssetsEnergyDatas() {
    return energy().energy;
}

void UserAssetsManager::AddUserAssetsEnergyDatas(int energyCount, GetRewardWay comeType,
                                                 const Callback& callback) {
    energy().energy += energyCount;
    if (!SaveUserAssetsEnergyDatas()) {
        energy().energy -= energyCount;
        Call(callback, false);
        return;
    }
    auto refresh = [energyCount] { EventManager::EnergyUpdate(energyCount, ""); };
    // Energy refreshes the display before the callback runs, while currencies and props answer
    // first. Code that depends on the order must look at the kind it deals with.
    if (!RewardPresentation::DeferAssetChange(PrizeType::ENERGY, "", energyCount, refresh)) refresh();
    Call(callback, true);
    EventManager::UserActionsEvent(UserActionsType::GetEnergy, energyCount, NameOf(comeType), "", false);
}

void UserAssetsManager::UseUserAssetsEnergyDatas(int energyCount, const Callback& callback) {
    if (energy().energy < energyCount) {
        Call(callback, false);
        return;
    }
    energy().energy -= energyCount;
    if (!SaveUserAssetsEnergyDatas()) {
        energy().energy += energyCount;
        Call(callback, false);
        return;
    }
    EventManager::EnergyUpdate(-energyCount, "");
    Call(callback, true);
    EventManager::UserActionsEvent(UserActionsType::UseEnergy, energyCount, "NONE", "", false);
}

// ---- role shards ------------------------------------------------------------------------------------------

UserAssetsRoleShardsModel UserAssetsManager::GetUserAssetsRoleShardsDatas(const std::string& roleId) {
    for (const auto& r : roleShardsDatas())
        if (r.roleId == roleId) return r;
    return {roleId, 0};
}

void UserAssetsManager::AddUserAssetsRoleShardsDatas(int shardsCount, const std::string& roleId,
                                                     const Callback& callback) {
    // Every role draws on the one pool; the action log still names the role the shards came for.
    auto& list = roleShardsDatas();
    const auto before = list;
    // The pool is the record whose roleId is empty; the first grant creates it.
    auto it = std::find_if(list.begin(), list.end(), [](const auto& r) { return r.roleId.empty(); });
    if (it != list.end())
        it->shardsCount += shardsCount;
    else
        list.push_back({"", shardsCount});
    if (!SaveUserAssetsRoleShardsDatas()) {
        roleShardsDatas() = before;
        Call(callback, false);
        return;
    }
    EventManager::UserActionsEvent(UserActionsType::GetRoleShards, shardsCount, roleId, "", false);
    auto refresh = [shardsCount] { EventManager::UserRoleShardUpdate(shardsCount, "", "Reward"); };
    if (!RewardPresentation::DeferAssetChange(PrizeType::ROLESHARDS, "", shardsCount, refresh)) refresh();
    Call(callback, true);
}

void UserAssetsManager::UseUserAssetsRoleShardsDatas(int shardsCount, ShardsProductType productType,
                                                     const std::string& roleId, const Callback& callback) {
    auto& list = roleShardsDatas();
    auto pool = std::find_if(list.begin(), list.end(), [](const auto& r) { return r.roleId.empty(); });
    if (pool != list.end() && pool->shardsCount >= shardsCount) {
        pool->shardsCount -= shardsCount;
        // Copied out before the save, so the log and the events below do not go back to an
        // iterator that may no longer be valid.
        const int left = pool->shardsCount;
        if (!SaveUserAssetsRoleShardsDatas()) {
            for (auto& r : roleShardsDatas())
                if (r.roleId.empty()) r.shardsCount += shardsCount;
            Call(callback, false);
            return;
        }
        engine::Debug::Log(fmt::format("角色 {} 消耗 {} 碎片 剩余 {}", roleId, shardsCount, left));
        EventManager::UserActionsEvent(UserActionsType::UseRoleShards, shardsCount, roleId,
                                       NameOf(productType), false);
        EventManager::UserRoleShardUpdate(left, roleId, NameOf(productType));
        Call(callback, true);
        return;
    }
    // Reached when there is no pool or it holds too little; the player sees the same toast for
    // both, and the log line is written for the short pool alone.
    if (pool != list.end()) engine::Debug::Log("角色 " + roleId + " 碎片不足");
    ToastsManager::Instance()->Show(LocaleManager::Text("ShardsNotEnough"), ToastType::Normal, 2.5f);
    Call(callback, false);
}

// ---- the tutorial's grants ----------------------------------------------------------------------------

void UserAssetsManager::GrantOnboardingUpgradeCoins(int amount) {
    // The paid flag sits in the coin record, so flag and coins reach the disk in one write: the
    // grant cannot be saved as paid without being marked, or marked without being paid.
    auto& list = currencyData();
    const auto before = list;
    auto it = std::find_if(list.begin(), list.end(),
                           [](const auto& r) { return r.currencyType == CURRENCY::COIN; });
    if (it == list.end()) {
        list.push_back({CURRENCY::COIN, 0, false});
        it = std::prev(list.end());
    }
    if (it->onboardingUpgradeGrantPaid) {
        currencyData() = before;  // a record appended only to be looked at is not kept
        return;
    }
    it->onboardingUpgradeGrantPaid = true;
    // A zero or negative amount adds nothing but still marks the grant as paid, so a later call
    // with a positive amount pays nothing.
    it->currencyCount += std::max(0, amount);
    if (!SaveUserAssetsCurrencyDatas()) {
        // Not paid: the next call tries again.
        currencyData() = before;
        return;
    }
    if (amount > 0) EventManager::UserAssetsCurrencyUpdate(amount, CURRENCY::COIN, "Onboarding");
}

bool UserAssetsManager::OnboardingEnergyClaimed() {
    return energy().onboardingRestoreClaimed;
}

bool UserAssetsManager::TryRestoreOnboardingEnergy() {
    Energy& record = energy();
    if (record.onboardingRestoreClaimed) return false;
    const int oldEnergy = record.energy;
    // Lifts energy to at least 10 and never lowers it: 4 becomes 10, 15 stays 15. The claim is
    // marked as used in both cases.
    record.energy = std::max(10, oldEnergy);
    record.onboardingRestoreClaimed = true;
    bool saved = false;
    // A save that throws is treated like one that answers false, so the amount and the flag are
    // put back either way and the restore can be tried again.
    try {
        saved = SaveUserAssetsEnergyDatas();
    } catch (...) {
        engine::Debug::LogError("[UserAssetsManager] TryRestoreOnboardingEnergy: " +
                                engine::DescribeException(std::current_exception()));
    }
    if (!saved) {
        Energy& again = energy();
        again.energy = oldEnergy;
        again.onboardingRestoreClaimed = false;
        return false;
    }
    // Sends the gain and not the new total: from 4 to 10 it is 6, and from 15 it is 0.
    EventManager::EnergyUpdate(energy().energy - oldEnergy, "Onboarding");
    return true;
}

// ---- services ---------------------------------------------------------------------------------------------

std::optional<UserAssetsServiceModel> UserAssetsManager::GetUserAssetsServiceDatas(ServiceType serviceType) {
    for (const auto& r : serviceData())
        if (r.serviceType == serviceType) return r;
    return std::nullopt;
}

void UserAssetsManager::UpdateUserAssetsServiceDatas(ServiceType serviceType, int serviceLevel, int days,
                                                     const std::vector<std::string>& privilegeIds,
                                                     const Callback& callback) {
    if (auto held = GetUserAssetsServiceDatas(serviceType); held && serviceLevel < held->serviceLevel) {
        ToastsManager::ShowWarning("Has Higher Level Service");
        Call(callback, false);
        return;
    }
    // The service record and each privilege are written one after another: all or nothing.
    const bool granted = UserAssetsClaimJournal::Apply([&] {
        const DateTime now = ServerNow();
        auto& list = serviceData();
        auto it = std::find_if(list.begin(), list.end(),
                               [&](const auto& r) { return r.serviceType == serviceType; });
        // Carries the end the service finally gets over to its privileges, which are granted below
        // with that same end.
        DateTime endTime;
        std::string keyValue;
        if (it != list.end()) {
            // Example for 30 more days bought on 10 May at the held level: an end of 20 May moves
            // to 19 June, while an end already passed on 5 May gives 9 June.
            it->servicePurchaseTime = now;
            if (days <= 0) {
                it->serviceLevel = serviceLevel;
                it->serviceExpireTime = DateTime::MinValue();
            } else if (serviceLevel == it->serviceLevel) {
                // Days bought on top of an end already passed (not swept yet) count from now; a service
                // that never ends stays so.
                if (!NeverEnds(it->serviceExpireTime))
                    it->serviceExpireTime = std::max(it->serviceExpireTime, now).AddDays(days);
            } else {
                // A higher level starts its own period from now; days left on the lower level are
                // not carried over.
                it->serviceLevel = serviceLevel;
                it->serviceExpireTime = now.AddDays(days);
            }
            // Taken from the record and not worked out from days, because a service that never
            // ends keeps its end when days are added, and its privileges must then never end
            // either.
            endTime = it->serviceExpireTime;
        } else {
            endTime = days <= 0 ? DateTime::MinValue() : now.AddDays(days);
            list.push_back({serviceType, serviceLevel, now, endTime});
            keyValue = std::to_string(serviceLevel);
        }
        if (!SaveUserAssetsServiceDatas())
            throw NotSaved(LocalUserSGFKey::LocalUserAssetsServiceDatas_SGFkey);
        EventManager::UserActionsEvent(UserActionsType::PurchaseService, 1, NameOf(serviceType), keyValue,
                                       true);
        // An id already held for as long or longer answers true, so false here is a failed save;
        // the throw then takes back the service record and the privileges written before it.
        for (const std::string& id : privilegeIds) {
            if (!AddUserAssetsPrivilegeDatas(id, endTime, serviceType))
                throw NotSaved(LocalUserSGFKey::LocalUserPrivilegeDatas_SGFkey);
        }
    });
    // Answered after the claim has ended, so the callback hears its final outcome.
    Call(callback, granted);
}

void UserAssetsManager::CheckUserAssetsServiceExpire() {
    if (serviceData().empty()) return;
    const DateTime now = ServerNow();
    // The loop runs over a copy, because the live list loses records and listeners of the expiry
    // event may change it as well. Each record is looked up again by type before it is removed.
    const auto copy = serviceData();
    for (const auto& record : copy) {
        // An end exactly at now counts as passed. The comparison uses the exact time, not the
        // server date.
        if (NeverEnds(record.serviceExpireTime) || record.serviceExpireTime > now) continue;
        auto& list = serviceData();
        const auto before = list;
        auto it = std::find_if(list.begin(), list.end(),
                               [&](const auto& r) { return r.serviceType == record.serviceType; });
        if (it == list.end()) continue;
        list.erase(it);
        // One save per service: a refused write keeps that one service and the loop goes on with
        // the others.
        if (!SaveUserAssetsServiceDatas()) {
            // Still held on disk: the next sweep removes it.
            serviceData() = before;
            continue;
        }
        EventManager::UserAssetsServiceExpireEvent(record.serviceType);
        EventManager::UserActionsEvent(UserActionsType::RemoveServiceExpire, 1, NameOf(record.serviceType),
                                       std::to_string(record.serviceLevel), false);
    }
}

int UserAssetsManager::GetRemainingDays(ServiceType serviceType) {
    auto record = GetUserAssetsServiceDatas(serviceType);
    if (!record) return 0;
    if (NeverEnds(record->serviceExpireTime)) return -1;
    // Counted from server midnight, so the number stays the same all day. On 10 May an end of 12
    // May 15:00 gives 2.625 days, cut to 2, plus 1 for today: 3. An end later today gives 1. An
    // end of 8 May 00:00 gives -2, then -1, held at 0.
    const double days = (record->serviceExpireTime - ServerDate()).TotalDays();
    return std::max(0, static_cast<int>(std::trunc(days)) + 1);
}

bool UserAssetsManager::HasServiceLevelOrHigher(ServiceType serviceType, int level) {
    auto record = GetUserAssetsServiceDatas(serviceType);
    // Looks at the stored level alone; the end time takes effect when CheckUserAssetsServiceExpire
    // removes the record.
    return record && record->serviceLevel >= level;
}

// ---- privileges -------------------------------------------------------------------------------------------

bool UserAssetsManager::AddUserAssetsPrivilegeDatas(const std::string& privilegeId,
                                                    DateTime privilegeExpireTime, ServiceType serviceType) {
    const PrivilegeDetailModel* detail = GameCommonController::GetPrivilegeDetail(privilegeId);
    if (!detail) {
        engine::Debug::LogError(
            fmt::format("[UserAssetsManager] The privilege \"{}\" of {} is not configured; it is not granted",
                        privilegeId, NameOf(serviceType)));
        // True, so that one id missing from the configuration does not undo the whole service
        // grant; false is kept for a refused save.
        return true;
    }
    auto& list = privilegeData();
    const auto before = list;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& r) { return r.id == privilegeId; });
    if (it != list.end()) {
        // An existing end is never shortened, and endless ones are tested first because MinValue
        // would compare as the earliest date. Held until 20 May, a grant to 15 May or 20 May
        // changes nothing, not even the use count; one to 25 May or without an end goes on.
        if (NeverEnds(it->privilegeExpireTime)) return true;
        if (!NeverEnds(privilegeExpireTime) && privilegeExpireTime <= it->privilegeExpireTime) return true;
        it->privilegeExpireTime = privilegeExpireTime;
        it->reward = detail->Reward;
        it->privilegePurchaseTime = ServerDate();
        // A longer grant starts afresh: with the count at 0 and useTime at MinValue the day's use
        // is available again, even if today's was already taken.
        it->HasUseTimes = 0;
        it->MaxUseTimes = detail->MaxUseTimes;
        it->useTime = DateTime::MinValue();
        it->serviceType = serviceType;
        it->privilegeLevel = detail->PrivilegeLevel;
    } else {
        UserAssetsPrivilegeModel record;
        record.id = privilegeId;
        record.privilegeType = detail->PrivilegeType;
        record.privilegeLevel = detail->PrivilegeLevel;
        record.privilegePurchaseTime = ServerDate();
        record.privilegeExpireTime = privilegeExpireTime;
        record.HasUseTimes = 0;
        record.MaxUseTimes = detail->MaxUseTimes;
        record.useTime = DateTime::MinValue();
        record.serviceType = serviceType;
        if (detail->Reward && detail->Reward->Type != PrizeType::None) record.reward = detail->Reward;
        list.push_back(std::move(record));
    }
    if (!SaveUserAssetsPrivilegeDatas()) {
        privilegeData() = before;
        return false;
    }
    EventManager::UserActionsEvent(UserActionsType::GetPrivilege, 1, privilegeId, "", false);
    return true;
}

bool UserAssetsManager::HasPrivilege(const std::string& privilegeId) {
    for (const auto& r : privilegeData())
        if (r.id == privilegeId && !PrivilegeEnded(r)) return true;
    return false;
}

std::vector<UserAssetsPrivilegeModel> UserAssetsManager::GetUserAssetsPrivilegeDatas(Privilege privilege) {
    std::vector<UserAssetsPrivilegeModel> found;
    for (const auto& r : privilegeData())
        if (r.privilegeType == privilege && !PrivilegeEnded(r)) found.push_back(r);
    return found;
}

std::optional<UserAssetsPrivilegeModel> UserAssetsManager::CheckUserAssetsPrivilegeMaxLevel(
    Privilege privilege) {
    std::optional<UserAssetsPrivilegeModel> top;
    for (const auto& r : privilegeData()) {
        if (r.privilegeType != privilege || PrivilegeEnded(r)) continue;
        // The strict comparison keeps the first of equal levels: of levels 1, 3 and 3 the first 3
        // wins. An ended record does not hide a lower level that is still running.
        if (!top || r.privilegeLevel > top->privilegeLevel) top = r;
    }
    return top;
}

std::vector<UserAssetsPrivilegeModel> UserAssetsManager::GetServicePrivilege(ServiceType serviceType) {
    std::vector<UserAssetsPrivilegeModel> found;
    for (const auto& r : privilegeData())
        if (r.serviceType == serviceType) found.push_back(r);
    return found;
}

bool UserAssetsManager::CheckUserAssetsPrivilegeExpire(const std::string& privilegeId) {
    for (const auto& r : privilegeData())
        if (r.id == privilegeId) return PrivilegeEnded(r);
    return false;
}

void UserAssetsManager::CheckUserAssetsPrivilegeNeedReset() {
    const DateTime today = ServerDate();
    auto& list = privilegeData();
    const auto before = list;
    // A use on 9 May is cleared on 10 May; one made today stays. Records with a limit of 0 or less
    // are passed over. useTime keeps the day of the last use, so running this again on the same
    // day changes nothing.
    for (auto& r : list)
        if (r.MaxUseTimes > 0 && r.useTime.Date() < today.Date()) r.HasUseTimes = 0;
    if (!SaveUserAssetsPrivilegeDatas()) privilegeData() = before;
}

bool UserAssetsManager::CheckUserAssetsPrivilegeCanUse(Privilege privilege) {
    // Has to come first: without it yesterday's count would still block today's use. It also means
    // that asking this question writes the privilege record.
    CheckUserAssetsPrivilegeNeedReset();
    auto top = CheckUserAssetsPrivilegeMaxLevel(privilege);
    if (!top) return false;
    // The highest running level alone decides. With MaxUseTimes 1 and one use counted the answer
    // is no; with MaxUseTimes 0 it is no from the start, as 0 >= 0.
    if (top->HasUseTimes >= top->MaxUseTimes) return false;
    return ServerDate().Date() >= top->useTime.Date();
}

void UserAssetsManager::ClaimUserAssetsPrivilege(const std::string& privilegeId,
                                                 const ClaimCallback& onSuccess) {
    auto answer = [&onSuccess](bool ok, std::optional<std::string> message) {
        if (onSuccess) onSuccess(ok, std::move(message));
    };
    const bool usable = CheckUserAssetsPrivilegeCanUse(Privilege::DailyCoins);
    const bool exists = std::any_of(privilegeData().begin(), privilegeData().end(),
                                    [&](const auto& r) { return r.id == privilegeId; });
    if (!usable || !exists) {
        answer(false, "Need active privilege");
        return;
    }
    // The use is counted on the record the check read (the top DailyCoins record), so that claiming
    // through another id cannot pay again while the checked record stays unused.
    auto top = CheckUserAssetsPrivilegeMaxLevel(Privilege::DailyCoins);
    auto& list = privilegeData();
    const auto before = list;
    // top is a copy, so the record to change is looked up by its id in the live list.
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& r) { return r.id == top->id; });
    // Day and count go into one save: the day lets the next day's reset recognise the old use, and
    // the count stands against the limit for the rest of today.
    it->useTime = ServerDate();
    it->HasUseTimes += 1;
    if (!SaveUserAssetsPrivilegeDatas()) {
        privilegeData() = before;
        answer(false, "The claim could not be saved");
        return;
    }
    answer(true, std::nullopt);
}

void UserAssetsManager::CheckAndRemoveExpiredPrivileges() {
    auto& list = privilegeData();
    const auto before = list;
    std::vector<std::string> removed;
    // The ids are gathered while erasing, since the removal may only be logged after the save has
    // succeeded and the records are gone by then.
    std::erase_if(list, [&](const auto& r) {
        const bool ended = PrivilegeEnded(r);
        if (ended) removed.push_back(r.id);
        return ended;
    });
    if (!SaveUserAssetsPrivilegeDatas()) {
        // Still held on disk: the next sweep removes them, and logs them then.
        privilegeData() = before;
        return;
    }
    for (const auto& id : removed)
        EventManager::UserActionsEvent(UserActionsType::RemovePrivilege, 1, id, "", false);
}

void UserAssetsManager::ResetCacheForTests() {
    // Drops the copies in memory and leaves the saved records alone; the next access to a kind
    // loads it again.
    _currencyData.Reset();
    _itemData.Reset();
    _boxData.Reset();
    _roleShardsDatas.Reset();
    _serviceData.Reset();
    _privilegeData.Reset();
    _energy.Reset();
}

}  // namespace game
