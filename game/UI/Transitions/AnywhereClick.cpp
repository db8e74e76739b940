/*
 * Waits for a press of the main mouse button and stores its place in the wipe's offset, as a
 * fraction of the screen measured from the centre. Further presses are ignored until restUntil_.
 */
#include "game/UI/Transitions/AnywhereClick.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/log/Debug.h"
#include "engine/render/Screen.h"
#include "game/UI/Transitions/CircleWipeController.h"

namespace game {

void AnywhereClick::Start() {
    if (!circleWipe) circleWipe = gameObject()->GetComponent<CircleWipeController>();
    // Without a wipe running_ stays false, and Update does nothing.
    if (!circleWipe) {
        engine::Debug::LogError("AnywhereClick requires a CircleWipeController to be set", this);
        return;
    }
    running_ = true;
}

void AnywhereClick::Update() {
    CircleWipeController* wipe = circleWipe.get();
    if (!running_ || !wipe || engine::Time::time() < restUntil_) return;
    if (!engine::Input::GetMouseButtonDown(0)) return;
    const float w = static_cast<float>(engine::Screen::width());
    const float h = static_cast<float>(engine::Screen::height());
    if (w <= 0 || h <= 0) return;
    const glm::vec2 p = engine::Input::mousePosition();
    // On a 1000 x 2000 screen a press at (750, 500) gives (0.25, -0.25).
    wipe->offset = {(p.x - w / 2) / w, (p.y - h / 2) / h};
    restUntil_ = engine::Time::time() + 2.0 * wipe->duration;
}

}  // namespace game
