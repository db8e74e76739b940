// The scenes of the boot: "Loading" with its progress screen, and the "MainScene" placeholder the boot
// opens until the home shell takes it over.
#pragma once

namespace game {

class StartLoading;

class BootScenes {
  public:
    BootScenes() = delete;

    static void Register();
    // Builds the boot screen into the current scene and answers its driver.
    static StartLoading* BuildLoading();
    static void BuildMainScene();
};

}  // namespace game
