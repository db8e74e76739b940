// The free-chest file "Json/FreeChest/0": the chests of the daily free chest.
#pragma once

#include "game/Config/Reward.h"

#include "engine/json/JsonRecord.h"

#include <optional>
#include <vector>

namespace game {

struct ChestData {
    int id = 0;
    int num = 0;
    bool isFree = false;
    std::optional<Reward> reward;
};
ENGINE_JSON_RECORD(ChestData, id, num, isFree, reward)

struct ChestBaseData {
    std::vector<ChestData> ChestDataList;
};
ENGINE_JSON_RECORD(ChestBaseData, ChestDataList)

struct FreeChestConfig {
    std::optional<ChestBaseData> Config;
};
ENGINE_JSON_RECORD(FreeChestConfig, Config)

}  // namespace game
