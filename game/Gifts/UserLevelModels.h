// The player level's records: the level table of the common configuration ("userLevels") and the
// saved total experience ("LocalUserLevelDatas").
#pragma once

#include "engine/json/JsonRecord.h"

namespace game {

// Experience granted per event of one source (a UserLevelUpgradeType number).
struct UserLevelDetailModel {
    int ExperienceSourceType = 0;
    int ExperienceValue = 0;
    int RequiredSourceCompletionCount = 0;
};
ENGINE_JSON_RECORD(UserLevelDetailModel, ExperienceSourceType, ExperienceValue, RequiredSourceCompletionCount)

struct UserLevelModel {
    int InitialLevelExp = 0;
    int GrowthInterval = 0;
    int LevelGrowthValue = 0;
    engine::json::LenientList<UserLevelDetailModel> LevelDetails;
};
ENGINE_JSON_RECORD(UserLevelModel, InitialLevelExp, GrowthInterval, LevelGrowthValue, LevelDetails)

struct LocalUserLevelModel {
    // The counting in which levels start at 0; saves from before the field read 0 and count from 1.
    static constexpr int LevelZeroProgressionVersion = 1;

    int totalExp = 1;
    int progressionVersion = 0;
};
ENGINE_JSON_RECORD(LocalUserLevelModel, totalExp, progressionVersion)

}  // namespace game
