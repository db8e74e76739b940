// The player's progress in the business events joined, saved whole as "LocalUserBizEventDatas": per
// event its days, per day its tasks, and the grand final reward.
#pragma once

#include "game/Config/Reward.h"
#include "game/LiveFeatures/BizEventSO.h"

#include "engine/json/DateTime.h"
#include "engine/json/JsonRecord.h"

#include <string>
#include <vector>

namespace game {

enum class RewardStatus : int { CanNotClaim = 0, CanClaim = 1, Claimed = 2 };
ENGINE_JSON_ENUM(RewardStatus, CanNotClaim, CanClaim, Claimed)

enum class BizEventStatus : int { None = 0, NotStart = 1, InProgress = 2, Completed = 3, End = 4, NeedReset = 5 };

// One task of a day.
struct UserBizEventRewardTaskRecord {
    int rewardId = 0;
    int currentAccumulateValue = 0;
    RewardStatus rewardStatus = RewardStatus::CanNotClaim;
    engine::DateTime rewardStatusUpdateDate;
    Reward rewardClaimed;  // what the claim actually paid
};
ENGINE_JSON_RECORD(UserBizEventRewardTaskRecord, rewardId, currentAccumulateValue, rewardStatus,
                   rewardStatusUpdateDate, rewardClaimed)

// One day.
struct UserBizEventRewardGroup {
    int groupId = 0;  // the day's sort
    bool isUnlocked = false;
    // The server date on which the day was last opened: its tasks count from it.
    engine::DateTime unlockedDate;
    bool isCompleted = false;
    engine::DateTime completedDate;
    std::vector<UserBizEventRewardTaskRecord> claimedLevelRewards;
};
ENGINE_JSON_RECORD(UserBizEventRewardGroup, groupId, isUnlocked, unlockedDate, isCompleted, completedDate,
                   claimedLevelRewards)

struct UserBizEventModel {
    std::string id;
    std::string version;
    BizEventType bizEventType = BizEventType::RolesSelect;
    // The grand final reward.
    RewardStatus rewardStatus = RewardStatus::CanNotClaim;
    engine::DateTime rewardStatusUpdateDate;
    Reward rewardClaimed;
    int currentAccumulateValue = 0;
    // The server date when the record was built: the event's first day.
    engine::DateTime startDate;
    bool isCompleted = false;
    std::vector<UserBizEventRewardGroup> claimedLevelGroup;
};
ENGINE_JSON_RECORD(UserBizEventModel, id, version, bizEventType, rewardStatus, rewardStatusUpdateDate,
                   rewardClaimed, currentAccumulateValue, startDate, isCompleted, claimedLevelGroup)

}  // namespace game
