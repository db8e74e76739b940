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
    // Play the level to its end with the developers' solver (see game/DevTools/LevelAutoplay).
    bool autoplay = false;
    bool autoplayWindowed = false;      // a tap about once a second, so a screenshot shows play
    bool autoplayStayOnResult = false;  // the run's own time limit ends it, not the result
    bool autoplayGiveUp = false;        // autoplay: play without combos or the lucky star (see LevelAutoplay)
    bool challenge = false;             // enter the black-hole challenge after the boot
    float challengeSeconds = 30.0f;     // autoplay: seconds of challenge play before it gives up
    // Open this developer scene in place of the boot (builds with the developer tools).
    std::optional<std::string> devScene;
    // The developer panel, its code pad and the sign-in's click test (builds with the developer tools;
    // players never get them).
    bool devTools = false;
};

// Registers every scene and start-up hook; answers the drawing hooks of the window.
engine::WindowHooks Install(const GameOptions& options);
const char* FirstScene();
// The text of the failure screen the boot ended on (without its markup); none while the boot has not
// failed, and once a retried boot starts.
std::optional<std::string> BootFailure();
// The exit status the game asks for when the run ended (the autoplay's: 0 only on a win), or none.
std::optional<int> RequestedExitCode();

}  // namespace game
