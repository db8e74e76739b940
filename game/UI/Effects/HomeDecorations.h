// Small self-running decorations of the screens: the home tab's: the streamer round the start button, idle
// motions on the feature icons and the cross stars twinkling round the chapter card.
#pragma once

#include <glm/vec2.hpp>

namespace engine {
class Transform;
}

namespace game {

class LoadEffect;

void DecorateMainTab(engine::Transform* tab);
// A wait indicator: a row of five round lights that light up one after another, at `at` in `parent`.
LoadEffect* BuildLoadLights(engine::Transform* parent, glm::vec2 at);

}  // namespace game
