// How a level is entered: the pack is made the current one, the play mode set, and "LoadingScene"
// loaded as the only scene; the loading screen then loads "GameScene" on top and announces it.
#pragma once

#include "engine/async/Task.h"

#include <string>

namespace game {

class LevelEntry {
  public:
    LevelEntry() = delete;

    // Selects the pack as the current one (adding its progress record where its rules allow); false,
    // with an error line, for a pack the configuration does not know.
    static bool SelectPack(const std::string& packId);
    // The start button's way into the level of the current pack: classic mode, then the loading
    // screen; completes once "LoadingScene" is in place.
    static engine::Task<void> EnterAsync();
    // Selects the pack and enters its level; an unknown pack opens the home instead.
    static engine::Task<void> StartAsync(const std::string& packId);
};

}  // namespace game
