/*
 * Reacts to OnAutoSlideInAndOut while enabled and moves the object with tweens on one local axis,
 * after an optional delay. originalPosition is both the coordinate to return to and the state:
 * while it is set the object counts as out, so a second SlideOut or a SlideIn without a SlideOut
 * does nothing.
 */
#include "game/UI/Transitions/AutoSlideInAndOutWhenNeed.h"

#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "game/Core/EventManager.h"

namespace game {

void AutoSlideInAndOutWhenNeed::OnEnable() {
    // The position held at the next SlideOut becomes the one to return to.
    originalPosition.reset();
    EventManager::OnAutoSlideInAndOut.Subscribe(
        engine::Bind<&AutoSlideInAndOutWhenNeed::HandleAutoSlideInAndOut>(this));
}

void AutoSlideInAndOutWhenNeed::OnDisable() {
    EventManager::OnAutoSlideInAndOut.Unsubscribe(
        engine::Bind<&AutoSlideInAndOutWhenNeed::HandleAutoSlideInAndOut>(this));
    // Stops a slide that is still waiting for its delay from starting after the object is
    // disabled.
    delay_.Kill();
}

void AutoSlideInAndOutWhenNeed::HandleAutoSlideInAndOut(bool isSlideIn, int scene) {
    if (scene != static_cast<int>(autoSlideScene)) return;
    const int ms = isSlideIn ? delayMSBeforeSlideIn : delayMSBeforeSlideOut;
    if (ms <= 0) {
        isSlideIn ? SlideIn() : SlideOut();
        return;
    }
    // Milliseconds to seconds: 250 becomes 0.25.
    delay_ = engine::Tweens::DelayedCall(static_cast<float>(ms) / 1000.0f,
                                         [self = engine::Ref<AutoSlideInAndOutWhenNeed>(this), isSlideIn] {
                                             if (!self) return;
                                             isSlideIn ? self->SlideIn() : self->SlideOut();
                                         });
    delay_.SetLink(this);
}

// Must read the same axis that SlideOut and SlideIn move.
float AutoSlideInAndOutWhenNeed::Coordinate() const {
    const glm::vec3 p = transform()->localPosition();
    return isInWorldSpace ? p.x : p.y;
}

void AutoSlideInAndOutWhenNeed::SlideOut() {
    if (originalPosition) return;
    originalPosition = Coordinate();
    // On y, Up adds the distance: from 100 with 1000 to 1100. On x the sign is reversed, so Up
    // goes from 100 to -900.
    const float up = slideDirection == SlideDirection::Up ? 1.0f : -1.0f;
    engine::Transform* t = transform();
    if (isInWorldSpace)
        engine::DOLocalMoveX(t, *originalPosition - up * slideDistance, slideDuration)
            .SetEase(engine::Ease::InBack);
    else
        engine::DOLocalMoveY(t, *originalPosition + up * slideDistance, slideDuration)
            .SetEase(engine::Ease::InBack);
}

void AutoSlideInAndOutWhenNeed::SlideIn() {
    if (!originalPosition) return;
    const float back = *originalPosition;
    originalPosition.reset();
    engine::Transform* t = transform();
    // Ends a slide-out still under way, so two tweens do not pull at the same coordinate. The
    // target is the stored one, so an interrupted slide still returns to its start.
    engine::Tweens::Kill(t);
    if (isInWorldSpace)
        engine::DOLocalMoveX(t, back, slideDuration).SetEase(engine::Ease::OutBack);
    else
        engine::DOLocalMoveY(t, back, slideDuration).SetEase(engine::Ease::OutBack);
}

}  // namespace game
