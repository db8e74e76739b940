/*
 * Answers questions about business events by joining two sources: the loaded configurations, kept
 * in two static lists, and the player's records, kept by UserBizEventManager. A status is computed
 * from both on request, and it decides whether a record must first be created or renewed before
 * routing or a role choice goes on. Role choices and reward claims change the records and grant
 * assets inside one UserAssetsClaimJournal claim, so a failed save refuses the whole change. The
 * lists must be set before any look-up by id can find a configuration; until then the answers are
 * null, false or zero.
 */
#include "game/LiveFeatures/BizEventController.h"

#include "game/Core/Utils.h"
#include "game/Economy/RewardController.h"
#include "game/Economy/RewardPresentation.h"
#include "game/Economy/UserAssetsClaimJournal.h"
#include "game/ImagePacks/ImagePackGameController.h"
#include "game/LiveFeatures/UserBizEventManager.h"

#include "engine/log/Debug.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>

namespace game {

namespace {

UserBizEventManager& Manager() {
    return UserBizEventManager::Instance();
}

// The record of the configuration's id and version.
std::shared_ptr<UserBizEventModel> RecordOf(const BizEventSO& config) {
    // The version must match as well as the id, so a record left from another version gives null
    // and no claim is paid against its progress.
    for (const auto& record : Manager().UserBizEvents())
        if (record->id == config.id && record->version == config.version) return record;
    return nullptr;
}

// The status of a record that started at `start` and lasts `days`, at the server clock's now.
BizEventStatus PeriodStatus(engine::DateTime start, int days) {
    // Days count from the date of the start, not its hour, and the upper bound is exclusive: a
    // start on the 10th at 18:00 with 3 days is in progress until the 13th at 00:00. A start later
    // than now answers End, not NotStart, and with 0 days the period is over at once.
    const engine::DateTime now = Utils::ServerDateTime();
    if (now < start) return BizEventStatus::End;
    if (now < start.Date().AddDays(days)) return BizEventStatus::InProgress;
    return BizEventStatus::End;
}

// Pays `configured` (or what a one-time prize the player owns becomes) and runs `mark` with the payout,
// then saves the event records, all in one claim of the journal. False, logged, with nothing changed,
// when the prize cannot be paid or the claim was not committed.
bool PayAndRecord(const BizEventSO& config, const Reward& configured,
                  const std::function<void(const Reward&)>& mark) {
    Reward payout;
    // A prize that is not recognised arrives here as an exception. It becomes a plain false before
    // the claim opens, so there is nothing to put back.
    try {
        payout = RewardController::ProcessOneTimeReward(configured).second;
    } catch (const std::exception& error) {
        engine::Debug::LogError(
            fmt::format("领取奖励失败：活动{0}的奖励无法识别（{1}）", config.id, error.what()));
        return false;
    }
    std::string why;
    if (!RewardController::CanPrize(payout, &why)) {
        engine::Debug::LogError(fmt::format("领取奖励失败：活动{0}的奖励无法发放（{1}）", config.id, why));
        return false;
    }
    const int amount = RewardController::ParseAmount(payout.Value);
    const bool committed = UserAssetsClaimJournal::Apply([&] {
        // The order matters: the mark comes first so that the save right after it writes the
        // Claimed state, and the prize is granted last. Throwing is how a step makes the claim
        // fail; returning early would let it commit.
        mark(payout);
        if (!Manager().SaveUserBizEventData())
            throw std::runtime_error("the event records could not be saved");
        std::optional<bool> answer;
        RewardController::Prize(payout.Type, amount, payout.Key, GetRewardWay::BizEventTask,
                                [&answer](bool ok, int) { answer = ok; });
        // An empty optional compares unequal to false, so only an explicit refusal fails the
        // claim. Testing `!answer` instead would fail when no answer came and let a refusal pass.
        if (answer == false) throw std::runtime_error("the event reward could not be saved");
    });
    if (!committed)
        engine::Debug::LogError(
            fmt::format("领取奖励失败：活动{0}的领取未能保存，未发放任何奖励", config.id));
    return committed;
}

}  // namespace

// ---- loaded records --------------------------------------------------------------------------------

void BizEventController::SetLoadedEnterConfigs(std::vector<std::shared_ptr<BizEventEnterSO>> configs) {
    // Replaces the whole list instead of merging into it. Records handed out earlier stay alive
    // with whoever holds their shared pointer, but later look-ups no longer find them.
    enterConfigs_ = std::move(configs);
}

void BizEventController::SetLoadedEventConfigs(std::vector<std::shared_ptr<BizEventSO>> configs) {
    eventConfigs_ = std::move(configs);
}

std::vector<std::shared_ptr<BizEventSO>> BizEventController::GetBizEventConfig() {
    return eventConfigs_;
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

std::shared_ptr<BizEventSO> BizEventController::GetBizEventConfigByID(std::string_view bizEventId) {
    for (const auto& config : eventConfigs_)
        if (config && config->id == bizEventId) return config;
    engine::Debug::LogError("未找到活动ID为" + std::string(bizEventId) + "的活动配置");
    return nullptr;
}

std::shared_ptr<BizEventSO> BizEventController::GetBizEventConfigByID(std::string_view bizEventId,
                                                                      std::string_view bizEventVersion) {
    for (const auto& config : eventConfigs_)
        if (config && config->id == bizEventId && config->version == bizEventVersion) return config;
    engine::Debug::LogError("未找到活动ID为" + std::string(bizEventId) + "，版本号为" +
                            std::string(bizEventVersion) + "的活动配置");
    return nullptr;
}

bool BizEventController::HasBizEventConfig(std::string_view bizEventId) {
    return std::any_of(eventConfigs_.begin(), eventConfigs_.end(),
                       [&](const auto& config) { return config && config->id == bizEventId; });
}

// ---- the player's records --------------------------------------------------------------------------

std::shared_ptr<UserBizEventModel> BizEventController::GetUserBizEventData(std::string_view bizEventId) {
    return Manager().GetUserBizEvent(bizEventId);
}

std::shared_ptr<UserBizEventEnterModel> BizEventController::GetUserBizEventEnter(
    std::string_view bizEventId) {
    return Manager().GetEventEnter(bizEventId);
}

std::pair<const DayRewardGroupModel*, UserBizEventRewardGroup*> BizEventController::GetCurrentGroup(
    std::string_view bizEventId) {
    // The configuration is looked up only when there is a day record, so a player without an open
    // day causes no error line. The day may still come back with a null configuration, so callers
    // must check each half of the pair.
    UserBizEventRewardGroup* day = Manager().GetCurrentGroup(bizEventId);
    std::shared_ptr<BizEventSO> config = day ? GetBizEventConfigByID(bizEventId) : nullptr;
    return {config ? FindDayConfig(*config, day->groupId) : nullptr, day};
}

std::pair<const DayRewardGroupModel*, UserBizEventRewardGroup*> BizEventController::GetGroup(
    std::string_view bizEventId, int groupId) {
    std::shared_ptr<BizEventSO> config = GetBizEventConfigByID(bizEventId);
    // The two halves are found independently, so either can be null while the other is set. The
    // local configuration pointer ends with this call; the loaded list is what keeps the day
    // configuration alive.
    return {config ? FindDayConfig(*config, groupId) : nullptr, Manager().GetGroup(bizEventId, groupId)};
}

UserBizEventRewardGroup* BizEventController::GetEventGroup(const BizEventSO& bizEventData, int groupId) {
    return Manager().GetEventGroup(bizEventData, groupId);
}

bool BizEventController::IsEventGroupCompleted(const BizEventSO& bizEventData, int groupId) {
    return Manager().IsEventGroupCompleted(bizEventData, groupId);
}

bool BizEventController::IsEventCompleted(const BizEventSO& bizEventData) {
    return Manager().IsEventCompleted(bizEventData);
}

bool BizEventController::IsEventCompleted(std::string_view bizEventId) {
    // Searches the list directly because GetBizEventConfigByID logs an error on a miss, and here a
    // miss is an ordinary false.
    for (const auto& config : eventConfigs_)
        if (config && config->id == bizEventId) return Manager().IsEventCompleted(*config);
    return false;
}

bool BizEventController::IsEventCompleted(std::string_view bizEventId, std::string_view bizEventVersion) {
    for (const auto& config : eventConfigs_)
        if (config && config->id == bizEventId && config->version == bizEventVersion)
            return Manager().IsEventCompleted(*config);
    return false;
}

bool BizEventController::AddUserBizEventData(const BizEventSO* bizEvent) {
    return Manager().AddUserBizEventData(bizEvent);
}

bool BizEventController::UnlockBizEvent(const BizEventSO* bizEvent) {
    return Manager().UnlockBizEvent(bizEvent);
}

std::shared_ptr<RoleActivityRunTimeData> BizEventController::GetBizEventRunTimeData(
    std::string_view bizEventId, std::string_view bizEventVersion) {
    std::shared_ptr<BizEventSO> config;
    for (const auto& c : eventConfigs_)
        if (c && c->id == bizEventId && c->version == bizEventVersion) config = c;
    if (!config) return nullptr;
    auto data = std::make_shared<RoleActivityRunTimeData>();
    data->bizEventId = std::string(bizEventId);
    data->bizEventType = config->bizEventType;
    data->bizEventConfig = config;
    // Fetched by id alone, so this record can be null or belong to another version than the
    // configuration beside it; GetBizEventStatus tells these cases apart.
    data->userActivity = Manager().GetUserBizEvent(bizEventId);
    return data;
}

bool BizEventController::IsAllRewardGroupsCompleted(const UserBizEventModel* userEvent) {
    // `all_of` is true for an empty list, so without this check a record with no days would count
    // as completed.
    if (!userEvent || userEvent->claimedLevelGroup.empty()) return false;
    return std::all_of(userEvent->claimedLevelGroup.begin(), userEvent->claimedLevelGroup.end(),
                       [](const auto& day) { return day.isCompleted; });
}

bool BizEventController::SaveUserBizEventEnters() {
    return Manager().SaveBizEventEnterData();
}

bool BizEventController::SaveUserBizEventDatas() {
    return Manager().SaveUserBizEventData();
}

// ---- status and routing ----------------------------------------------------------------------------

BizEventStatus BizEventController::GetBizEventStatus(const BizEventSO& bizEventConfig) {
    // The order of the tests decides the answer. The version comes before completion, so a
    // completed record of version 1 under a configuration of version 2 is NeedReset. Completion
    // comes before the period, so a finished event stays Completed after its days have run out.
    std::shared_ptr<UserBizEventModel> record = Manager().GetUserBizEvent(bizEventConfig.id);
    if (!record) return BizEventStatus::NotStart;
    if (record->version != bizEventConfig.version) return BizEventStatus::NeedReset;
    if (record->isCompleted) return BizEventStatus::Completed;
    return PeriodStatus(record->startDate, bizEventConfig.durationDays);
}

BizEventStatus BizEventController::GetBizEventEnterStatus(const BizEventEnterSO& bizEventEnterData) {
    std::shared_ptr<UserBizEventEnterModel> record =
        bizEventEnterData.id.empty() ? nullptr : Manager().GetEventEnter(bizEventEnterData.id);
    if (!record) return BizEventStatus::NotStart;
    if (record->version != bizEventEnterData.version) return BizEventStatus::NeedReset;
    return PeriodStatus(record->startDate, bizEventEnterData.durationDays);
}

std::pair<std::shared_ptr<UserBizEventModel>, BizEventStatus> BizEventController::ProcessBizEventDataStatus(
    const BizEventSO& bizEventConfig) {
    const BizEventStatus status = GetBizEventStatus(bizEventConfig);
    if (status == BizEventStatus::NotStart || status == BizEventStatus::NeedReset)
        (void)Manager().AddUserBizEventData(&bizEventConfig);
    // The record is read again after the build, while the status is the one from before it: a
    // first visit returns NotStart together with the new record. A failed build is not reported,
    // so the record can still be null.
    return {Manager().GetUserBizEvent(bizEventConfig.id), status};
}

std::pair<std::shared_ptr<UserBizEventEnterModel>, BizEventStatus>
BizEventController::ProcessBizEventEnterDataStatus(const BizEventEnterSO& bizEventEnterData) {
    const BizEventStatus status = GetBizEventEnterStatus(bizEventEnterData);
    // A missing entry is added, while one of another version is updated in place of a second add.
    // InProgress and End leave the record untouched.
    if (status == BizEventStatus::NotStart)
        (void)Manager().AddEventEnter(bizEventEnterData);
    else if (status == BizEventStatus::NeedReset)
        (void)Manager().UpdateEventEnter(bizEventEnterData);
    return {bizEventEnterData.id.empty() ? nullptr : Manager().GetEventEnter(bizEventEnterData.id), status};
}

void BizEventController::AddUserBizEventEnterSelectedId(std::string_view bizEventEnterId,
                                                        std::string_view selectedId,
                                                        std::string_view bizEventId,
                                                        const SelectedIdCallback& onSuccess) {
    // Every path below ends in exactly one call of this helper, which also tolerates an empty
    // callback. It returns nothing, which lets a refusal be written as `return answer(...)`.
    auto answer = [&onSuccess](bool isNew, std::shared_ptr<BizEventSO> config,
                               std::shared_ptr<UserBizEventModel> record) {
        if (onSuccess) onSuccess(isNew, std::move(config), std::move(record));
    };
    std::shared_ptr<UserBizEventEnterModel> entry =
        bizEventEnterId.empty() ? nullptr : Manager().GetEventEnter(bizEventEnterId);
    if (!entry) return answer(false, nullptr, nullptr);
    // The role's event first: a choice that leads nowhere is not stored (the look-up logs why).
    std::shared_ptr<BizEventSO> config = GetBizEventConfigByID(bizEventId);
    if (!config) return answer(false, nullptr, nullptr);
    if (!entry->selectedRoleId.empty()) {
        // The stored choice stays; the event of the role asked for is prepared.
        ProcessBizEventDataStatus(*config);
        // Asked only after the preparation, since RecordOf also matches the version: a record just
        // built is found, and one that could not be built gives null beside a valid configuration.
        return answer(false, config, RecordOf(*config));
    }
    // The choice, its event's record and the role it gives are one claim: stopped between them, a
    // stored choice would never give its role, since entering again is no longer a new choice.
    const std::string before = entry->selectedRoleId;
    const bool committed = UserAssetsClaimJournal::Apply([&] {
        if (!Manager().AddSelectedId(bizEventEnterId, selectedId))
            throw std::runtime_error("the chosen role could not be saved");
        // Only a missing or outdated record is built. One that is in progress, ended or completed
        // is left as it is, so choosing a role does not restart its event.
        const BizEventStatus status = GetBizEventStatus(*config);
        if ((status == BizEventStatus::NotStart || status == BizEventStatus::NeedReset) &&
            !Manager().AddUserBizEventData(config.get()))
            throw std::runtime_error("the event's record could not be saved");
        // A role the catalogue does not know is logged by the grant and gives nothing; a role that
        // could not be saved fails this claim with it.
        ImagePackGameController::AddUserRoleOrThemeWithNoImagePackGameMain(std::string(selectedId), true);
    });
    if (!committed) {
        entry->selectedRoleId = before;  // the records were put back; so is what a view still holds
        engine::Debug::LogError("[BizEventController]选择角色未能保存：" + std::string(bizEventEnterId) +
                                " " + std::string(selectedId));
        return answer(false, nullptr, nullptr);
    }
    answer(true, config, RecordOf(*config));
}

BizEventController::Where BizEventController::ToWhere(const BizEventEnterSO& bizEventEnterData) {
    Where where;
    // This changes data: the entry record is created or renewed before the destination is chosen,
    // yet the switch works on the status from before that. A first visit therefore leads to the
    // entry page with a fresh entry.
    auto [entry, status] = ProcessBizEventEnterDataStatus(bizEventEnterData);
    where.entry = entry;
    switch (status) {
        // End is routed like InProgress, so a player who chose a role still reaches the event page
        // after the entry's period is over.
        case BizEventStatus::InProgress:
        case BizEventStatus::End:
            if (entry && !entry->selectedRoleId.empty()) {
                // Destination 1 needs only a stored role. When the role is no longer listed or its
                // event is not loaded, `bizEvent` and `record` stay null, so callers must check
                // them even on the event page.
                for (const BizEventEnterRolesConfig& role : bizEventEnterData.roles) {
                    if (role.id != entry->selectedRoleId) continue;
                    where.bizEvent = GetBizEventConfigByID(role.BizEventId);
                    if (where.bizEvent) where.record = Manager().GetUserBizEvent(where.bizEvent->id);
                    break;
                }
                where.destination = 1;
            } else {
                where.destination = 0;
            }
            break;
        case BizEventStatus::NotStart:
        case BizEventStatus::NeedReset:
            where.destination = 0;
            break;
        default:
            where.destination = 3;
            break;
    }
    return where;
}

bool BizEventController::MarkEventEnterPresented(std::string_view bizEventEnterId) {
    return Manager().MarkEventEnterPresented(bizEventEnterId);
}

int BizEventController::GetEnterRedDotCount(std::string_view bizEventEnterId) {
    std::shared_ptr<BizEventEnterSO> config;
    for (const auto& c : enterConfigs_)
        if (c && c->id == bizEventEnterId) config = c;
    if (!config) return 0;
    const BizEventStatus status = GetBizEventEnterStatus(*config);
    if (status == BizEventStatus::NotStart || status == BizEventStatus::NeedReset) return 1;
    std::shared_ptr<UserBizEventEnterModel> entry = Manager().GetEventEnter(config->id);
    // With no role chosen, the entry itself is the one thing to show, and only while its period
    // runs.
    if (!entry || entry->selectedRoleId.empty()) return status == BizEventStatus::InProgress ? 1 : 0;
    const BizEventEnterRolesConfig* role = nullptr;
    for (const BizEventEnterRolesConfig& r : config->roles)
        if (r.id == entry->selectedRoleId) role = &r;
    // The quiet check comes first because GetBizEventConfigByID logs a miss and returns null, and
    // the result is dereferenced right below.
    if (!role || !HasBizEventConfig(role->BizEventId)) return 0;
    std::shared_ptr<BizEventSO> event = GetBizEventConfigByID(role->BizEventId);
    std::shared_ptr<UserBizEventModel> record = Manager().GetUserBizEvent(event->id);
    if (!record || record->version != event->version) return 0;
    // The grand reward adds one and each claimable task of an unlocked day adds one. With the
    // grand reward claimable and all days completed, 2 claimable tasks in an open day and 1 in a
    // locked day, the badge shows 3; ClaimReward refuses locked days as well.
    int count = event->isGrandFinalReward && record->rewardStatus == RewardStatus::CanClaim &&
                        IsAllRewardGroupsCompleted(record.get())
                    ? 1
                    : 0;
    for (const UserBizEventRewardGroup& day : record->claimedLevelGroup) {
        if (!day.isUnlocked) continue;
        count += static_cast<int>(
            std::count_if(day.claimedLevelRewards.begin(), day.claimedLevelRewards.end(),
                          [](const auto& t) { return t.rewardStatus == RewardStatus::CanClaim; }));
    }
    return count;
}

// ---- day progress and claims -----------------------------------------------------------------------

void BizEventController::CalculateTargetReward() {
    std::vector<std::shared_ptr<BizEventSO>> events = GetBizEventConfig();
    if (events.empty()) {
        engine::Debug::LogError("未找到活动配置");
        return;
    }
    Manager().CalculateTargetReward(events);
}

BizEventController::ProgressData BizEventController::GetBizEventProgressData(
    const BizEventSO* bizEventConfig) {
    ProgressData data;
    if (!bizEventConfig) return data;
    std::shared_ptr<UserBizEventModel> record = Manager().GetUserBizEvent(bizEventConfig->id);
    if (!record) return data;
    int done = 0;
    int target = 0;
    for (const UserBizEventRewardGroup& day : record->claimedLevelGroup) {
        // The day's number is used as an index into the configured days. A recorded day outside
        // that range adds to neither sum, and the check keeps the access below in bounds.
        if (day.groupId < 0 || day.groupId >= static_cast<int>(bizEventConfig->dayRewardGroups.size()))
            continue;
        const DayRewardGroupModel& dayConfig = bizEventConfig->dayRewardGroups[day.groupId];
        // Takes the value of the day's first stage task and stays 0 when the day has none.
        int stageValue = 0;
        for (const LevelRewardModel& task : dayConfig.levelRewards) {
            if (!IsStageTask(task)) continue;
            stageValue = task.unlockConfig.Value;
            break;
        }
        const auto figures =
            Manager().CheckBizEventGroupCompleteStatus(*bizEventConfig, day.groupId, stageValue);
        // Sums are kept across days and divided once, so days with more to do weigh more: 3 of 4
        // and 1 of 6 give 4 / 10 = 0.4, not the mean of the two fractions.
        done += figures.done;
        target += figures.target;
    }
    // Without the zero case, an event with no targets would divide 0 by 0 and give NaN.
    data.taskFraction = target == 0 ? 0.0f : static_cast<float>(done) / static_cast<float>(target);
    const auto [completed, daysTarget] = UserBizEventManager::CheckBizEventCompleteStatus(*record, 0);
    data.daysTarget = daysTarget;
    data.completedDays = completed;
    return data;
}

void BizEventController::ClaimReward(const BizEventSO& bizEventData, int groupId, int rewardId,
                                     bool isGrandFinalReward, const ClaimCallback& onSuccess) {
    // Stays in scope until the method returns, so it spans the payout as well as the callback.
    auto batch = RewardPresentation::Begin();
    auto answer = [&onSuccess](bool ok, std::optional<UserBizEventRewardTaskRecord> record) {
        if (onSuccess) onSuccess(ok, std::move(record));
    };
    std::shared_ptr<UserBizEventModel> record = RecordOf(bizEventData);
    if (!record) {
        engine::Debug::LogWarning("领取奖励失败：未找到活动" + bizEventData.id + "的用户数据");
        return answer(false, std::nullopt);
    }
    const std::string id = bizEventData.id;

    // In this branch `groupId` plays no part and `rewardId` is only echoed back in the answer.
    if (isGrandFinalReward && bizEventData.isGrandFinalReward) {
        if (record->rewardStatus != RewardStatus::CanClaim) {
            // Not claimable (already paid, or not reached): refused, so no screen shows a reward.
            engine::Debug::LogWarning("活动" + id + "最终奖励已领取，无需重复操作");
            return answer(false, std::nullopt);
        }
        // Read once, before the claim, so the stored record and the answer carry the same date
        // even if midnight passes in between.
        const engine::DateTime today = Utils::ServerDateTime().Date();
        const bool paid =
            PayAndRecord(bizEventData, bizEventData.grandFinalReward.reward, [&](const Reward& payout) {
                // Stores what was really paid, which differs from the configured prize when a
                // one-time prize was already owned and got converted.
                record->rewardClaimed = payout;
                record->rewardStatus = RewardStatus::Claimed;
                record->rewardStatusUpdateDate = today;
            });
        if (!paid) return answer(false, std::nullopt);
        // The grand reward's state lives on the event record and has no task record of its own, so
        // one is built here for the callback.
        UserBizEventRewardTaskRecord claimed;
        claimed.rewardId = rewardId;
        claimed.rewardStatus = RewardStatus::Claimed;
        claimed.rewardStatusUpdateDate = today;
        engine::Debug::Log("活动" + id + "最终奖励已领取");
        return answer(true, claimed);
    }

    // The day and the task are pointers into the record's own lists, because the claim writes
    // through them; a copy would lose the Claimed state. Nothing may add to or remove from those
    // lists until the task is read at the end.
    UserBizEventRewardGroup* day = nullptr;
    for (UserBizEventRewardGroup& d : record->claimedLevelGroup)
        if (d.groupId == groupId) day = &d;
    if (!day) {
        engine::Debug::LogWarning(fmt::format("活动{0}奖励组{1}不存在，无法领取", id, groupId));
        return answer(false, std::nullopt);
    }
    if (!day->isUnlocked) {
        engine::Debug::LogWarning(fmt::format("活动{0}奖励组{1}未解锁，无法领取", id, groupId));
        return answer(false, std::nullopt);
    }
    UserBizEventRewardTaskRecord* task = nullptr;
    for (UserBizEventRewardTaskRecord& t : day->claimedLevelRewards)
        if (t.rewardId == rewardId) task = &t;
    if (!task) {
        engine::Debug::LogWarning(fmt::format("活动{0}奖励{1}未解锁，无法领取", id, rewardId));
        return answer(false, std::nullopt);
    }
    if (task->rewardStatus == RewardStatus::Claimed) {
        engine::Debug::LogWarning(fmt::format("活动{0}奖励{1}已领取，无需重复操作", id, rewardId));
        return answer(false, std::nullopt);
    }
    // Only a task whose condition was met pays.
    if (task->rewardStatus != RewardStatus::CanClaim) {
        engine::Debug::LogWarning(fmt::format("活动{0}奖励{1}未达成，无法领取", id, rewardId));
        return answer(false, std::nullopt);
    }
    // The player's record holds only the state; the prize comes from the configuration. A recorded
    // task that the configuration does not contain has no prize to pay and is refused.
    const DayRewardGroupModel* dayConfig = FindDayConfig(bizEventData, groupId);
    const LevelRewardModel* taskConfig = dayConfig ? FindTaskConfig(*dayConfig, rewardId) : nullptr;
    if (!taskConfig) {
        engine::Debug::LogWarning(fmt::format("活动{0}奖励{1}未解锁，无法领取", id, rewardId));
        return answer(false, std::nullopt);
    }
    const engine::DateTime today = Utils::ServerDateTime().Date();
    const bool paid = PayAndRecord(bizEventData, taskConfig->reward, [&](const Reward& payout) {
        task->rewardClaimed = payout;
        task->rewardStatus = RewardStatus::Claimed;
        task->rewardStatusUpdateDate = today;
    });
    if (!paid) return answer(false, std::nullopt);
    engine::Debug::Log(fmt::format("活动{0}奖励{1}已领取", id, rewardId));
    // The task is copied after the mark has run, so the callback sees the Claimed state, the
    // payout and the date.
    answer(true, *task);
}

void BizEventController::Reset() {
    // Both sides are cleared together because every status joins them. Shared pointers already
    // handed out stay valid, but raw day pointers from GetGroup or GetCurrentGroup must not be
    // used after this.
    enterConfigs_.clear();
    eventConfigs_.clear();
    UserBizEventManager::Instance().Reset();
}

}  // namespace game
