// A drawn prize with its flags, as the draws and the box screens hand it on; stored whole inside the
// tutorial's progress.
#pragma once

#include "game/Config/Reward.h"

#include "engine/json/JsonRecord.h"

namespace game {

struct IsHasRewardModel {
    // Owned already when drawn (the one-time rule applied), or a repeat within the same opening.
    bool IsHas = false;
    bool IsGuaranteed = false;
    bool IsShow = false;
    bool IsGrand = false;
    game::Reward Reward;
};
ENGINE_JSON_RECORD(IsHasRewardModel, IsHas, IsGuaranteed, IsShow, IsGrand, Reward)

}  // namespace game
