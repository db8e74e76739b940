// How the openings of a reward box are paid on the box screens.
#pragma once

#include "engine/json/JsonRecord.h"

namespace game {

enum class LotteryType : int { None = 0, GEM = 1, COIN = 2, ADS = 3, Announcement = 4 };
ENGINE_JSON_ENUM(LotteryType, None, GEM, COIN, ADS, Announcement)

}  // namespace game
