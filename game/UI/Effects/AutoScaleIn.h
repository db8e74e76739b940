// Grows its object from nothing to the scale it had, each time it is shown.
#pragma once

#include "engine/core/Component.h"
#include "engine/tween/Tween.h"

#include <glm/vec3.hpp>

namespace game {

class AutoScaleIn : public engine::ComponentBase<AutoScaleIn> {
  public:
    float duration = 0.35f;
    float delay = 0.3f;
    bool isLoop = false;

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    glm::vec3 originalScale_{1};
    engine::Tween tween_;
};

}  // namespace game
