// The running score of one black-hole challenge.
#pragma once

#include <glm/glm.hpp>

namespace game {

struct BlackHoleData {
    int currentScore = 0;
    float currentMultiplier = 1;
    int objectsCollected = 0;
    int combosMade = 0;
    glm::vec2 blackHolePosition{0};  // not read
};

}  // namespace game
