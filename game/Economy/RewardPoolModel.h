// A reward pool of the common game file ("rewardPoolConfig"): prizes of one kind that a box entry of
// kind REWARDPOOL draws one of, uniformly.
#pragma once

#include "game/Config/Reward.h"

#include "engine/json/JsonRecord.h"

#include <string>
#include <vector>

namespace game {

struct RewardPoolModel {
    std::string Id;
    PrizeType RewardType = PrizeType::None;
    // The keys of the pool's prizes.
    std::vector<std::string> RewardIds;
    std::string Name;
    std::string Desc;
};
ENGINE_JSON_RECORD(RewardPoolModel, Id, RewardType, RewardIds, Name, Desc)

}  // namespace game
