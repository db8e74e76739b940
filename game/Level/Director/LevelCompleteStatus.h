// How far a won level got.
#pragma once

namespace game {

enum class LevelCompleteStatus : int { NotComplete = 0, SubLevelComplete = 1, LevelComplete = 2 };

}  // namespace game
