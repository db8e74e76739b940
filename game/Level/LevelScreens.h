// Builds the level's panels in the level scene: the revive, final, quit, countdown, settlement and
// purchase screens in the screens of the layer manager, and on the HUD the tool bar, the pause button
// and the pause, complete and final game-over panels. Scene builders call it inside their
// construction scope, before the layer manager fills the rest with dialog cards.
#pragma once

namespace engine {
class Transform;
}

namespace game {

class GamePanel;
class Pages;

// The card templates of the chapter strip and the photo fan.
void RegisterLevelScreenTemplates();
// The HUD's tool bar, pause button and its own panels (complete, final game over, pause), hidden; built
// before the layer manager, so that its screens draw above them.
void BuildLevelHudPanels(GamePanel* hud, engine::Transform* canvasRoot);
// Points the HUD's complete, final game-over and pause fields at the level's own panels again (after
// the HUD bound its fields to the layer manager's screens).
void BindLevelHudPanels(GamePanel* hud);
// The level's screens in the layer manager's screens.
void BuildLevelScreens(Pages* pages, GamePanel* hud);

}  // namespace game
