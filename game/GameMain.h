// The game's entry points for the program: registers scenes and start-up hooks, and names the first scene.
#pragma once

#include "engine/app/Runner.h"

#include <optional>
#include <string>

namespace game {

struct GameOptions {
    std::string servicesUrl;               // empty: the local services' default address
    bool quitOnBootFailure = false;        // quit once the boot shows its failure screen (headless runs)
    std::optional<std::string> levelPack;  // enter this image pack's level after the boot, not the home
    int levelTaps = 0;                     // touch this many gifts of a ready level (a look without a mouse)
};

// Registers every scene and start-up hook; answers the drawing hooks of the window.
engine::WindowHooks Install(const GameOptions& options);
const char* FirstScene();
// The text of the failure screen the boot ended on (without its markup); none while the boot has not
// failed, and once a retried boot starts.
std::optional<std::string> BootFailure();

}  // namespace game
