// Slides a panel in from beyond a screen edge when it is shown, and out again before it is hidden, on
// real time.
#pragma once

#include "engine/core/Component.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

#include <glm/vec3.hpp>

namespace game {

class TransitionSlide : public engine::ComponentBase<TransitionSlide> {
  public:
    enum class MoveDirection { Left = 0, Up = 1, Right = 2, Down = 3, None = 4 };

    MoveDirection moveDirection = MoveDirection::Left;
    float moveDuration = 0.5f;
    engine::Ease easeType = engine::Ease::OutQuad;

    // Slides out, then deactivates the object.
    void PlayOutAndDisable();
    [[nodiscard]] glm::vec3 HiddenPosition() const;

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    engine::Tween currentTween;
};

}  // namespace game
