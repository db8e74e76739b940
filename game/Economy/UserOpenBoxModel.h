// One settled opening of a reward box, as the box-opening log "LocalUserOpenBoxDatas" stores it.
#pragma once

#include "game/Economy/IsHasRewardModel.h"

#include "engine/json/DateTime.h"
#include "engine/json/JsonRecord.h"

#include <string>
#include <vector>

namespace game {

// How a box came to be opened.
enum class GetBoxWay : int {
    NONE = 0,
    ANNOUNCEMENT = 1,
    BOXBLIND = 2,
    GAMERESULTWIN = 3,
    GAMERESULTFAIL = 4,
    DAILYTASK = 5
};
ENGINE_JSON_ENUM(GetBoxWay, NONE, ANNOUNCEMENT, BOXBLIND, GAMERESULTWIN, GAMERESULTFAIL, DAILYTASK)

struct UserOpenBoxModel {
    GetBoxWay Way = GetBoxWay::NONE;
    int BoxId = 0;
    engine::DateTime OpenTime;  // device UTC
    std::string Key;
    float Probability = 0;
    std::vector<IsHasRewardModel> Rewards;
};
ENGINE_JSON_RECORD(UserOpenBoxModel, Way, BoxId, OpenTime, Key, Probability, Rewards)

}  // namespace game
