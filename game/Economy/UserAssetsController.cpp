/*
 * Passes the asset calls of other subsystems on to UserAssetsManager through Manager(). Simple
 * reads and changes are forwarded as they are; props also raise a click event after a success, and
 * GetItemsCanUseTimes works out an allowance from a configured rule and the level counters that
 * the manager raises. Two methods do more: a service grant first turns a type and level into days
 * and privilege ids, and a privilege claim joins the counted use and its prize under
 * UserAssetsClaimJournal, showing the reward after the commit. Callbacks wrapped here are captured
 * by reference, which relies on the manager answering before it returns.
 */
#include "game/Economy/UserAssetsController.h"

#include "game/Core/Cache.h"
#include "game/Core/EventManager.h"
#include "game/Economy/NormalRewardModel.h"
#include "game/Economy/RewardController.h"
#include "game/Economy/RewardPresentation.h"
#include "game/Economy/UserAssetsClaimJournal.h"
#include "game/Gifts/GameCommonController.h"
#include "game/UI/Layers/LAYERS.h"

#include "engine/log/Debug.h"

#include <fmt/format.h>

#include <memory>
#include <stdexcept>

namespace game {

namespace {

// The header gives callbacks an empty default, and calling an empty std::function throws
// std::bad_function_call, hence the test.
void Call(const UserAssetsController::Callback& callback, bool result) {
    if (callback) callback(result);
}

}  // namespace

UserAssetsManager& UserAssetsController::Manager() {
    if (!_userManager) _userManager = &UserAssetsManager::Instance();
    return *_userManager;
}

void UserAssetsController::Init() {
    Manager().Init();
}

// ---- currencies -------------------------------------------------------------------------------------

int UserAssetsController::GetUserAssetsCurrencyDatas(CURRENCY currencyType) {
    return Manager().GetUserAssetsCurrencyDatas(currencyType);
}

void UserAssetsController::AddUserAssetsCurrencyDatas(CURRENCY currencyType, int currencyCount,
                                                      GetRewardWay comeType, Callback callback) {
    // The lambda holds callback by reference. That is valid because the manager answers before it
    // returns; a manager that kept the function for later would call into a parameter that is
    // gone. The same holds for the other wrappers below.
    Manager().AddUserAssetsCurrencyDatas(currencyType, currencyCount, comeType,
                                         [&callback](bool ok) { Call(callback, ok); });
}

void UserAssetsController::UseUserAssetsCurrencyDatas(CURRENCY currencyType, int currencyCount,
                                                      UseRewardWay useType, Callback callback) {
    Manager().UseUserAssetsCurrencyDatas(currencyType, currencyCount, useType,
                                         [&callback](bool ok) { Call(callback, ok); });
}

// ---- props --------------------------------------------------------------------------------------------

int UserAssetsController::GetUserAssetsPropDatas(PROP propType) {
    return Manager().GetUserAssetsItem(propType);
}

void UserAssetsController::AddUserAssetsPropDatas(PROP propType, int propCount, GetRewardWay type,
                                                  Callback callback) {
    Manager().AddUserAssetsItem(propCount, propType, type, [&callback](bool ok) {
        // Runs once the new count is saved and before the caller's callback; the manager's own
        // ItemUpdate follows after both, or later still when a reward batch holds it.
        if (ok) EventManager::CurrencyClicked();
        Call(callback, ok);
    });
}

void UserAssetsController::UseUserAssetsPropDatas(PROP propType, int propCount, UseRewardWay type,
                                                  Callback callback) {
    Manager().UseUserAssetsItem(propCount, propType, type, [&callback](bool ok) {
        if (ok) EventManager::CurrencyClicked();
        Call(callback, ok);
    });
}

// The counters read here are those that UserAssetsManager::UseUserAssetsItem raises by one for a
// use. With a limit of 3 and one use counted the answer is 2; with 3 uses it is 0. GO3 keeps
// separate limits and counters for coins, adverts and VIP, so using up one way leaves the others
// open.
int UserAssetsController::GetItemsCanUseTimes(PROP propType, UseRewardWay useItemType) {
    using G = Cache::Game_cache;
    const ItemRuleModel* found = GameCommonController::GetItemRuleConfig(propType);
    // A prop without a rule may not be used at all.
    const ItemRuleModel rule = found ? *found : ItemRuleModel{};
    switch (propType) {
        case PROP::GO1:
            return rule.LimitInGameWithItem - G::revoke_prop_times;
        case PROP::GO3:
            switch (useItemType) {
                case UseRewardWay::COIN:
                    return rule.LimitInReviveWithCoin - G::small_revive_prop_times_with_coin;
                case UseRewardWay::WATCH_AD:
                    return rule.LimitInReviveWithAd - G::small_revive_prop_times_with_ads;
                case UseRewardWay::VIP:
                    return rule.LimitInReviveWithVip - G::small_revive_prop_times_with_vip;
                // ITEM lands here, and so does a way without a case of its own: it is measured
                // against the item limit and the item counter.
                default:
                    return rule.LimitInGameWithItem - G::small_revive_prop_times_with_item;
            }
        case PROP::SHUFFLE:
            return rule.LimitInGameWithItem - G::disturb_prop_times;
        case PROP::GOALL:
            return rule.LimitInGameWithItem - G::big_revive_prop_times;
    }
    return -100;
}

// ---- boxes ----------------------------------------------------------------------------------------------

std::vector<UserAssetsBoxModel> UserAssetsController::GetUserAssetsBoxDatas(int boxId) {
    return Manager().GetUserAssetsBoxDatas(boxId);
}

void UserAssetsController::AddUserAssetsBoxDatas(int boxId, int boxCount, Callback callback) {
    Manager().AddUserAssetsBoxDatas(boxId, boxCount, callback);
}

void UserAssetsController::UseUserAssetsBoxDatas(int boxId, int boxCount) {
    Manager().UseUserAssetsBoxDatas(boxId, boxCount);
}

// ---- energy and shards -------------------------------------------------------------------------------

int UserAssetsController::GetUserAssetsEnergyDatas() {
    return Manager().GetUserAssetsEnergyDatas();
}

void UserAssetsController::AddUserAssetsEnergyDatas(int energyCount, GetRewardWay comeType,
                                                    Callback callback) {
    Manager().AddUserAssetsEnergyDatas(energyCount, comeType, [&callback](bool ok) { Call(callback, ok); });
}

void UserAssetsController::UseUserAssetsEnergyDatas(int energyCount, Callback callback) {
    Manager().UseUserAssetsEnergyDatas(energyCount, [&callback](bool ok) { Call(callback, ok); });
}

UserAssetsRoleShardsModel UserAssetsController::GetUserAssetsRoleShardsDatas(const std::string& roleId) {
    return Manager().GetUserAssetsRoleShardsDatas(roleId);
}

void UserAssetsController::AddUserAssetsRoleShardsDatas(int shardsCount, const std::string& roleId,
                                                        Callback callback) {
    Manager().AddUserAssetsRoleShardsDatas(shardsCount, roleId, [&callback](bool ok) { Call(callback, ok); });
}

void UserAssetsController::UseUserAssetsRoleShardsDatas(int shardsCount, ShardsProductType productType,
                                                        const std::string& roleId, Callback callback) {
    Manager().UseUserAssetsRoleShardsDatas(shardsCount, productType, roleId,
                                           [&callback](bool ok) { Call(callback, ok); });
}

// ---- services and privileges ----------------------------------------------------------------------------

std::optional<UserAssetsServiceModel> UserAssetsController::GetUserAssetsServiceDatas(
    ServiceType serviceType) {
    return Manager().GetUserAssetsServiceDatas(serviceType);
}

void UserAssetsController::UpdateUserAssetsServiceDatas(ServiceType serviceType, int serviceLevel,
                                                        Callback callback) {
    const ServiceLevelModel* level = GameCommonController::GetServiceLevelDetail(serviceType, serviceLevel);
    // Refused before the manager is called, so an unknown level changes no record.
    if (!level) {
        engine::Debug::LogError(fmt::format("[UserAssetsController] {} has no level {}; nothing is granted",
                                            engine::json::EnumName(serviceType), serviceLevel));
        Call(callback, false);
        return;
    }
    // The id list is optional in the configuration; a level without one grants the service alone.
    const std::vector<std::string> privileges =
        level->PrivilegeDetailIds.value_or(std::vector<std::string>{});
    Manager().UpdateUserAssetsServiceDatas(serviceType, serviceLevel, level->ExpireDays, privileges,
                                           callback);
}

void UserAssetsController::CheckUserAssetsServiceExpire() {
    Manager().CheckUserAssetsServiceExpire();
}

int UserAssetsController::GetRemainingDays(ServiceType serviceType) {
    return Manager().GetRemainingDays(serviceType);
}

bool UserAssetsController::HasServiceLevelOrHigher(ServiceType serviceType, int level) {
    return Manager().HasServiceLevelOrHigher(serviceType, level);
}

bool UserAssetsController::AddUserAssetsPrivilegeDatas(const std::string& privilegeId,
                                                       engine::DateTime privilegeExpireTime,
                                                       ServiceType serviceType) {
    return Manager().AddUserAssetsPrivilegeDatas(privilegeId, privilegeExpireTime, serviceType);
}

bool UserAssetsController::HasPrivilege(const std::string& privilegeId) {
    return Manager().HasPrivilege(privilegeId);
}

std::optional<UserAssetsPrivilegeModel> UserAssetsController::GetUserAssetsPrivilegeData(
    Privilege privilege) {
    return Manager().CheckUserAssetsPrivilegeMaxLevel(privilege);
}

bool UserAssetsController::CheckUserAssetsPrivilegeCanUse(Privilege privilege) {
    return Manager().CheckUserAssetsPrivilegeCanUse(privilege);
}

void UserAssetsController::ClaimUserAssetsPrivilege(const std::string& privilegeId, ClaimCallback onSuccess) {
    auto answer = [&onSuccess](bool ok, int count) {
        if (onSuccess) onSuccess(ok, count);
    };
    const PrivilegeDetailModel* detail = GameCommonController::GetPrivilegeDetail(privilegeId);
    // Checked before anything is counted: a privilege with no reward, or one of type None, must
    // not use up the day's claim.
    if (!detail || !detail->Reward || detail->Reward->Type == PrizeType::None) {
        answer(false, 0);
        return;
    }
    const Reward reward = *detail->Reward;
    int amount = 0;
    try {
        // Parsed ahead of the claim because a malformed value can throw: it then ends in (false,
        // 0) with no use counted and no record to undo.
        amount = RewardController::ParseAmount(reward.Value);
    } catch (const std::exception& e) {
        engine::Debug::LogError(fmt::format("[UserAssetsController] The reward of the privilege \"{}\": {}",
                                            privilegeId, e.what()));
        answer(false, 0);
        return;
    }
    auto line = std::make_shared<NormalRewardModel>();
    line->rewardType = reward.Type;
    line->rewardNumber = amount;
    line->childKey = reward.Key;
    line->getRewardWay = GetRewardWay::PRIVILEGE;

    // Read before Begin, since afterwards the batch begun here could be the current one. True
    // means no batch was open, so this call may end it; a batch that a caller opened is left for
    // that caller to finish.
    const bool ownBatch = !RewardPresentation::Current();
    auto scope = RewardPresentation::Begin();
    bool counted = false;
    // Empty until the prize dispatch answers, which keeps a missing answer apart from a refusal;
    // both undo the claim.
    std::optional<std::pair<bool, int>> prized;
    // The day's use and its prize are two records: counted and paid together, or neither.
    const bool committed = UserAssetsClaimJournal::Apply([&] {
        Manager().ClaimUserAssetsPrivilege(privilegeId, [&counted](bool ok, const auto&) { counted = ok; });
        // Not counted means that no use was recorded, so there is nothing to undo and no exception
        // is needed. The claim may then commit without a prize, which is why counted is tested
        // again below.
        if (!counted) return;
        RewardController::Prize(reward.Type, amount, reward.Key, GetRewardWay::PRIVILEGE,
                                [&prized](bool ok, int count) { prized = std::make_pair(ok, count); });
        // The use is already saved at this point, so a refused prize must throw: a plain return
        // would commit the used-up day without its reward.
        if (!prized || !prized->first)
            throw std::runtime_error("the privilege's reward \"" + privilegeId + "\" was not granted");
    });
    if (!committed || !counted) {
        // Nothing was gained: what the batch holds back must not be played.
        if (ownBatch) scope->owner()->FinishSilently();
        answer(false, 0);
        return;
    }
    // Shown after the commit, because an undo could not take back an opened reward view. prized
    // holds a value here: a missing answer would have thrown above.
    EventManager::ShowRewardsView({line}, false, false, LAYERS::None);
    answer(prized->first, prized->second);
}

void UserAssetsController::CheckAndRemoveExpiredPrivileges() {
    Manager().CheckAndRemoveExpiredPrivileges();
}

}  // namespace game
