// The level scene's screens: the Pages root with one screen per screen id, and the contents of the
// screens the level itself opens (the not-enough fail page, the gift-turn reward panel), hooked to the HUD;
// and the coin flights of a won level with their collector.
#pragma once

namespace engine {
class Transform;
}

namespace game {

class GamePanel;
class Pages;

Pages* BuildLevelPages(engine::Transform* canvasRoot, GamePanel* hud);
// The coin pool with its 3D coin template, and the coin collector on the HUD with the world point the
// coins fly to.
void BuildLevelCoins(engine::Transform* canvasRoot);

}  // namespace game
