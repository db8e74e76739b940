// The content record of a festival activity (label "ActivitySO"), authored outside the game and
// downloaded with the content catalogues: what it counts, its windows, its reward ladder, its grand
// final reward and its place in a group. Read-only once loaded.
#pragma once

#include "game/Gifts/UnlockModel.h"
#include "game/LiveFeatures/ActivityType.h"
#include "game/LiveFeatures/LevelRewardModel.h"

#include "engine/json/DateTime.h"
#include "engine/json/JsonRecord.h"

#include <optional>
#include <string>
#include <vector>

namespace game {

// Texts, pictures and the four windows of an activity. A date-time at its minimum is "not set"; all
// four unset make the activity resident. They are compared with the device's UTC clock.
struct ActivityDetailModel {
    int durationDays = 0;
    engine::DateTime showStartTime;
    engine::DateTime startTime;
    engine::DateTime endTime;
    engine::DateTime showEndTime;
    std::string eventDesc;
    std::string eventTitle;
    std::string eventIconUrl;
    std::string eventBgUrl;
};
ENGINE_JSON_RECORD(ActivityDetailModel, durationDays, showStartTime, startTime, endTime, showEndTime,
                   eventDesc, eventTitle, eventIconUrl, eventBgUrl)

// The rewards of one group of a not-accumulating activity.
struct LevelRewardGroupModel {
    int sort = 0;
    UnlockModel unlockConfig;
    std::vector<LevelRewardModel> levelRewards;
};
ENGINE_JSON_RECORD(LevelRewardGroupModel, sort, unlockConfig, levelRewards)

// The phases of an activity's windows, as IsValid tests them.
enum class ActivityStatus : int {
    None = -1,
    NotStart = 0,
    Ongoing = 1,
    OngoingEnded = 2,
    Ended = 3,
    Resident = 4,
    OngoingShow = 5,
};
ENGINE_JSON_ENUM(ActivityStatus, None, NotStart, Ongoing, OngoingEnded, Ended, Resident, OngoingShow)

struct ActivitySO {
    std::string id;  // a record with an empty id is ignored
    // A new version starts a new progress record.
    std::string activityVersion = "default";
    ActivityType eventType = ActivityType::None;
    // Carried with the record; nothing here evaluates it.
    UnlockModel unlockConfig;
    ActivityDetailModel eventDetail;
    std::vector<LevelRewardModel> levelRewards;
    std::vector<LevelRewardGroupModel> levelRewardGroups;
    bool isHasGrandFinalReward = false;
    // Its accumulateValue is the activity's target.
    LevelRewardModel GrandFinalReward;
    // The group this activity belongs to; none when it has none.
    std::optional<std::string> parentEventGroupId;
    bool isEventGroup = false;
    // On a group: its members use the group's active window.
    bool isUseGroupDateTime = false;
    std::vector<std::string> subFestivalEventIds;
};
ENGINE_JSON_RECORD(ActivitySO, id, activityVersion, eventType, unlockConfig, eventDetail, levelRewards,
                   levelRewardGroups, isHasGrandFinalReward, GrandFinalReward, parentEventGroupId,
                   isEventGroup, isUseGroupDateTime, subFestivalEventIds)

}  // namespace game
