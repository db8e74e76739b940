// The level-reward file "Json/GameLevelReward/0": coins per main and sub level, with a fixed or
// chance-based fallback.
#pragma once

#include "game/Core/GameZT.h"

#include "engine/json/JsonRecord.h"

#include <optional>
#include <vector>

namespace game {

struct RewardData {
    // With {10, 20} the payment is 10 to 19; fewer than two numbers pay nothing.
    std::optional<std::vector<int>> coin;  // [low, high): the paid amount
};
ENGINE_JSON_RECORD(RewardData, coin)

struct DefaultRewardData {
    // Both chances are fractions of one, used only by strategy 2: 0.25 pays when the draw is below
    // 25. Strategy 1 ignores them.
    float failChance = 0.0f;
    float successChance = 0.0f;
    std::optional<RewardData> fail;
    std::optional<RewardData> success;
};
ENGINE_JSON_RECORD(DefaultRewardData, failChance, successChance, fail, success)

struct SubLevelRewardData {
    // The first entry with the requested id wins, so a later duplicate has no effect.
    int levelId = 0;
    std::optional<RewardData> fail;
    std::optional<RewardData> success;
};
ENGINE_JSON_RECORD(SubLevelRewardData, levelId, fail, success)

struct GameLevelRewardData {
    // Matters only when no sub level entry matches; a value other than 1 or 2 then pays nothing.
    int strategy = 0;  // 1 fixed, 2 by chance
    int mainLevelId = 0;
    // An inactive main level pays nothing, even for a sub level with its own ranges.
    bool isActive = false;
    std::optional<std::vector<SubLevelRewardData>> subLevelReward;
};
ENGINE_JSON_RECORD(GameLevelRewardData, strategy, mainLevelId, isActive, subLevelReward)

struct GameLevelRewardDatas {
    std::optional<std::vector<int>> rewardAdMultiplier;
    float probability = 0.0f;
    float increment = 0.0f;
    // Shared by the main levels; without it a sub level that is not listed pays 0.
    std::optional<DefaultRewardData> defaultReward;
    std::optional<std::vector<GameLevelRewardData>> levelReward;
};
ENGINE_JSON_RECORD(GameLevelRewardDatas, rewardAdMultiplier, probability, increment, defaultReward,
                   levelReward)

struct GameLevelRewardConfigData {
    std::optional<GameLevelRewardDatas> gameLevelReward;
};
ENGINE_JSON_RECORD(GameLevelRewardConfigData, gameLevelReward)

}  // namespace game
