// Builds the level's panels in the level scene: its end, pause, purchase and countdown panels in the
// screens of the layer manager, and on the HUD the tool bar and the pause control. Scene builders call
// it inside their construction scope, before the layer manager fills the rest with dialog cards.
#pragma once

namespace engine {
class Transform;
}

namespace game {

class GamePanel;
class Pages;

// The card templates of the chapter strip and the photo fan.
void RegisterLevelScreenTemplates();
// The HUD's tool bar and pause control.
void BuildLevelHudPanels(GamePanel* hud, engine::Transform* canvasRoot);
// The level's panels in the layer manager's screens: revive (GameoverPanel), final and dead end
// (FinallyGameoverPanel), quit (SureQuitPanel), complete (GAMEWIN), pause (SETTING), settlement
// (JIESUANER), purchase (PurchasePanel) and the advert countdown (COUNTDOWN).
void BuildLevelScreens(Pages* pages, GamePanel* hud);

}  // namespace game
