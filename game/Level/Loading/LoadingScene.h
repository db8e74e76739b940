// The level loading scene "LoadingScene": the pack's backdrop, the five day windows with their labels,
// the fading cover, and the black-hole swarm's container, centre and background, with the
// LoadingPanel that plays them while the level scene loads on top.
#pragma once

namespace game {

class LoadingScene {
  public:
    LoadingScene() = delete;

    static constexpr const char* Name = "LoadingScene";
    // Above the level scene's HUD while both are loaded.
    static constexpr int kCanvasOrder = 60;
    // The day windows' centres, left to right (canvas units).
    static constexpr float kWindowPitch = 250.0f;

    static void Register();
    static void Build();
};

}  // namespace game
