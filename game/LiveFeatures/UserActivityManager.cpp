/*
 * Keeps one progress record per activity id and version in a cached list and moves rewards from
 * locked to unlocked to claimed. A record has to be created with SaveUserActivityDataWhenHas
 * first; the settling, unlocking and claiming methods look it up by id and give up when there is
 * none. CalculateRewardLevel unlocks levels through UnlockReward and then passes the activity to
 * CalculateTargetReward, which settles the progress and may unlock the grand final reward through
 * UnlockReward too. A change to a record follows one pattern: copy it, edit it in place, then
 * Commit, which saves the list or puts the copy back.
 */
#include "game/LiveFeatures/UserActivityManager.h"

#include "game/Core/EventManager.h"
#include "game/LiveFeatures/UserActionsType.h"

#include "engine/log/Debug.h"

#include <fmt/format.h>

#include <algorithm>
#include <mutex>

namespace game {

namespace {

// The null test has to come first, since the id is read through the pointer. An empty id is
// refused because records are found by id.
bool Valid(const ActivitySO* activity) {
    return activity && !activity->id.empty();
}

// The kinds whose settlement sets the progress to the value; the others add it.
bool TakesTheValue(ActivityType type) {
    return type == ActivityType::VIPPurchase || type == ActivityType::AccumulatePlayLevel ||
           type == ActivityType::UserLevelUpgrade || type == ActivityType::UserElementUpgrade;
}

// The callback parameters default to an empty std::function, and calling an empty one throws
// std::bad_function_call, so it is tested here once for all callers.
void Answer(const UserActivityManager::RewardCallback& onSuccess, bool success,
            const std::optional<Reward>& reward = std::nullopt) {
    if (onSuccess) onSuccess(success, reward);
}

// Matches the level's value exactly, unlike NextLevel, which accepts a value past the level. The
// pointer refers into the activity's own list.
const LevelRewardModel* LevelAt(const ActivitySO& activity, int accumulateValue) {
    for (const LevelRewardModel& level : activity.levelRewards)
        if (level.accumulateValue == accumulateValue) return &level;
    return nullptr;
}

// The pointer refers into claimedLevelRewards, so it must not be used after that vector grows or
// the record is assigned.
UserEventRewardClaimedRecord* RecordAt(UserActivitySO& record, int accumulateValue) {
    for (UserEventRewardClaimedRecord& entry : record.claimedLevelRewards)
        if (entry.accumulateValue == accumulateValue) return &entry;
    return nullptr;
}

// The first level above the last unlocked one that `accumulateValue` reaches, in ladder order.
const LevelRewardModel* NextLevel(const ActivitySO& activity, const UserActivitySO& record,
                                  int accumulateValue) {
    // The back entry is the highest unlocked level, because UnlockReward appends only levels above
    // it. With nothing unlocked the floor is 0, so a level at 0 or below is never found.
    const int last =
        record.claimedLevelRewards.empty() ? 0 : record.claimedLevelRewards.back().accumulateValue;
    // With levels 10, 20 and 30, the last unlocked at 10 and a value of 25, this finds 20. The
    // configuration has to list levels in rising order: a lower level placed after a higher one
    // falls under the floor once the higher one is unlocked.
    for (const LevelRewardModel& level : activity.levelRewards)
        if (last < level.accumulateValue && level.accumulateValue <= accumulateValue) return &level;
    return nullptr;
}

}  // namespace

UserActivityManager& UserActivityManager::Instance() {
    static std::mutex lock;
    static UserActivityManager* instance = nullptr;
    if (!instance) {
        std::lock_guard<std::mutex> guard(lock);
        if (!instance) instance = new UserActivityManager();
    }
    return *instance;
}

UserActivityManager::RecordList& UserActivityManager::UserActivityEvents() {
    // The loader must not call UserActivityEvents itself, directly or through
    // SaveUserActivityEventData, as the cache is still being filled while it runs.
    return records_.Get([this] { return LoadUserActivityEventData(); });
}

UserActivityManager::RecordList UserActivityManager::LoadUserActivityEventData() {
    std::string problem;
    std::optional<RecordList> stored = SaveRecords::Load<RecordList>(kSaveKey, &problem);
    // Tested before the absent case, so that a stored list that could not be read does not reach
    // the branch that writes an empty one.
    if (!problem.empty()) {
        engine::Debug::LogError("加载用户活动数据失败：" + problem);
        return {};
    }
    if (!stored) {
        RecordList empty;
        (void)SaveRecords::Save(kSaveKey, empty);
        return empty;
    }
    // The lookups dereference each entry without a test, so null entries are dropped once here.
    std::erase(*stored, nullptr);
    return std::move(*stored);
}

bool UserActivityManager::SaveUserActivityEventData() {
    if (!SaveRecords::Save(kSaveKey, UserActivityEvents())) {
        engine::Debug::LogError("保存用户活动数据失败：" + std::string(kSaveKey));
        return false;
    }
    engine::Debug::Log("用户活动数据保存成功");
    return true;
}

// The caller takes `before` ahead of its first edit, and `record` has to be the object in the
// list, since the save writes the list and not the argument. Putting the copy back replaces the
// vectors inside, so entry pointers taken earlier are not to be used after a failure.
bool UserActivityManager::Commit(UserActivitySO& record, const UserActivitySO& before) {
    if (SaveUserActivityEventData()) return true;
    record = before;  // what was not saved does not count
    return false;
}

// Both id and version have to match, so a new version of a known activity finds nothing here and
// gets a record of its own.
std::shared_ptr<UserActivitySO> UserActivityManager::GetUserActivityEvent(std::string_view id,
                                                                          std::string_view activityVersion) {
    for (const auto& record : UserActivityEvents())
        if (record->id == id && record->activityVersion == activityVersion) return record;
    return nullptr;
}

// Records are appended, so with several versions of one id the earliest in the list answers. The
// record lives behind a shared_ptr, so adding others to the list does not move it.
UserActivitySO* UserActivityManager::FindFirst(std::string_view id) {
    for (const auto& record : UserActivityEvents())
        if (record->id == id) return record.get();
    return nullptr;
}

bool UserActivityManager::SaveUserActivityDataWhenHas(const ActivitySO* activityData) {
    if (!Valid(activityData)) {
        engine::Debug::LogWarning("保存新活动数据失败：传入的活动数据为空或ID无效");
        return false;
    }
    // An existing record answers true without a save and keeps its progress, so the call can be
    // repeated freely.
    if (GetUserActivityEvent(activityData->id, activityData->activityVersion)) {
        engine::Debug::Log("活动数据已存在，无需重复添加，ID：" + activityData->id);
        return true;
    }
    auto record = std::make_shared<UserActivitySO>();
    record->parentId = activityData->parentEventGroupId;
    record->id = activityData->id;
    record->activityVersion = activityData->activityVersion;
    RecordList& list = UserActivityEvents();
    list.push_back(record);
    // A record that could not be saved leaves the list again; otherwise the next call would find
    // it and answer true for something not stored.
    if (!SaveUserActivityEventData()) {
        std::erase(list, record);
        return false;
    }
    engine::Debug::Log("新增活动数据成功，ID：" + activityData->id);
    return true;
}

void UserActivityManager::UnlockReward(const ActivitySO* activity, int accumulateValue,
                                       bool isGrandFinalReward, const RewardCallback& onSuccess) {
    UserActivitySO* record = Valid(activity) ? FindFirst(activity->id) : nullptr;
    if (!record) {
        engine::Debug::LogWarning("解锁奖励失败：活动配置为空或未找到用户数据");
        Answer(onSuccess, false);
        return;
    }
    const UserActivitySO before = *record;
    // The accumulated value is not compared on this path. CalculateTargetReward tests the
    // threshold before it calls; a direct call unlocks whatever the progress is.
    if (isGrandFinalReward) {
        const bool already = record->grandFinalRewardUnlocked;
        if (already) {
            engine::Debug::LogWarning("活动" + activity->id + "最终奖励已解锁，无需重复操作");
        } else {
            record->grandFinalRewardUnlocked = true;
            record->unlockedGrandFinalRewardDate = engine::DateTime::UtcNow();
        }
        // Commit also runs when the reward was already unlocked, so a repeated unlock answers
        // success and keeps its first date. The save also carries edits the caller made to the
        // record beforehand, such as the new progress from CalculateTargetReward.
        const bool saved = Commit(*record, before);
        if (saved && !already) engine::Debug::Log("活动" + activity->id + "最终奖励已解锁");
        Answer(onSuccess, saved, activity->GrandFinalReward.reward);
        return;
    }
    const LevelRewardModel* level = NextLevel(*activity, *record, accumulateValue);
    if (!level) {
        engine::Debug::LogWarning(
            fmt::format("活动{0}无符合条件的等级奖励可解锁，累计值：{1}", activity->id, accumulateValue));
        Answer(onSuccess, false);
        return;
    }
    UserEventRewardClaimedRecord entry;
    entry.rewardId = 0;
    entry.accumulateValue = level->accumulateValue;  // the key claims look the level up by
    entry.unlocked = true;
    entry.unlockedDate = engine::DateTime::UtcNow();
    // Appending keeps the entries in rising order, which NextLevel relies on when it reads the
    // last one.
    record->claimedLevelRewards.push_back(entry);
    if (!Commit(*record, before)) {
        Answer(onSuccess, false);
        return;
    }
    engine::Debug::Log(
        fmt::format("活动{0}等级奖励已解锁，累计值：{1}", activity->id, level->accumulateValue));
    Answer(onSuccess, true, level->reward);
}

// Claiming needs an earlier unlock and happens once. The callback's flag decides whether to pay,
// not the presence of a reward: a repeated claim and a failed save can both hand back the reward
// with false.
void UserActivityManager::ClaimReward(const ActivitySO* activity, int accumulateValue,
                                      bool isGrandFinalReward, const RewardCallback& onSuccess) {
    UserActivitySO* record = Valid(activity) ? FindFirst(activity->id) : nullptr;
    if (!record) {
        engine::Debug::LogWarning("领取奖励失败：活动配置为空或未找到用户数据");
        Answer(onSuccess, false);
        return;
    }
    const UserActivitySO before = *record;
    if (isGrandFinalReward) {
        if (!record->grandFinalRewardUnlocked) {
            engine::Debug::LogWarning("活动" + activity->id + "最终奖励未解锁，无法领取");
            Answer(onSuccess, false);
            return;
        }
        if (record->grandFinalRewardClaimed) {
            engine::Debug::LogWarning("活动" + activity->id + "最终奖励已领取，无需重复操作");
            Answer(onSuccess, false, activity->GrandFinalReward.reward);  // nothing more to pay
            return;
        }
        record->grandFinalRewardClaimed = true;
        record->claimedGrandFinalRewardDate = engine::DateTime::UtcNow();
        const bool saved = Commit(*record, before);
        if (saved) engine::Debug::Log("活动" + activity->id + "最终奖励已领取");
        Answer(onSuccess, saved, activity->GrandFinalReward.reward);
        return;
    }
    // The reward stays empty when the configuration has no level with exactly this value, so a
    // callback has to cope with success and no reward.
    const LevelRewardModel* level = LevelAt(*activity, accumulateValue);
    std::optional<Reward> reward;
    if (level) reward = level->reward;
    // The value must be the level's own, not the player's total: for a level at 20 reached with
    // 25, a claim with 25 finds no entry and one with 20 does.
    UserEventRewardClaimedRecord* entry = RecordAt(*record, accumulateValue);
    if (!entry) {
        engine::Debug::LogWarning(
            fmt::format("活动{0}未找到累计值为{1}的奖励记录", activity->id, accumulateValue));
        Answer(onSuccess, false);
        return;
    }
    if (!entry->unlocked) {
        engine::Debug::LogWarning(
            fmt::format("活动{0}累计值{1}的奖励未解锁，无法领取", activity->id, accumulateValue));
        Answer(onSuccess, false);
        return;
    }
    if (entry->claimed) {
        engine::Debug::LogWarning(
            fmt::format("活动{0}累计值{1}的奖励已领取，无需重复操作", activity->id, accumulateValue));
        Answer(onSuccess, false, reward);
        return;
    }
    entry->claimed = true;
    entry->claimedDate = engine::DateTime::UtcNow();
    const bool saved = Commit(*record, before);
    if (saved) engine::Debug::Log(fmt::format("活动{0}累计值{1}的奖励已领取", activity->id, accumulateValue));
    Answer(onSuccess, saved, reward);
}

// Reads without changing a record. An unknown activity, a missing entry and a locked one all give
// kNotUnlocked.
int UserActivityManager::CheckRewardStatus(const ActivitySO* activity, int accumulateValue,
                                           bool isGrandFinalReward) {
    if (!Valid(activity)) {
        engine::Debug::LogWarning("查询奖励状态失败：活动配置为空或ID无效");
        return kNotUnlocked;
    }
    UserActivitySO* record = FindFirst(activity->id);
    if (!record) return kNotUnlocked;
    if (isGrandFinalReward) {
        if (!record->grandFinalRewardUnlocked) return kNotUnlocked;
        return record->grandFinalRewardClaimed ? kClaimed : kUnlocked;
    }
    const UserEventRewardClaimedRecord* entry = RecordAt(*record, accumulateValue);
    if (!entry || !entry->unlocked) return kNotUnlocked;
    return entry->claimed ? kClaimed : kUnlocked;
}

// Each activity is settled and saved on its own, so a bad entry or a failed save does not stop or
// undo the others.
void UserActivityManager::CalculateTargetReward(ActivityType eventType, int accumulateValue,
                                                const ActivityList& festivalEventDatas) {
    if (festivalEventDatas.empty()) {
        engine::Debug::LogWarning("结算终极奖励失败：活动配置列表为空");
        return;
    }
    for (const auto& activity : festivalEventDatas) {
        if (!Valid(activity.get())) {
            engine::Debug::LogWarning("结算终极奖励失败：单个活动配置为空或ID无效");
            continue;
        }
        UserActivitySO* record = FindFirst(activity->id);
        if (!record) {
            engine::Debug::LogWarning("结算终极奖励失败：未找到活动" + activity->id + "的用户数据");
            continue;
        }
        const UserActivitySO before = *record;
        const int current = record->progressValue;
        // With a progress of 5 and an incoming 8, the kinds that take the value end at 8 and the
        // others at 13.
        if (TakesTheValue(eventType)) {
            record->progressValue = accumulateValue;
            engine::Debug::Log(
                fmt::format("活动{0}当前进度值：{1}，最新值：{2}", activity->id, current, accumulateValue));
        } else {
            record->progressValue = current + accumulateValue;
            engine::Debug::Log(
                fmt::format("活动{0}当前进度值：{1}，新增值：{2}", activity->id, current, accumulateValue));
        }
        const int progress = record->progressValue;
        // Reaching the threshold exactly is enough: with a threshold of 10, a progress of 9 stops
        // here and 10 goes on.
        if (progress < activity->GrandFinalReward.accumulateValue) {
            if (Commit(*record, before))
                engine::Debug::Log(fmt::format("活动{0}进度已更新，当前进度：{1}", activity->id, progress));
            continue;
        }
        if (record->grandFinalRewardUnlocked) {
            // The new progress is saved at once: a stop must not lose it.
            if (Commit(*record, before))
                engine::Debug::Log(
                    fmt::format("活动{0}已解锁过终极奖励，当前进度：{1}", activity->id, progress));
            continue;
        }
        // UnlockReward finds this same record and saves it, so the progress and the unlock are
        // stored in one write. It calls back before it returns, which is why the lambda may hold a
        // reference to a local.
        bool unlocked = false;
        UnlockReward(activity.get(), 0, true,
                     [&unlocked](bool success, const std::optional<Reward>&) { unlocked = success; });
        // The copy inside UnlockReward was taken after the progress had changed, so its own
        // rollback keeps the new progress. The older copy from this loop has to be put back as
        // well, or a retry would add the value twice.
        if (!unlocked) {
            *record = before;  // not saved: progress and unlock go back together
            continue;
        }
        const Reward& prize = activity->GrandFinalReward.reward;
        // Sent after the unlock is saved, and activities already unlocked left the loop above, so
        // a failed save followed by a retry does not report the completion twice.
        EventManager::UserActionsEvent(UserActionsType::CompleteActivity, engine::Decimal(1), activity->id,
                                       std::string(engine::json::EnumName(prize.Type)), true);
        engine::Debug::Log(
            fmt::format("活动{0}进度达标，已解锁终极奖励，当前进度：{1}", activity->id, progress));
    }
}

void UserActivityManager::CalculateRewardLevel(ActivityType eventType, int accumulateValue,
                                               const ActivityList& festivalEventDatas) {
    if (festivalEventDatas.empty()) {
        engine::Debug::LogWarning("结算奖励等级失败：活动配置列表为空");
        return;
    }
    for (const auto& activity : festivalEventDatas) {
        if (!Valid(activity.get())) {
            engine::Debug::LogWarning("结算奖励等级失败：单个活动配置为空或ID无效");
            continue;
        }
        UserActivitySO* record = FindFirst(activity->id);
        if (!record) {
            engine::Debug::LogWarning("结算奖励等级失败：未找到活动" + activity->id + "的用户数据");
            continue;
        }
        // An activity with no new level to unlock is passed over whole: its progress is not
        // settled in this call either.
        if (!NextLevel(*activity, *record, accumulateValue)) continue;
        // Every level the value reaches, one unlock each.
        bool more = true;
        // With levels 10, 20 and 30, nothing unlocked and a value of 25, this unlocks 10 and then
        // 20 and stops before 30. The flag is needed because a failed save removes the new entry:
        // NextLevel would find the same level again and the loop would not end.
        while (more && NextLevel(*activity, *FindFirst(activity->id), accumulateValue)) {
            more = false;
            UnlockReward(activity.get(), accumulateValue, false,
                         [&more](bool success, const std::optional<Reward>&) { more = success; });
        }
        // Only this activity's progress is settled; the others of the list are not counted again.
        CalculateTargetReward(eventType, accumulateValue, {activity});
        engine::Debug::Log(fmt::format("活动{0}累计值{1}的奖励等级已结算", activity->id, accumulateValue));
    }
}

void UserActivityManager::CalculateNotAccumulateRewardLevel(UnlockType, int,
                                                            const ActivityList& festivalEventDatas) {
    if (festivalEventDatas.empty()) {
        engine::Debug::LogWarning("结算非累计奖励等级失败：活动配置列表为空");
        return;
    }
    for (const auto& activity : festivalEventDatas) {
        if (!Valid(activity.get())) {
            engine::Debug::LogWarning("结算非累计奖励等级失败：单个活动配置为空或ID无效");
            continue;
        }
        if (!FindFirst(activity->id))
            engine::Debug::LogWarning("结算非累计奖励等级失败：未找到活动" + activity->id + "的用户数据");
    }
}

// Looks at all versions of the id, not just the first record, so an unlock under an older version
// still counts after a newer one is added.
bool UserActivityManager::IsEventCompleted(const ActivitySO* eventData) {
    if (!Valid(eventData)) return false;
    const RecordList& list = UserActivityEvents();
    return std::any_of(list.begin(), list.end(), [&](const auto& record) {
        return record->id == eventData->id && record->grandFinalRewardUnlocked;
    });
}

}  // namespace game
