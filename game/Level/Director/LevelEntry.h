// How a level is entered: the pack is made the current one, the play mode set, and "LoadingScene"
// loaded as the only scene; the loading screen then loads "GameScene" on top and announces it.
#pragma once

#include "engine/async/Task.h"

#include <optional>
#include <string>

namespace game {

class LevelEntry {
  public:
    LevelEntry() = delete;

    enum class Selection {
        Selected,
        Unknown,   // the configuration has no such pack
        Locked,    // the player has no progress record of it and its rules allow none yet
        Complete,  // every chapter is played: the home's start button only says so
    };

    // Selects the pack as the home does when the player focuses it (adding its progress record where
    // its rules allow) and makes it the current one. A pack without a record cannot be won, so an
    // unknown or locked pack is refused with one line and the current pack is left as it was; so is a
    // completed one, which has no chapter left to play.
    static Selection Select(const std::string& packId);
    static bool SelectPack(const std::string& packId) { return Select(packId) == Selection::Selected; }
    // The start button's way into the level of the current pack: classic mode, then the loading
    // screen; completes once "LoadingScene" is in place.
    static engine::Task<void> EnterAsync();
    // Selects the pack and enters its level; a pack it refuses opens the home instead.
    static engine::Task<void> StartAsync(const std::string& packId);
    // The challenge entry's way into the black-hole challenge: mode 1, the level scene as the target,
    // then the loading screen. Nothing is spent here.
    static engine::Task<void> EnterChallengeAsync();
    // The challenge on this pack, else on the start button's pack (the first playable main pack); a
    // pack it refuses opens the home instead.
    static engine::Task<void> StartChallengeAsync(std::optional<std::string> packId);
    // The pack the home's start button plays first; none without a playable main pack.
    [[nodiscard]] static std::optional<std::string> StartButtonPack();
    // What the last StartAsync made of its pack (Selected before any).
    [[nodiscard]] static Selection LastStart();
};

}  // namespace game
