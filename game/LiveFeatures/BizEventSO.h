// The content record of a business event (label "BizEventSO"): its id and version, its texts, the
// pictures fetched ahead with the event's content, and the dialogue record that holds its scenes.
#pragma once

#include "game/Gifts/UnlockModel.h"
#include "game/LiveFeatures/LevelRewardModel.h"

#include "engine/content/AssetReference.h"
#include "engine/content/AssetReferenceJson.h"
#include "engine/json/JsonRecord.h"

#include <string>
#include <vector>

namespace game {

enum class BizEventType : int { RolesSelect = 0 };
ENGINE_JSON_ENUM(BizEventType, RolesSelect)

// One day of an event: its number (0 for the first day, also its position) and its tasks in display
// order. Exactly one task is the stage task (rule kind CompleteStageTask).
struct DayRewardGroupModel {
    int sort = 0;
    std::vector<LevelRewardModel> levelRewards;
};
ENGINE_JSON_RECORD(DayRewardGroupModel, sort, levelRewards)

// A picture of one of the event's rewards, for the entry page's preview.
struct BizEventRewardsImageConfig {
    std::string rewardIcon;  // sprite content key
};
ENGINE_JSON_RECORD(BizEventRewardsImageConfig, rewardIcon)

struct BizEventSO {
    std::string id;
    // A different version makes the player's record of the event out of date.
    std::string version = "default";
    game::BizEventType bizEventType = game::BizEventType::RolesSelect;
    UnlockModel unlockDetail;  // carried, not evaluated
    // Days from the start date of the player's record.
    int durationDays = 0;
    std::string eventDesc;   // localisation key
    std::string eventTitle;  // localisation key
    engine::AssetReference eventIconUrl;
    engine::AssetReference eventBgUrl;
    std::vector<DayRewardGroupModel> dayRewardGroups;
    bool isGrandFinalReward = false;
    LevelRewardModel grandFinalReward;
    std::vector<BizEventRewardsImageConfig> rewardsImageConfigs;
    // The id of the DialogueSO with the event's scenes.
    std::string dialogueId;
};
ENGINE_JSON_RECORD(BizEventSO, id, version, bizEventType, unlockDetail, durationDays, eventDesc, eventTitle,
                   eventIconUrl, eventBgUrl, dayRewardGroups, isGrandFinalReward, grandFinalReward,
                   rewardsImageConfigs, dialogueId)

}  // namespace game
