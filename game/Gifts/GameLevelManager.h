// The level file's main levels and its refill rule, each taken from the loaded file on first use and
// kept for the process (the callers ask only after boot).
#pragma once

#include "game/Config/Loaders/GameLevels.h"
#include "game/Core/Singleton.h"

#include <memory>
#include <vector>

namespace game {

class GameLevelManager : public Singleton<GameLevelManager> {
  public:
    // The first main level with that id, or none.
    [[nodiscard]] const GameLevel* GetMainLevels(int level);
    // The same record; none for a main level that does not exist.
    [[nodiscard]] const GameLevel* GetSubLevels(int level);
    // The first sub-level of the main level whose levelId is subLevel, wherever it is listed; none when
    // the main level or the sub-level does not exist.
    [[nodiscard]] const SubLevel* GetSubLevel(int mainLevel, int subLevel);
    [[nodiscard]] const UnLimited& GetUnLimited();

    void ResetForTests() {
        _gameLevels.reset();
        _unLimited.reset();
    }

  private:
    friend class Singleton<GameLevelManager>;
    GameLevelManager() = default;

    const std::vector<GameLevel>& GameLevels();

    std::shared_ptr<const std::vector<GameLevel>> _gameLevels;
    std::shared_ptr<const UnLimited> _unLimited;
};

}  // namespace game
