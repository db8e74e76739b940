// How a level is entered: the pack is selected as the pack views select it, the initial-load state set
// to Loading, "GameScene" loaded and the after-loading notice raised, which lets the level camera on.
// (The level loading screen will stand in front of this.)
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
    // Enters the level of the current pack; completes once the scene is in place.
    static engine::Task<void> EnterAsync();
    // Selects the pack and enters its level; an unknown pack opens the home instead.
    static engine::Task<void> StartAsync(const std::string& packId);
};

}  // namespace game
