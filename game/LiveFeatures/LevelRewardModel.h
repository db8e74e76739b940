// One reward step of an activity or a business event: what it pays, the rule that unlocks it, and the
// flags that place it on screen (the day tab's picture, the day's main reward).
#pragma once

#include "game/Config/Reward.h"
#include "game/Gifts/UnlockModel.h"

#include "engine/json/JsonRecord.h"

namespace game {

struct LevelRewardModel {
    // Identifies the reward within its group; the player's record of it carries the same id.
    int rewardId = 0;
    Reward reward;
    UnlockModel unlockConfig;
    // The reward whose picture stands for its group (a business event's day tab).
    bool isShow = false;
    // The group's main reward.
    bool isGrandFinal = false;
    // The accumulated value at which an accumulating activity reaches this reward.
    int accumulateValue = 0;
};
ENGINE_JSON_RECORD(LevelRewardModel, rewardId, reward, unlockConfig, isShow, isGrandFinal, accumulateValue)

}  // namespace game
