// The level scene "GameScene": the level camera (off until the loading screen is gone), lights and the
// backdrop, the root the box is placed under, the shake and the danger vignette, the HUD's parts the
// director switches at level start, and the director itself; and the box template it places.
#pragma once

#include <glm/glm.hpp>

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class GamePanel;

class GameScene {
  public:
    GameScene() = delete;

    static constexpr const char* Name = "GameScene";
    static constexpr const char* BoxTemplate = "Level/GameBox";

    // The box in its own units (placed at the director's box scale, 1.5).
    static constexpr float kInnerHalfWidth = 2.2f;
    static constexpr float kWallThickness = 0.2f;
    static constexpr float kRimHeight = 3.0f;       // top of the upper walls above the floor
    static constexpr float kSeamHeight = 0.5f;      // where the lower walls end and the upper ones begin
    static constexpr float kAirWallHeight = 6.0f;   // how far the upper walls' colliders reach above the rim
    static constexpr float kFloorThickness = 0.3f;  // the floor's look
    // The walls' and the floor's colliders, outwards from the inside: a gift pressed into one is pushed
    // back in unless its centre got past the collider's middle.
    static constexpr float kWallColliderThickness = 2.0f;
    static constexpr float kCloseDistance = 0.6f;  // how far the walls move in at full progress

    // The dock row (canvas units) and the 3D container its gifts sit in.
    static constexpr float kSlotPitch = 82.0f;
    static constexpr float kSlotSize = 74.0f;
    static constexpr float kDockBottom = 150.0f;
    static constexpr float kDockPlaneDistance = 20.2f;
    static constexpr glm::vec3 kDockContainerPosition{0.68f, 2.3f, -7.5f};
    static constexpr float kDockContainerScale = 12.5f;
    static constexpr float kDockItemScreenOffsetY = -14.0f;
    // The container-local spacing of the first slot positions (replaced by the first projection).
    static constexpr float kDockFirstPositionPitch = 0.1f;

    // Builds the level's settings panel over the HUD and hands it to the HUD. The home makes the settings
    // screens and installs it; a plain pointer, kept for the process, so start-up order cannot undo it.
    using SettingsPanelBuilder = void (*)(engine::Transform* canvasRoot, GamePanel* hud);
    // Installs the builder; answers the one installed before.
    static SettingsPanelBuilder SetSettingsPanelBuilder(SettingsPanelBuilder builder);

    // Registers the scene and the box template (again: replaces them).
    static void Register();
    // Builds the scene into the scene being loaded.
    static void Build();
    // What the box template builds: upper half (walls, item root), lower half (floor, low walls) and
    // the check zone near the rim.
    static engine::GameObject* BuildBox();
};

}  // namespace game
