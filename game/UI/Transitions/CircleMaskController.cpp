/*
 * Grows circleRadius while isExpanding is set, and copies radius, centre and softness to the
 * static fields of CircleMaskRendererFeature on each update, growing or not. Those fields are
 * shared, so with several controllers the last one updated decides.
 */
#include "game/UI/Transitions/CircleMaskController.h"

#include "engine/core/Time.h"
#include "engine/render/Screen.h"
#include "game/UI/Transitions/CircleMaskRendererFeature.h"

namespace game {

void CircleMaskController::Start() {
    if (autoStart) StartExpand();
}

void CircleMaskController::StartExpand() {
    circleRadius = 0;
    isExpanding = true;
}

// Keeps the radius, so the circle freezes at its size; StartExpand begins again from 0.
void CircleMaskController::StopExpand() {
    isExpanding = false;
}

void CircleMaskController::Reset() {
    circleRadius = 0;
    isExpanding = false;
}

void CircleMaskController::SetCircleCenter(glm::vec2 screenPosition) {
    const float w = static_cast<float>(engine::Screen::width());
    const float h = static_cast<float>(engine::Screen::height());
    // Avoids dividing by zero and leaves the centre as it was. Otherwise x = 540 on a width of
    // 1080 gives 0.5.
    if (w <= 0 || h <= 0) return;
    circleCenterX = screenPosition.x / w;
    circleCenterY = screenPosition.y / h;
}

void CircleMaskController::SetCircleCenterNormalized(glm::vec2 normalizedPosition) {
    circleCenterX = normalizedPosition.x;
    circleCenterY = normalizedPosition.y;
}

void CircleMaskController::Update() {
    // The frame draws what stood before this frame's growth.
    CircleMaskRendererFeature::GlobalCircleRadius = circleRadius;
    CircleMaskRendererFeature::GlobalCircleCenter = {circleCenterX, circleCenterY};
    CircleMaskRendererFeature::GlobalEdgeSoftness = edgeSoftness;
    if (!isExpanding) return;
    // At the default speed of 0.5 the radius reaches 1.5 after 3 seconds. Without looping it keeps
    // its small overshoot: 1.496 + 0.016 * 0.5 = 1.504 stays.
    circleRadius += engine::Time::deltaTime() * expandSpeed;
    if (circleRadius >= maxRadius) {
        if (loopAnimation)
            circleRadius = 0;
        else
            isExpanding = false;
    }
}

}  // namespace game
