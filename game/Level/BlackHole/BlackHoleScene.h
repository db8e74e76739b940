// What the level scene adds for the black-hole challenge: the planet field with the black hole and the
// challenge's director (mode 1 only), its HUD panel under the top bar, the points settlement (an
// inactive HUD child) and the layouts of the two no-more-grids screens.
#pragma once

#include <glm/glm.hpp>

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class Clock;
class GamePanel;
class Pages;

class BlackHoleScene {
  public:
    BlackHoleScene() = delete;

    // The field's container: a plane tilted towards the level camera in the band between the box and
    // the dock, so the ring reads as a wide ellipse around the black hole.
    static constexpr glm::vec3 kFieldPosition{0.68f, 11.8f, -7.1f};
    static constexpr float kFieldTiltDegrees = 52.0f;

    // In mode 1: the field, the challenge's director and its HUD panel (under `functions`, the top bar).
    static void BuildChallenge(GamePanel* hud, engine::GameObject* levelCamera, engine::Transform* functions,
                               Clock* clock);
    // The settlement under the HUD's canvas, inactive, bound to the HUD.
    static void BuildPointsSettlement(GamePanel* hud, engine::Transform* canvasRoot);
    // The banner and the lose window in the level's Pages; the banner becomes the HUD's noMoreGridsPanel.
    static void BuildNoMoreGrids(Pages* pages, GamePanel* hud);
};

}  // namespace game
