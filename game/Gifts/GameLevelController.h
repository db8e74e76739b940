// Facade of the level configuration: how many gift pieces and kinds each sub-level of a main level
// deals, and the shared rule for dealing more during play.
#pragma once

#include "game/Config/Loaders/GameLevels.h"

namespace game {

class GameLevelController {
  public:
    GameLevelController() = delete;

    [[nodiscard]] static const GameLevel* GetMainLevels(int level);
    [[nodiscard]] static const GameLevel* GetSubLevels(int level);
    // None when the main level or the sub-level does not exist.
    [[nodiscard]] static const SubLevel* GetSubLevel(int mainLevel, int subLevel);
    [[nodiscard]] static const UnLimited& GetUnLimited();
};

}  // namespace game
