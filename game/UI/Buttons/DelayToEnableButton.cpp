/*
 * Start locks the button and notes the time, Update redraws the countdown each frame until it
 * unlocks, and OnDisable cancels it. OnEnable always unlocks first, so the lock comes from Start
 * alone.
 */
#include "game/UI/Buttons/DelayToEnableButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <fmt/format.h>

#include <cmath>

namespace game {

void DelayToEnableButton::Awake() {
    if (!button) button = gameObject()->GetComponent<engine::Button>();
}

void DelayToEnableButton::SetText(const std::string& text) const {
    if (engine::Text* t = countdownText.get()) t->SetText(text);
}

void DelayToEnableButton::OnEnable() {
    if (engine::Button* b = button.get()) b->SetInteractable(true);
    SetText("");
}

void DelayToEnableButton::Start() {
    if (engine::Button* b = button.get()) b->SetInteractable(false);
    counting_ = true;
    startedAt_ = engine::Time::realtimeSinceStartup();
}

void DelayToEnableButton::OnDisable() {
    // A deactivated countdown is over: the next enable simply shows the button.
    counting_ = false;
}

void DelayToEnableButton::Update() {
    if (!counting_) return;
    const double elapsed = engine::Time::realtimeSinceStartup() - startedAt_;
    if (elapsed < 1) return;  // the blank first second
    // Drops by one each whole second after the blank one. With delayTime 3, elapsed 1.2 gives 3
    // and "3s", elapsed 3.5 gives 1 and "1s", and elapsed 4 gives 0 and unlocks. A delayTime of
    // 0.5 shows "1s" until elapsed reaches 2.
    const double remaining = delayTime - std::floor(elapsed - 1);
    engine::Button* b = button.get();
    if (remaining > 0) {
        SetText(fmt::format("{}s", static_cast<int>(std::ceil(remaining))));
        if (b) b->SetInteractable(false);
        return;
    }
    counting_ = false;
    if (b) b->SetInteractable(true);
    SetText("");
}

}  // namespace game
