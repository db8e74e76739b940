// The developers' own scenes (builds with the developer tools): "GiftPreview" browses the gift models,
// "GiftCollisionReview" reviews their physics, "DockAreaCheck" boxes the level's extra dock slot over
// a few gifts; each logs the screen size. `zephrin --dev-scene NAME` opens one in place of the boot.
#pragma once

#include <optional>
#include <string>

namespace game {

class DevScenes {
  public:
    DevScenes() = delete;

    static void Register();
    [[nodiscard]] static bool IsDevScene(const std::string& name);
    // The first scene for a requested developer scene: itself in a build with the tools; otherwise
    // (or for a name it does not know) none, after one line, and the game boots to its home.
    [[nodiscard]] static std::optional<std::string> FirstSceneFor(const std::string& requested);
};

}  // namespace game
