// The player's progress in a festival activity (one record per activity id and version, saved in a
// list under "LocalUserActivityDatas"): the accumulated value, the level rewards reached and claimed,
// and the grand final reward. A date-time at its minimum is "not set".
#pragma once

#include "engine/json/DateTime.h"
#include "engine/json/JsonRecord.h"

#include <optional>
#include <string>
#include <vector>

namespace game {

// One unlocked level reward, keyed by the accumulated value of its level.
struct UserEventRewardClaimedRecord {
    int rewardId = 0;
    int accumulateValue = 0;
    bool unlocked = false;
    engine::DateTime unlockedDate;
    bool claimed = false;
    engine::DateTime claimedDate;
};
ENGINE_JSON_RECORD(UserEventRewardClaimedRecord, rewardId, accumulateValue, unlocked, unlockedDate, claimed,
                   claimedDate)

struct UserNotAccumulateEventLevelRewardClaimedModel {
    int rewardId = 0;
    int accumulateValue = 0;
    bool unlocked = false;
    engine::DateTime unlockedDate;
    bool claimed = false;
    engine::DateTime claimedDate;
};
ENGINE_JSON_RECORD(UserNotAccumulateEventLevelRewardClaimedModel, rewardId, accumulateValue, unlocked,
                   unlockedDate, claimed, claimedDate)

struct UserNotAccumulateEventRewardClaimedRecord {
    int sort = 0;
    std::vector<UserNotAccumulateEventLevelRewardClaimedModel> levelRewardsClaimedRecord;
    bool unlocked = false;
    engine::DateTime unlockedDate;
    bool isComplete = false;
    engine::DateTime completeDate;
};
ENGINE_JSON_RECORD(UserNotAccumulateEventRewardClaimedRecord, sort, levelRewardsClaimedRecord, unlocked,
                   unlockedDate, isComplete, completeDate)

struct UserActivitySO {
    // The activity's group when the record was made; none when it had none.
    std::optional<std::string> parentId;
    std::string id;
    std::string activityVersion;
    int progressValue = 0;
    // The activity counts as completed once this is set.
    bool grandFinalRewardUnlocked = false;
    engine::DateTime unlockedGrandFinalRewardDate;
    bool grandFinalRewardClaimed = false;
    engine::DateTime claimedGrandFinalRewardDate;
    std::vector<UserEventRewardClaimedRecord> claimedLevelRewards;
    std::vector<UserNotAccumulateEventRewardClaimedRecord> claimedNotAccumulateRewards;
};
ENGINE_JSON_RECORD(UserActivitySO, parentId, id, activityVersion, progressValue, grandFinalRewardUnlocked,
                   unlockedGrandFinalRewardDate, grandFinalRewardClaimed, claimedGrandFinalRewardDate,
                   claimedLevelRewards, claimedNotAccumulateRewards)

}  // namespace game
