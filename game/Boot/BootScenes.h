// The scenes of the boot: "Loading" with its progress screen, and "MainScene": its canvas and background,
// with the home the home installs over them.
#pragma once

namespace engine {
class Transform;
}

namespace game {

class StartLoading;

class BootScenes {
  public:
    BootScenes() = delete;

    static void Register();
    // Builds the boot screen into the current scene and answers its driver.
    static StartLoading* BuildLoading();
    static void BuildMainScene();

    // What the home adds to "MainScene" over its background (its shell, the screens, the reward flights).
    // A plain pointer, kept for the process, so start-up order cannot undo it.
    using MainSceneContent = void (*)(engine::Transform* canvasRoot);
    // Installs the content; answers the one installed before.
    static MainSceneContent SetMainSceneContent(MainSceneContent content);
};

}  // namespace game
