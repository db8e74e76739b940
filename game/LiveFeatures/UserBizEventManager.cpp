/*
 * Tracks events that are played day by day, together with the entries that lead to them, in two
 * cached lists saved under separate keys. AddUserBizEventData lays out an event's days from its
 * configuration, and CalculateTargetReward later measures the open tasks, marks days complete,
 * lets HandleGroup open the following day and finally judges the grand reward. Rewards go from
 * CanNotClaim to CanClaim here; the claim itself is not made in these methods. A successful save
 * of either list also asks for a refresh of the icon's red dot. Evaluation needs a record with the
 * same id and version as the configuration.
 */
#include "game/LiveFeatures/UserBizEventManager.h"

#include "game/Config/AppConfig.h"
#include "game/Core/Utils.h"
#include "game/Economy/UserAssetsClaimJournal.h"
#include "game/Gifts/FunctionController.h"
#include "game/Gifts/GameCommonController.h"
#include "game/LiveFeatures/BizEventEnterAddressableManager.h"

#include "engine/log/Debug.h"

#include <fmt/format.h>

#include <algorithm>

namespace game {

namespace {

// The time of day is cut off, so periods and day openings are compared in whole server dates and
// change at server midnight.
engine::DateTime Today() {
    return Utils::ServerDateTime().Date();
}

// Only ids go into the record; rules and rewards are looked up in the configuration at evaluation
// time. A task added to the configuration under an unchanged version therefore has no entry in
// records already made.
std::vector<UserBizEventRewardGroup> BuildDays(const BizEventSO& bizEvent) {
    std::vector<UserBizEventRewardGroup> days;
    for (const DayRewardGroupModel& config : bizEvent.dayRewardGroups) {
        UserBizEventRewardGroup day;
        day.groupId = config.sort;
        // Only the day with sort 0 starts open. HandleGroup opens the later ones in turn, so
        // without a day 0 none would open.
        if (config.sort == 0) {
            day.isUnlocked = true;
            day.unlockedDate = Today();
        }
        for (const LevelRewardModel& task : config.levelRewards) {
            UserBizEventRewardTaskRecord record;
            record.rewardId = task.rewardId;
            day.claimedLevelRewards.push_back(record);
        }
        days.push_back(std::move(day));
    }
    return days;
}

}  // namespace

// A stage task is met by finishing other tasks of its day. It is measured from the record itself,
// not through GameCommonController, and it is what completes a day.
bool IsStageTask(const LevelRewardModel& task) {
    return task.unlockConfig.Type == UnlockType::CompleteStageTask;
}

// Days are matched by their sort number, which the record keeps as groupId, and not by their
// position in the list.
const DayRewardGroupModel* FindDayConfig(const BizEventSO& bizEvent, int sort) {
    for (const DayRewardGroupModel& day : bizEvent.dayRewardGroups)
        if (day.sort == sort) return &day;
    return nullptr;
}

// The reward id is searched within one day, so the same id may appear again in another day.
const LevelRewardModel* FindTaskConfig(const DayRewardGroupModel& day, int rewardId) {
    for (const LevelRewardModel& task : day.levelRewards)
        if (task.rewardId == rewardId) return &task;
    return nullptr;
}

UserBizEventManager& UserBizEventManager::Instance() {
    static UserBizEventManager instance;
    return instance;
}

UserBizEventManager::EventList& UserBizEventManager::UserBizEvents() {
    return events_.Get([] {
        std::string problem;
        EventList list = SaveRecords::LoadOrCreate<EventList>(
            kSaveKey, [] { return EventList{}; }, &problem);
        if (!problem.empty()) engine::Debug::LogError("加载用户活动数据失败：" + problem);
        // The lookups read each entry's id without a null test, so empty entries are removed at
        // load.
        std::erase(list, nullptr);
        return list;
    });
}

// Kept apart from the event progress, so a change to an entry rewrites just its own list.
UserBizEventManager::EnterList& UserBizEventManager::BizEventEnters() {
    return enters_.Get([] {
        std::string problem;
        EnterList list = SaveRecords::LoadOrCreate<EnterList>(
            kEnterSaveKey, [] { return EnterList{}; }, &problem);
        if (!problem.empty())
            engine::Debug::LogError("[UserBizEventManager]加载用户活动数据失败：" + problem);
        std::erase(list, nullptr);
        return list;
    });
}

bool UserBizEventManager::SaveUserBizEventData() {
    if (!SaveRecords::Save(kSaveKey, UserBizEvents())) {
        engine::Debug::LogError("保存用户活动数据失败：" + std::string(kSaveKey));
        return false;
    }
    // The refresh is handed to the claim journal instead of being called here, and only once the
    // list has been written. On a failed save the callers that restore their copy do so with no
    // refresh requested.
    UserAssetsClaimJournal::AfterCommit(&UserBizEventManager::RefreshEnterRedDot);
    engine::Debug::Log("用户活动数据保存成功");
    return true;
}

bool UserBizEventManager::SaveBizEventEnterData() {
    if (!SaveRecords::Save(kEnterSaveKey, BizEventEnters())) {
        engine::Debug::LogError("[UserBizEventManager]保存用户活动数据失败：" + std::string(kEnterSaveKey));
        return false;
    }
    UserAssetsClaimJournal::AfterCommit(&UserBizEventManager::RefreshEnterRedDot);
    engine::Debug::Log("[UserBizEventManager]用户活动入口数据保存成功");
    return true;
}

void UserBizEventManager::RefreshEnterRedDot() {
    // A save can happen before the configuration or the event entries are loaded; the red dot
    // check is left out until both are there.
    if (AppConfig::IsReady() && BizEventEnterAddressableManager::IsLoaded())
        FunctionController::FunctionCheckIfRedDot(FunctionEnum::BizEventIcon);
}

// Compares the id alone. Use FindRecord where progress must belong to the configured version.
std::shared_ptr<UserBizEventModel> UserBizEventManager::GetUserBizEvent(std::string_view id) {
    if (id.empty()) {
        engine::Debug::LogWarning("获取用户活动数据失败：ID为空");
        return nullptr;
    }
    for (const auto& record : UserBizEvents())
        if (record->id == id) return record;
    return nullptr;
}

UserBizEventRewardGroup* UserBizEventManager::GetCurrentGroup(std::string_view id) {
    std::shared_ptr<UserBizEventModel> record = id.empty() ? nullptr : GetUserBizEvent(id);
    if (!record) {
        engine::Debug::LogWarning("获取用户活动数据失败：ID " + std::string(id) + " 未找到");
        return nullptr;
    }
    // Picks the highest open groupId whatever the list order: with days 0 and 1 open and 2 locked
    // it answers day 1, and null when none is open. The pointer refers into the record, so it does
    // not outlive a rebuild of the days or a rollback.
    UserBizEventRewardGroup* current = nullptr;
    for (UserBizEventRewardGroup& day : record->claimedLevelGroup)
        if (day.isUnlocked && (!current || day.groupId > current->groupId)) current = &day;
    return current;
}

// Finds the day whether it is open or not, so callers have to check isUnlocked themselves.
UserBizEventRewardGroup* UserBizEventManager::GetGroup(std::string_view id, int groupId) {
    std::shared_ptr<UserBizEventModel> record = id.empty() ? nullptr : GetUserBizEvent(id);
    if (!record) {
        engine::Debug::LogWarning("获取用户活动数据失败：ID " + std::string(id) + " 未找到");
        return nullptr;
    }
    for (UserBizEventRewardGroup& day : record->claimedLevelGroup)
        if (day.groupId == groupId) return &day;
    return nullptr;
}

// Requiring the version keeps progress from an older run from being measured against the new
// configuration. Until AddUserBizEventData has moved the record on, the event counts as having
// none.
UserBizEventModel* UserBizEventManager::FindRecord(const BizEventSO& eventData) {
    for (const auto& record : UserBizEvents())
        if (record->id == eventData.id && record->version == eventData.version) return record.get();
    return nullptr;
}

// The strict form of GetGroup: the record's version has to match too, and a miss is silent.
UserBizEventRewardGroup* UserBizEventManager::GetEventGroup(const BizEventSO& eventData, int groupId) {
    UserBizEventModel* record = FindRecord(eventData);
    if (!record) return nullptr;
    for (UserBizEventRewardGroup& day : record->claimedLevelGroup)
        if (day.groupId == groupId) return &day;
    return nullptr;
}

bool UserBizEventManager::IsEventCompleted(const BizEventSO& eventData) {
    UserBizEventModel* record = FindRecord(eventData);
    return record && record->isCompleted;
}

bool UserBizEventManager::IsEventGroupCompleted(const BizEventSO& eventData, int groupId) {
    UserBizEventRewardGroup* day = GetEventGroup(eventData, groupId);
    return day && day->isCompleted;
}

// Keeps one record per id. The same version answers true without a save, a different one restarts
// the record in place, and an unknown id gets a new record.
bool UserBizEventManager::AddUserBizEventData(const BizEventSO* bizEvent) {
    if (!bizEvent) {
        engine::Debug::LogWarning("保存新活动数据失败：传入的活动数据为空");
        return false;
    }
    EventList& list = UserBizEvents();
    auto found = std::find_if(list.begin(), list.end(), [&](const auto& r) { return r->id == bizEvent->id; });
    if (found != list.end()) {
        UserBizEventModel& record = **found;
        // Any difference counts as a new version, a lower one included, because the versions are
        // compared only for equality.
        if (record.version == bizEvent->version) return true;
        // Copied before the first edit; the object itself stays the same, so shared pointers to it
        // held elsewhere see the new run, or the old one again if the save fails.
        const UserBizEventModel before = record;
        // A new version is a new run of the event: its days, its completion and its grand reward start
        // over (what the old version paid stays paid). Kept, a completed old run would answer the
        // event's unlock rule at once and its claimed grand reward could never be earned again.
        record.version = bizEvent->version;
        record.startDate = Today();
        record.claimedLevelGroup = BuildDays(*bizEvent);
        record.isCompleted = false;
        record.rewardStatus = RewardStatus::CanNotClaim;
        record.rewardStatusUpdateDate = engine::DateTime();
        record.rewardClaimed = Reward{};
        record.currentAccumulateValue = 0;
        if (!SaveUserBizEventData()) {
            record = before;
            return false;
        }
        engine::Debug::Log("更新活动数据成功，ID：" + bizEvent->id + " 版本号：" + bizEvent->version);
        return true;
    }
    auto record = std::make_shared<UserBizEventModel>();
    record->id = bizEvent->id;
    record->version = bizEvent->version;
    record->bizEventType = bizEvent->bizEventType;
    record->startDate = Today();
    record->claimedLevelGroup = BuildDays(*bizEvent);
    list.push_back(record);
    if (!SaveUserBizEventData()) {
        std::erase(UserBizEvents(), record);
        return false;
    }
    engine::Debug::Log("新增活动数据成功，ID：" + bizEvent->id + " 版本号：" + bizEvent->version);
    return true;
}

// Restarts the clock of an existing record: the event's period and the task count of day 0 both
// run from today. Task results, completed days and the dates of later days stay as they were.
bool UserBizEventManager::UnlockBizEvent(const BizEventSO* bizEvent) {
    if (!bizEvent || bizEvent->id.empty()) {
        engine::Debug::LogWarning("[UserBizEventManager]手动解锁活动失败：活动配置为空或ID无效");
        return false;
    }
    UserBizEventModel* record = FindRecord(*bizEvent);
    if (!record) {
        engine::Debug::LogWarning("[UserBizEventManager]手动解锁活动失败：未找到活动" + bizEvent->id +
                                  "的用户数据");
        return false;
    }
    const UserBizEventModel before = *record;
    record->startDate = Today();
    for (UserBizEventRewardGroup& day : record->claimedLevelGroup) {
        if (day.groupId != 0) continue;
        day.isUnlocked = true;
        day.unlockedDate = Today();
    }
    if (SaveUserBizEventData()) return true;
    *record = before;
    return false;
}

std::shared_ptr<UserBizEventEnterModel> UserBizEventManager::GetEventEnter(std::string_view id) {
    EnterList& list = BizEventEnters();
    // An empty id means the first entry here. Methods that change an entry therefore test for an
    // empty id themselves, or they would edit the first entry by accident.
    if (id.empty()) return list.empty() ? nullptr : list.front();
    for (const auto& record : list)
        if (record->id == id) return record;
    return nullptr;
}

// Does not look for an entry with the same id. A second one would sit behind the first, and
// GetEventEnter would go on answering the first.
std::shared_ptr<UserBizEventEnterModel> UserBizEventManager::AddEventEnter(const BizEventEnterSO& config) {
    auto record = std::make_shared<UserBizEventEnterModel>();
    record->id = config.id;
    record->version = config.version;
    record->startDate = Utils::ServerDateTime();
    BizEventEnters().push_back(record);
    if (SaveBizEventEnterData()) return record;
    std::erase(BizEventEnters(), record);
    return nullptr;
}

void UserBizEventManager::AddEventEnter(std::shared_ptr<UserBizEventEnterModel> record) {
    // Changes the memory only; the entry reaches the store with the next SaveBizEventEnterData.
    if (record) BizEventEnters().push_back(std::move(record));
}

std::shared_ptr<UserBizEventEnterModel> UserBizEventManager::UpdateEventEnter(const BizEventEnterSO& config) {
    std::shared_ptr<UserBizEventEnterModel> record = GetEventEnter(config.id);
    if (!record || config.id.empty()) return nullptr;
    const UserBizEventEnterModel before = *record;
    // Compared before the version is overwritten, since afterwards the two would be equal and the
    // popup would not show again for a new version. With an unchanged version the flag stays and
    // just the start date moves.
    if (record->version != config.version) record->resourceReadyPopupShown = false;
    record->version = config.version;
    record->startDate = Utils::ServerDateTime();
    if (SaveBizEventEnterData()) return record;
    *record = before;
    return nullptr;
}

bool UserBizEventManager::AddSelectedId(std::string_view id, std::string_view selectedId) {
    std::shared_ptr<UserBizEventEnterModel> record = id.empty() ? nullptr : GetEventEnter(id);
    if (!record) {
        engine::Debug::LogWarning("[UserBizEventManager]更新活动入口数据失败：未找到活动" + std::string(id) +
                                  "的用户数据");
        return false;
    }
    // One selection is kept per entry, so a new id replaces the old one. Only this field changes,
    // so it alone is kept for the rollback.
    const std::string before = record->selectedRoleId;
    record->selectedRoleId = std::string(selectedId);
    if (!SaveBizEventEnterData()) {
        record->selectedRoleId = before;
        return false;
    }
    engine::Debug::Log("[UserBizEventManager]更新活动入口选择id数据：" + std::string(id) + " " +
                       std::string(selectedId));
    return true;
}

bool UserBizEventManager::MarkEventEnterPresented(std::string_view id) {
    std::shared_ptr<UserBizEventEnterModel> record = id.empty() ? nullptr : GetEventEnter(id);
    // True means that nothing is left to store, so an unknown entry and one already marked both
    // give it. False is left for a failed save, after which the mark is taken back and the popup
    // can be tried again.
    if (!record || record->resourceReadyPopupShown) return true;
    record->resourceReadyPopupShown = true;
    if (SaveBizEventEnterData()) return true;
    record->resourceReadyPopupShown = false;
    return false;
}

// ---- day progress ----------------------------------------------------------------------------------

void UserBizEventManager::CalculateTargetReward(const std::vector<std::shared_ptr<BizEventSO>>& bizEvents) {
    // Works through each event in a fixed order: tasks, day completion, opening the next day,
    // grand reward. The results are written by one save after the loop, besides the one
    // HandleGroup may make; if that save fails, the new state stays in memory and goes out with
    // the next one.
    if (bizEvents.empty()) {
        engine::Debug::LogWarning("结算终极奖励失败：活动配置列表为空");
        return;
    }
    const engine::DateTime today = Today();
    for (const auto& config : bizEvents) {
        if (!config || config->id.empty()) {
            engine::Debug::LogWarning("结算终极奖励失败：单个活动配置为空或ID无效");
            continue;
        }
        UserBizEventModel* record = FindRecord(*config);
        if (!record) {
            // Events of roles the player did not choose have no record: nothing to evaluate.
            engine::Debug::Log("结算终极奖励失败：未找到活动" + config->id + "的用户数据");
            continue;
        }
        // The start date is the first day of the period. An event started on the 10th with a
        // duration of 7 is evaluated up to the 16th and skipped from the 17th on.
        if (today >= record->startDate.Date().AddDays(config->durationDays)) continue;  // the period is over

        for (UserBizEventRewardGroup& day : record->claimedLevelGroup) {
            const DayRewardGroupModel* dayConfig = FindDayConfig(*config, day.groupId);
            // Locked days collect no progress, and a day that has left the configuration keeps its
            // stored state.
            if (!dayConfig || !day.isUnlocked) continue;
            bool completes = false;
            for (UserBizEventRewardTaskRecord& task : day.claimedLevelRewards) {
                if (task.rewardStatus != RewardStatus::CanNotClaim) continue;  // done tasks stay done
                const LevelRewardModel* taskConfig = FindTaskConfig(*dayConfig, task.rewardId);
                if (!taskConfig) {
                    engine::Debug::LogWarning(
                        fmt::format("结算终极奖励失败：未找到奖励{0}的解锁配置", task.rewardId));
                    continue;
                }
                int current = 0;
                bool unlocked = false;
                if (IsStageTask(*taskConfig)) {
                    // Reads the same record this loop is updating, so tasks that became claimable
                    // earlier in this pass already count. A stage task listed before the tasks it
                    // depends on sees them one evaluation later.
                    const GroupFigures figures = CheckBizEventGroupCompleteStatus(
                        *config, day.groupId, taskConfig->unlockConfig.Value);
                    current = figures.done;
                    unlocked = figures.done >= figures.target;
                    // Nothing else sets this flag, so finishing ordinary tasks does not complete a
                    // day that has no stage task, and such a day does not lead on to the next.
                    completes = completes || unlocked;
                } else {
                    // Ordinary tasks are measured from the date their day opened, not from the
                    // start of the event.
                    std::shared_ptr<UnlockDetail> answer = GameCommonController::GetUnlockDetail(
                        taskConfig->unlockConfig, day.unlockedDate.Date());
                    if (!answer) {
                        engine::Debug::LogWarning(
                            fmt::format("结算终极奖励失败：未找到奖励{0}的解锁配置", task.rewardId));
                        continue;
                    }
                    current = answer->CurrentValue;
                    unlocked = answer->IsUnlock;
                }
                // Stored even when the task is not met yet, so partial progress can be read from
                // the record.
                task.currentAccumulateValue = current;
                if (unlocked) {
                    task.rewardStatus = RewardStatus::CanClaim;
                    task.rewardStatusUpdateDate = Utils::ServerDateTime();
                }
            }
            // Reached in the pass in which a stage task becomes claimable. Later passes skip that
            // task, so it does not move the completion date again.
            if (completes) {
                day.isCompleted = true;
                day.completedDate = Utils::ServerDateTime();
            }
        }

        // Has to follow the task loop, as it reads the completion flags set there. A day it opens
        // now gets its first measurement at the next evaluation.
        HandleGroup(*record);

        // Only the grand reward is skipped; the day results above are kept and saved.
        if (!config->isGrandFinalReward) {
            engine::Debug::Log(
                fmt::format("结算终极奖励：未配置最终奖励{0}", config->grandFinalReward.rewardId));
            continue;
        }
        if (record->rewardStatus != RewardStatus::CanNotClaim) continue;
        const UnlockModel& rule = config->grandFinalReward.unlockConfig;
        int current = 0;
        bool unlocked = false;
        if (rule.Type == UnlockType::CompleteStageTask) {
            // Here the rule counts completed days of the event, where the same rule type on a task
            // counts tasks of one day.
            const auto [completed, target] = CheckBizEventCompleteStatus(*record, rule.Value);
            current = completed;
            unlocked = completed >= target;
        } else {
            std::shared_ptr<UnlockDetail> answer =
                GameCommonController::GetUnlockDetail(rule, record->startDate);
            if (!answer) {
                engine::Debug::LogWarning(fmt::format("结算终极奖励失败：未找到奖励{0}的解锁配置",
                                                      config->grandFinalReward.rewardId));
                continue;
            }
            current = answer->CurrentValue;
            unlocked = answer->IsUnlock;
        }
        record->currentAccumulateValue = current;
        // An event that its last day completed before this evaluation saw the grand reward reached still
        // owes that reward: only a grand reward already made claimable or paid is left alone.
        if (unlocked) {
            record->rewardStatus = RewardStatus::CanClaim;
            record->isCompleted = true;
            record->rewardStatusUpdateDate = Utils::ServerDateTime();
        }
    }
    (void)SaveUserBizEventData();
}

// Opens at most one day per call. Days are walked in list order from the front, so a completed day
// behind an unfinished one does not move the event forward.
void UserBizEventManager::HandleGroup(UserBizEventModel& existingEvent) {
    auto& days = existingEvent.claimedLevelGroup;
    if (days.empty()) return;
    // Ends on the last day of the completed run at the front. With days 0 and 1 complete and day 2
    // not, it moves from 0 to 1 and stops. If day 0 is unfinished it stays at 0, and the test
    // below returns.
    std::size_t leading = 0;
    while (leading + 1 < days.size() && days[leading].isCompleted && days[leading + 1].isCompleted) ++leading;
    const UserBizEventRewardGroup& last = days[leading];
    // The next day opens at the earliest on the date after this one opened. A day opened and
    // completed on the 5th leads on from the 6th; one opened on the 5th and completed on the 8th
    // leads on at once.
    if (!last.isCompleted || !(Today() > last.unlockedDate.Date())) return;
    const int nextId = last.groupId + 1;
    // Searched by number, so the ids have to follow each other without a gap: a missing next id is
    // taken as the end of the event.
    auto next = std::find_if(days.begin(), days.end(), [&](const auto& d) { return d.groupId == nextId; });
    if (next != days.end()) {
        // An open day keeps the date it opened on: its tasks count the play since then, so a day
        // played over several dates keeps what was done on the first.
        if (next->isUnlocked) return;
        next->isUnlocked = true;
        next->unlockedDate = Today();
    } else {
        engine::Debug::Log(
            fmt::format("活动{0}奖励组{1}已经是最最后一个组，活动完成", existingEvent.id, last.groupId));
        // Completion does not depend on a grand reward, so events without one are finished here
        // too. The grand reward's own status is left for the caller to judge.
        existingEvent.isCompleted = true;
    }
    (void)SaveUserBizEventData();
}

// Splits the tasks of one day into stage tasks and others, and measures the others against the
// target. Stage tasks stay out of both figures because they would otherwise wait for themselves.
UserBizEventManager::GroupFigures UserBizEventManager::CheckBizEventGroupCompleteStatus(
    const BizEventSO& bizEventData, int groupId, int targetValue) {
    if (bizEventData.id.empty()) {
        engine::Debug::LogWarning("检查组任务状态失败：活动配置为空或ID无效");
        return {};
    }
    std::shared_ptr<UserBizEventModel> record = GetUserBizEvent(bizEventData.id);
    if (!record) {
        engine::Debug::LogWarning("检查组任务状态失败：未找到活动" + bizEventData.id + "的用户数据");
        return {};
    }
    GroupFigures figures;
    const DayRewardGroupModel* dayConfig = FindDayConfig(bizEventData, groupId);
    int records = 0;
    int stageTasks = 0;
    for (const UserBizEventRewardGroup& day : record->claimedLevelGroup) {
        if (day.groupId != groupId) continue;
        for (const UserBizEventRewardTaskRecord& task : day.claimedLevelRewards) {
            ++records;
            // A task that is no longer in the configuration is treated as an ordinary one: it adds
            // to the target and, once achieved, to the done count.
            const LevelRewardModel* config = dayConfig ? FindTaskConfig(*dayConfig, task.rewardId) : nullptr;
            if (config && IsStageTask(*config)) {
                ++stageTasks;
            } else if (task.rewardStatus != RewardStatus::CanNotClaim) {
                // Both claimable and already claimed tasks count as done, so collecting a reward
                // does not lower the figure. The claimable count, by contrast, takes in stage
                // tasks as well.
                ++figures.done;
            }
            if (task.rewardStatus == RewardStatus::CanClaim) ++figures.claimable;
        }
        break;
    }
    const int others = records - stageTasks;
    // The target is capped at what the day can offer. With five tasks, one of them a stage task, a
    // wanted 3 gives 3, while 0 or 6 gives 4. A day with no other tasks has the target 0, which is
    // met at once.
    figures.target = targetValue > 0 && targetValue < others ? targetValue : others;
    return figures;
}

std::pair<int, int> UserBizEventManager::CheckBizEventCompleteStatus(const UserBizEventModel& existingEvent,
                                                                     int targetValue) {
    const int days = static_cast<int>(existingEvent.claimedLevelGroup.size());
    const int completed = static_cast<int>(std::count_if(existingEvent.claimedLevelGroup.begin(),
                                                         existingEvent.claimedLevelGroup.end(),
                                                         [](const auto& d) { return d.isCompleted; }));
    // Same cap as for a day's tasks: with seven days, a wanted 5 gives 5, while 0 or 9 gives 7.
    // Days that are still locked count in the total.
    return {completed, targetValue > 0 && targetValue < days ? targetValue : days};
}

RewardStatus UserBizEventManager::CheckRewardStatus(const BizEventSO* bizEventData, int groupId, int rewardId,
                                                    bool isGrandFinalReward) {
    if (!bizEventData || bizEventData->id.empty()) {
        engine::Debug::LogWarning("查询奖励状态失败：活动配置为空或ID无效");
        return RewardStatus::CanNotClaim;
    }
    UserBizEventModel* record = FindRecord(*bizEventData);
    if (!record) return RewardStatus::CanNotClaim;
    // The group and reward ids are ignored for the grand reward, whose status sits on the event
    // record itself.
    if (isGrandFinalReward) return record->rewardStatus;
    UserBizEventRewardGroup* day = GetEventGroup(*bizEventData, groupId);
    if (!day) return RewardStatus::CanNotClaim;
    for (const UserBizEventRewardTaskRecord& task : day->claimedLevelRewards)
        if (task.rewardId == rewardId) return task.rewardStatus;
    return RewardStatus::CanNotClaim;
}

void UserBizEventManager::Reset() {
    events_.Reset();
    // Both lists go together. Entries added without a save are lost, and raw pointers into the old
    // records must not be used after this.
    enters_.Reset();
}

}  // namespace game
