/*
 * Loads the feature catalogue on first use, answers lookups in it and sets the features' badge
 * counts. The lookups read the list through FunctionDatas, which caches it, and loaded_ tells a
 * finished list from one still awaited. They skip entries that are not open, so a closed feature
 * looks the same as an unknown one. FunctionCheckIfRedDot finds its entry the same way, checks
 * tutorial and lock, and then writes a count under the feature's badge key.
 */
#include "game/Gifts/FunctionManager.h"

#include "game/Config/AppConfig.h"
#include "game/Config/ConfigurationDataStore.h"
#include "game/Economy/RewardController.h"
#include "game/Economy/UserAssetsController.h"
#include "game/Gifts/GameCommonController.h"
#include "game/LiveFeatures/BizEventController.h"
#include "game/LiveFeatures/HongdianKeyController.h"
#include "game/LiveFeatures/HongdianManager.h"
#include "game/LiveFeatures/SignInController.h"
#include "game/LiveFeatures/TaskController.h"
#include "game/LiveFeatures/UserLocalChestDataManager.h"
#include "game/Onboarding/OnboardingController.h"
#include "game/Roles/DialogueAddressableManager.h"

#include "engine/log/Debug.h"

#include <algorithm>

namespace game {

namespace {

// The box whose first opening of the day the mystery gift icon waits for.
constexpr int kMysteryGiftBoxId = 10001;

int CountClaimable(StatsWay way) {
    int n = 0;
    for (const TaskDisplayModel& task : TaskController::GetTaskDisplayModels(way))
        if (task.status == TaskStatus::CanClaim) ++n;
    return n;
}

}  // namespace

const std::vector<FunctionManager::Function>& FunctionManager::FunctionDatas() {
    // The reference returned is to the member itself, so SetFunctionDatas or Reset must not run
    // while a caller loops over it.
    if (loaded_) return functionDatas_;
    const GameCommonConfiguratioLoader& loader = AppConfig::Data().GameCommonConfig;
    // Until the file is loaded and gives the list, every read answers none and asks again next time.
    if (!loader.Data()) return functionDatas_;
    auto functions = loader.GetFunctionConfig();
    if (!functions) return functionDatas_;
    // Set even when the list turns out to be empty, so an empty configuration is not read again.
    loaded_ = true;
    // Each entry is copied once into a shared object. The lookups hand out that same object, so a
    // change made through one pointer is seen through the others.
    for (const FunctionModel& function : *functions)
        functionDatas_.push_back(std::make_shared<FunctionModel>(function));
    return functionDatas_;
}

FunctionManager::Function FunctionManager::GetFunctionByEnum(FunctionEnum functionEnum) {
    // The first open match in list order wins. The null test matters because SetFunctionDatas
    // takes its pointers unchecked.
    for (const auto& f : FunctionDatas())
        if (f && f->IsOpen && f->Function == functionEnum) return f;
    return nullptr;
}

FunctionManager::Function FunctionManager::GetFunctionByName(std::string_view functionName) {
    for (const auto& f : FunctionDatas())
        if (f && f->IsOpen && f->FunctionName == functionName) return f;
    return nullptr;
}

std::vector<FunctionManager::Function> FunctionManager::GetFunctionsByGroup(std::string_view groupName) {
    std::vector<Function> out;
    for (const auto& f : FunctionDatas()) {
        if (f && f->IsOpen &&
            std::find(f->FunctionGroups.begin(), f->FunctionGroups.end(), groupName) !=
                f->FunctionGroups.end())
            out.push_back(f);
    }
    return out;
}

void FunctionManager::FunctionCheckIfRedDot(FunctionEnum functionEnum) {
    Function entry = GetFunctionByEnum(functionEnum);
    if (!entry) return;
    HongdianManager& badges = HongdianManager::Instance();
    const std::string key = HongdianKeyController::GetFunctionIconKey(functionEnum);

    // During the tutorial a feature that is not usable yet, or only announced, has its count
    // cleared, which also removes one set earlier.
    if (OnboardingController::Enabled() && (!OnboardingController::CanUse(entry) || entry->ComingSoon)) {
        badges.SetHongdianCount(key, 0);
        return;
    }
    // A null detail counts as unlocked, so the feature goes on to the switch below.
    if (std::shared_ptr<UnlockDetail> detail = GameCommonController::GetUnlockDetail(entry->UnlockId);
        detail && !detail->IsUnlock) {
        if (functionEnum == FunctionEnum::BizEventIcon) badges.SetHongdianCount(key, 0);
        engine::Debug::Log("[RedDot]-功能未解锁，不显示红点: " +
                           std::string(engine::json::EnumName(functionEnum)));
        return;
    }

    // Apart from the business event, a case writes only when there is something to show and
    // otherwise leaves the earlier count in place.
    switch (functionEnum) {
        case FunctionEnum::SignInIcon:
            if (!SignInController::IsSignInToday()) {
                badges.SetHongdianCount(key, 1);
                // The reward's own badge belongs to the next sign-in: with 3 days signed it is the
                // key for 4.
                badges.SetHongdianCount(
                    HongdianKeyController::GetRewardInSignInKey(SignInController::GetSignInDays() + 1), 1);
            }
            break;
        case FunctionEnum::VipIcon:
            if (UserAssetsController::GetUserAssetsPrivilegeData(Privilege::DailyCoins) &&
                UserAssetsController::CheckUserAssetsPrivilegeCanUse(Privilege::DailyCoins))
                badges.SetHongdianCount(key, 1);
            break;
        case FunctionEnum::DailyBoxIcon:
            if (const int n = UserLocalChestDataManager::CheckRewardNeedReceive(); n >= 1)
                badges.SetHongdianCount(key, n);
            break;
        case FunctionEnum::TaskIcon: {
            const int d = CountClaimable(StatsWay::Daily);
            const int w = CountClaimable(StatsWay::Weekly);
            // Two daily tasks and one weekly task ready to claim give a count of 3.
            if (d > 0 || w > 0) badges.SetHongdianCount(key, d + w);
            break;
        }
        case FunctionEnum::MysteryGiftIcon: {
            if (RewardController::GetTodayUserOpenBoxRecords(kMysteryGiftBoxId).empty())
                badges.SetHongdianCount(key, 1);
            break;
        }
        case FunctionEnum::BizEventIcon:
            // This case writes 0 as well. Until the dialogues are loaded the count is 0 and
            // GetEnterRedDotCount is not called.
            badges.SetHongdianCount(key, DialogueAddressableManager::IsLoaded()
                                             ? BizEventController::GetEnterRedDotCount(entry->BizId)
                                             : 0);
            break;
        default:
            break;
    }
}

void FunctionManager::SetFunctionDatas(std::vector<Function> functions) {
    functionDatas_ = std::move(functions);
    // Marks the given list as final, even an empty one, so FunctionDatas does not read the
    // configuration over it.
    loaded_ = true;
}

void FunctionManager::Reset() {
    // Entries that callers still hold live on through their shared pointers; the next read asks
    // the configuration again.
    functionDatas_.clear();
    loaded_ = false;
}

}  // namespace game
