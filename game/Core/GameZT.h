// A level's status; Cache::Game_cache::game_status holds its name.
#pragma once

#include "engine/json/JsonRecord.h"

namespace game {

enum class GameZT : int { PLAY = 0, FAIL = 1, WIN = 2, QUIT = 3 };
ENGINE_JSON_ENUM(GameZT, PLAY, FAIL, WIN, QUIT)

}  // namespace game
