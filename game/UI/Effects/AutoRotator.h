// Spins its object steadily about an axis of the parent's space, on the physics step.
#pragma once

#include "engine/core/Component.h"

#include <glm/vec3.hpp>

namespace game {

class AutoRotator : public engine::ComponentBase<AutoRotator> {
  public:
    glm::vec3 rotationAxis{0, 1, 0};
    // Degrees per second.
    float rotationSpeed = 30;

    // One step of `seconds`: the turn goes before the current local rotation.
    void Turn(float seconds);

  protected:
    void FixedUpdate() override;
};

}  // namespace game
