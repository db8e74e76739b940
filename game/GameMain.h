// The game's entry points for the program: registers scenes and start-up hooks, and names the first scene.
#pragma once

#include "engine/app/Runner.h"

#include <string>

namespace game {

struct GameOptions {
    std::string servicesUrl;  // empty: the local services' default address
};

// Registers every scene and start-up hook; answers the drawing hooks of the window.
engine::WindowHooks Install(const GameOptions& options);
const char* FirstScene();

}  // namespace game
