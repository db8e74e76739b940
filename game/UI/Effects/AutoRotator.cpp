/*
 * Turns the object a little on each physics step: FixedUpdate hands the fixed step length to Turn,
 * which builds the rotation about the axis.
 */
#include "game/UI/Effects/AutoRotator.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

namespace game {

void AutoRotator::Turn(float seconds) {
    // A zero axis has no direction to normalize.
    if (glm::length(rotationAxis) <= 0) return;
    const glm::quat turn =
        glm::angleAxis(glm::radians(rotationSpeed * seconds), glm::normalize(rotationAxis));
    transform()->SetLocalRotation(turn * transform()->localRotation());
}

void AutoRotator::FixedUpdate() {
    Turn(engine::Time::fixedDeltaTime());
}

}  // namespace game
