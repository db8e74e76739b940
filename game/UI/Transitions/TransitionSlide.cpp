/*
 * Moves the panel between its resting place at local (0, 0, 0) and a hidden place one full screen
 * width or height away. OnEnable jumps to the hidden place and tweens in; PlayOutAndDisable tweens
 * back from wherever the panel is. Both share one tween handle, so each kills the running slide
 * before it starts its own.
 */
#include "game/UI/Transitions/TransitionSlide.h"

#include "engine/core/GameObject.h"
#include "engine/render/Screen.h"
#include "engine/tween/TransformTweens.h"

namespace game {

glm::vec3 TransitionSlide::HiddenPosition() const {
    const float w = static_cast<float>(engine::Screen::width());
    const float h = static_cast<float>(engine::Screen::height());
    switch (moveDirection) {
        case MoveDirection::Left:
            return {-w, 0, 0};
        case MoveDirection::Up:
            return {0, h, 0};
        case MoveDirection::Right:
            return {w, 0, 0};
        case MoveDirection::Down:
            return {0, -h, 0};
        // With no direction the hidden place is the resting place, yet PlayOutAndDisable still
        // waits out moveDuration before it deactivates the object.
        case MoveDirection::None:
            break;
    }
    return {0, 0, 0};
}

void TransitionSlide::OnEnable() {
    currentTween.Kill();
    transform()->SetLocalPosition(HiddenPosition());
    currentTween =
        engine::DOLocalMove(transform(), {0, 0, 0}, moveDuration).SetEase(easeType).SetUpdate(true);
}

void TransitionSlide::PlayOutAndDisable() {
    currentTween.Kill();
    currentTween = engine::DOLocalMove(transform(), HiddenPosition(), moveDuration)
                       .SetEase(easeType)
                       .SetUpdate(true)
                       .OnComplete([go = engine::Ref<engine::GameObject>(gameObject())] {
                           // Looked up again here because the object may be gone by the time the
                           // slide ends.
                           if (engine::GameObject* g = go.get()) g->SetActive(false);
                       });
}

void TransitionSlide::OnDisable() {
    // Interrupted: the panel stays where it is.
    currentTween.Kill();
}

}  // namespace game
