// The level scene's screens: the Pages root with one screen per screen id, and the contents of the
// screens the level itself opens (the not-enough fail page, the gift-turn reward panel), hooked to the HUD.
#pragma once

namespace engine {
class Transform;
}

namespace game {

class GamePanel;
class Pages;

Pages* BuildLevelPages(engine::Transform* canvasRoot, GamePanel* hud);

}  // namespace game
