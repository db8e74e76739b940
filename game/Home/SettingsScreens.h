// The layouts of the settings panel and the profile screen, shared by the home and the level.
#pragma once

namespace engine {
class Transform;
}

namespace game {

class GamePanel;
class ProfileView;
class SetPanel;

// Builds the settings window on `holder` (the home's SETTING screen, or the level's own panel object)
// and puts the panel on it. The holder is built inactive and left as it was.
SetPanel* BuildSettingsPanel(engine::Transform* holder, bool isMainMenu);
// The level's own settings panel: a hidden full-screen object over the HUD, the HUD's SetPanel.
SetPanel* BuildLevelSettingsPanel(engine::Transform* canvasRoot, GamePanel* hud);
// Builds the profile window on the UserProfilePanel screen.
ProfileView* BuildProfilePanel(engine::Transform* screen);

}  // namespace game
