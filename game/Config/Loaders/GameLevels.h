// The level file "Json/GameLevel/0": main levels with their sub levels, and the box refill settings. A
// level that cannot be read costs only itself; an unreadable refill rule reads as absent.
#pragma once

#include "engine/json/JsonRecord.h"

#include <optional>

namespace game {

struct SubLevel {
    int levelId = 0;
    int totalModels = 0;
    int modelTypes = 0;
};
ENGINE_JSON_RECORD(SubLevel, levelId, totalModels, modelTypes)

struct GameLevel {
    int mainLevelId = 0;
    int sort = 0;
    bool isActive = false;
    std::optional<engine::json::LenientList<game::SubLevel>> subLevel;
};
ENGINE_JSON_RECORD(GameLevel, mainLevelId, sort, isActive, subLevel)

struct UnLimited {
    bool isLimit = false;
    int clearNum = 0;
    int createNum = 0;
    bool isRandomCreate = false;
};
ENGINE_JSON_RECORD(UnLimited, isLimit, clearNum, createNum, isRandomCreate)

struct GameLevels {
    engine::json::Lenient<UnLimited> unLimited;
    std::optional<engine::json::LenientList<GameLevel>> gameLevel;
};
ENGINE_JSON_RECORD(GameLevels, unLimited, gameLevel)

}  // namespace game
