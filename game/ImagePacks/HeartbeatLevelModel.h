// The heartbeat (intimacy) level table of the common configuration ("heartbeatLevels"): the need of a
// level and the heartbeat experience each kind of deed gives.
#pragma once

#include "engine/json/JsonRecord.h"

namespace game {

// Experience of one kind of deed (a RoleHeartbeatLevelUpgradeType number).
struct HeartbeatLevelDetailModel {
    int ExperienceSourceType = 0;
    int ExperienceValue = 0;
    int RequiredSourceCompletionCount = 0;
};
ENGINE_JSON_RECORD(HeartbeatLevelDetailModel, ExperienceSourceType, ExperienceValue,
                   RequiredSourceCompletionCount)

struct HeartbeatLevelModel {
    int InitialLevelExp = 0;
    int GrowthInterval = 0;
    int LevelGrowthValue = 0;
    engine::json::LenientList<HeartbeatLevelDetailModel> LevelDetails;
};
ENGINE_JSON_RECORD(HeartbeatLevelModel, InitialLevelExp, GrowthInterval, LevelGrowthValue, LevelDetails)

}  // namespace game
