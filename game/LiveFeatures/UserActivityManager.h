// The player's progress in the festival activities: one record per activity id and version, the list
// saved whole under "LocalUserActivityDatas" after every change. It unlocks and claims level rewards
// and the grand final reward and hands the reward to its caller, which pays it; nothing is paid here.
// An activity is completed once its grand final reward is unlocked. Main thread only; the lock guards
// only the creation of the one instance.
#pragma once

#include "game/Core/SaveRecords.h"
#include "game/Config/Reward.h"
#include "game/Gifts/UnlockType.h"
#include "game/LiveFeatures/ActivitySO.h"
#include "game/LiveFeatures/UserActivityModel.h"

#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace game {

class UserActivityManager {
  public:
    static constexpr const char* kSaveKey = "LocalUserActivityDatas";

    using RecordList = std::vector<std::shared_ptr<UserActivitySO>>;
    using ActivityList = std::vector<std::shared_ptr<ActivitySO>>;
    // (success, the reward handed back; none when there is nothing to hand back).
    using RewardCallback = std::function<void(bool success, const std::optional<Reward>& reward)>;

    // Reward status codes of CheckRewardStatus.
    static constexpr int kNotUnlocked = 0;
    static constexpr int kUnlocked = 1;
    static constexpr int kClaimed = 2;

    static UserActivityManager& Instance();

    // The records, read on first use.
    RecordList& UserActivityEvents();
    // The saved list: an absent key is first saved empty; an unusable record gives an empty list
    // (logged, kept aside by the save store, not written over until the next change).
    RecordList LoadUserActivityEventData();
    // Writes the list whole; false (logged) when it was not written.
    bool SaveUserActivityEventData();

    // The record of that id and version, or null.
    [[nodiscard]] std::shared_ptr<UserActivitySO> GetUserActivityEvent(std::string_view id,
                                                                       std::string_view activityVersion);
    // Creates the record of the activity's id and version when there is none; true when it exists
    // now and is saved.
    bool SaveUserActivityDataWhenHas(const ActivitySO* activityData);

    // Unlocks the grand final reward, or the next level reward that `accumulateValue` reaches (one per
    // call). A level's record is keyed by the level's own accumulated value, as claims look it up.
    void UnlockReward(const ActivitySO* activityEventData, int accumulateValue, bool isGrandFinalReward,
                      const RewardCallback& onSuccess = {});
    // Claims the grand final reward, or the level reward of `accumulateValue`: success with the reward
    // once; a repeated claim answers false with the reward (nothing more to pay).
    void ClaimReward(const ActivitySO* festivalEventData, int accumulateValue, bool isGrandFinalReward,
                     const RewardCallback& onSuccess = {});
    // kNotUnlocked, kUnlocked or kClaimed.
    [[nodiscard]] int CheckRewardStatus(const ActivitySO* festivalEventData, int accumulateValue,
                                        bool isGrandFinalReward);
    // Settles the progress of each listed activity (VIPPurchase, AccumulatePlayLevel, UserLevelUpgrade
    // and UserElementUpgrade take the value, the others add it) and unlocks grand final rewards reached.
    void CalculateTargetReward(ActivityType eventType, int accumulateValue,
                               const ActivityList& festivalEventDatas);
    // Unlocks the level rewards the value reaches, then settles that activity's progress.
    void CalculateRewardLevel(ActivityType eventType, int accumulateValue,
                              const ActivityList& festivalEventDatas);
    // Checks its arguments; changes nothing.
    void CalculateNotAccumulateRewardLevel(UnlockType unlockType, int accumulateValue,
                                           const ActivityList& festivalEventDatas);
    // True when any record of the activity's id has its grand final reward unlocked.
    [[nodiscard]] bool IsEventCompleted(const ActivitySO* eventData);

    // Forgets what was read (a new data folder, tests).
    void Reset() { records_.Reset(); }

  private:
    UserActivityManager() = default;
    // The first record with the activity's id, whatever its version.
    UserActivitySO* FindFirst(std::string_view id);
    // Saves after a change of `record`; on failure the record is put back as it was.
    bool Commit(UserActivitySO& record, const UserActivitySO& before);

    CachedSaveRecord<RecordList> records_;
};

}  // namespace game
