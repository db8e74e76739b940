// The seven-day sign-in file "Json/SevenDaySignInReward/0": the rewards of days 1 to 7 and the bonus of
// the seventh claim.
#pragma once

#include "game/Config/Reward.h"

#include "engine/json/JsonRecord.h"

#include <optional>
#include <vector>

namespace game {

struct SignInModel {
    bool active = false;
    std::optional<std::vector<Reward>> signInReward;
    std::optional<Reward> earnedReward7;
};
ENGINE_JSON_RECORD(SignInModel, active, signInReward, earnedReward7)

struct SignInData {
    std::optional<SignInModel> signInConfig;
};
ENGINE_JSON_RECORD(SignInData, signInConfig)

}  // namespace game
