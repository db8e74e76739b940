#include "game/LiveFeatures/BizEventController.h"

#include "game/Config/AppConfig.h"
#include "game/Core/SaveRecords.h"
#include "game/Gifts/FunctionController.h"
#include "game/LiveFeatures/BizEventEnterAddressableManager.h"

#include "engine/log/Debug.h"

#include <algorithm>

namespace game {

void BizEventController::CalculateTargetReward() {
    // Reward progress belongs to the running events, whose records come with the event content;
    // until that content is part of the game there is no progress to evaluate.
}

std::shared_ptr<BizEventEnterSO> BizEventController::GetBizEventEnterConfig(std::string_view bizEventId) {
    if (enterConfigs_.empty()) {
        engine::Debug::LogError("[BizEventController]未找到活动配置");
        return nullptr;
    }
    for (const auto& config : enterConfigs_) {
        if (config && (bizEventId.empty() || config->id == bizEventId)) return config;
    }
    return nullptr;
}

int BizEventController::GetEnterRedDotCount(std::string_view bizEventEnterId) {
    const bool configured = std::any_of(enterConfigs_.begin(), enterConfigs_.end(),
                                        [&](const auto& c) { return c && c->id == bizEventEnterId; });
    if (!configured) return 0;
    auto entry = GetUserBizEventEnter(bizEventEnterId);
    return !entry || entry->selectedRoleId.empty() ? 1 : 0;
}

std::vector<std::shared_ptr<UserBizEventEnterModel>>& BizEventController::UserEnters() {
    return userEnters_.Get([] {
        return SaveRecords::Load<std::vector<std::shared_ptr<UserBizEventEnterModel>>>(kUserEnterSaveKey)
            .value_or(std::vector<std::shared_ptr<UserBizEventEnterModel>>{});
    });
}

std::shared_ptr<UserBizEventEnterModel> BizEventController::GetUserBizEventEnter(
    std::string_view bizEventId) {
    for (const auto& record : UserEnters())
        if (record && record->id == bizEventId) return record;
    return nullptr;
}

void BizEventController::PutUserBizEventEnter(std::shared_ptr<UserBizEventEnterModel> record) {
    if (!record) return;
    auto& list = UserEnters();
    bool replaced = false;
    for (auto& existing : list) {
        if (existing && existing->id == record->id) {
            existing = record;
            replaced = true;
        }
    }
    if (!replaced) list.push_back(std::move(record));
    SaveUserBizEventEnters();
}

bool BizEventController::SaveUserBizEventEnters() {
    if (!SaveRecords::Save(kUserEnterSaveKey, UserEnters())) return false;
    // The feature's badge follows the entry records.
    if (AppConfig::IsReady() && BizEventEnterAddressableManager::IsLoaded())
        FunctionController::FunctionCheckIfRedDot(FunctionEnum::BizEventIcon);
    return true;
}

void BizEventController::AddUserBizEventEnterSelectedId(std::string_view bizEventEnterId,
                                                        std::string_view selectedId,
                                                        std::string_view bizEventId,
                                                        const SelectedIdCallback& onSuccess) {
    auto answer = [&onSuccess](bool isNew, std::shared_ptr<BizEventSO> bizEvent) {
        if (onSuccess) onSuccess(isNew, std::move(bizEvent));
    };
    std::shared_ptr<UserBizEventEnterModel> entry = GetUserBizEventEnter(bizEventEnterId);
    if (!entry) return answer(false, nullptr);
    if (!entry->selectedRoleId.empty()) return answer(false, GetBizEventConfigByID(bizEventId));
    entry->selectedRoleId = std::string(selectedId);
    if (!SaveUserBizEventEnters()) {
        entry->selectedRoleId.clear();
        engine::Debug::LogError("[UserBizEventManager]更新活动入口数据失败：未能保存 " +
                                std::string(bizEventEnterId));
        return answer(false, nullptr);
    }
    engine::Debug::Log("[UserBizEventManager]更新活动入口选择id数据：" + std::string(bizEventEnterId) + " " +
                       std::string(selectedId));
    answer(true, GetBizEventConfigByID(bizEventId));
}

void BizEventController::SetLoadedEnterConfigs(std::vector<std::shared_ptr<BizEventEnterSO>> configs) {
    enterConfigs_ = std::move(configs);
}

std::shared_ptr<BizEventSO> BizEventController::GetBizEventConfigByID(std::string_view bizEventId) {
    for (const auto& config : eventConfigs_)
        if (config && config->id == bizEventId) return config;
    engine::Debug::LogError("未找到活动ID为" + std::string(bizEventId) + "的活动配置");
    return nullptr;
}

bool BizEventController::HasBizEventConfig(std::string_view bizEventId) {
    return std::any_of(eventConfigs_.begin(), eventConfigs_.end(),
                       [&](const auto& config) { return config && config->id == bizEventId; });
}

bool BizEventController::IsEventCompleted(std::string_view bizEventId) {
    bool known = std::any_of(eventConfigs_.begin(), eventConfigs_.end(),
                             [&](const auto& config) { return config && config->id == bizEventId; });
    return known &&
           std::find(completedEvents_.begin(), completedEvents_.end(), bizEventId) != completedEvents_.end();
}

void BizEventController::SetLoadedEventConfigs(std::vector<std::shared_ptr<BizEventSO>> configs) {
    eventConfigs_ = std::move(configs);
}

void BizEventController::SetEventCompleted(std::string_view bizEventId) {
    if (std::find(completedEvents_.begin(), completedEvents_.end(), bizEventId) == completedEvents_.end())
        completedEvents_.emplace_back(bizEventId);
}

void BizEventController::Reset() {
    enterConfigs_.clear();
    eventConfigs_.clear();
    completedEvents_.clear();
    userEnters_.Reset();
}

}  // namespace game
