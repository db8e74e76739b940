/*
 * Combines entrance, breathing, countdown pulse and exit into one scale and two alphas. The public
 * methods only change timers and then call Apply, which recomputes everything from them, so
 * effects can overlap in any order.
 */
#include "game/Level/LuckyStarHudFeedback.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

namespace game {

void LuckyStarHudFeedback::Prepare() {
    ResetPresentation();
    // Must follow the reset, which leaves the entrance finished; at 0 the badge has scale 0.
    entrance_ = 0;
    Apply();
}

void LuckyStarHudFeedback::SetEntrance(float elapsed) {
    entrance_ = std::clamp(elapsed, 0.0f, EntranceSeconds);
    Apply();
}

void LuckyStarHudFeedback::BeginBoost(bool continueEntrance) {
    // A hand-off keeps the entrance and clock it has, so the badge does not pop in twice.
    if (!continueEntrance) {
        ResetPresentation();
        entrance_ = 0;
    }
    boosting_ = true;
    exit_ = 0;
    Apply();
}

void LuckyStarHudFeedback::PulseCountdown() {
    pulseAge_ = 0;
    ++pulses_;
    Apply();
}

void LuckyStarHudFeedback::Tick(float deltaTime) {
    if (deltaTime <= 0) return;
    clock_ += deltaTime;
    // Before the boost the entrance moves only through SetEntrance; from then on it runs by
    // itself.
    if (boosting_ && entrance_ < EntranceSeconds)
        entrance_ = std::min(EntranceSeconds, entrance_ + deltaTime);
    if (pulseAge_ >= 0) {
        pulseAge_ += deltaTime;
        // A negative age means no pulse is running.
        if (pulseAge_ >= PulseSeconds) pulseAge_ = -1;
    }
    Apply();
}

void LuckyStarHudFeedback::SetExit(float progress) {
    exit_ = std::clamp(progress, 0.0f, 1.0f);
    Apply();
}

void LuckyStarHudFeedback::ResetPresentation() {
    entrance_ = EntranceSeconds;
    exit_ = 0;
    clock_ = 0;
    pulseAge_ = -1;
    boosting_ = false;
    for (auto& sparkle : Sparkles)
        if (sparkle) sparkle->gameObject()->SetActive(false);
    Apply();
}

void LuckyStarHudFeedback::Apply() {
    // Out-back pop over the entrance, a breath while boosting, a short kick per pulse, then the exit.
    const float e = entrance_ / EntranceSeconds;
    const float c1 = 1.70158f, c3 = c1 + 1;
    // Halfway through the entrance the pop is already about 1.09, then it settles to 1.
    const float pop = e >= 1 ? 1.0f : 1 + c3 * std::pow(e - 1, 3.0f) + c1 * std::pow(e - 1, 2.0f);
    float scale = pop * (1 + (boosting_ ? 0.025f * std::sin(clock_ * 3.2f) : 0));
    // A pulse jumps to 1.18 and fades linearly, to 1.09 after 0.225 s.
    if (pulseAge_ >= 0) scale *= 1 + 0.18f * (1 - pulseAge_ / PulseSeconds);
    scale *= 1 - 0.15f * exit_;
    transform()->SetLocalScale(glm::vec3(scale, scale, 1));
    if (WingGlow) WingGlow->SetAlpha((1 - exit_) * (0.7f + 0.3f * std::sin(clock_ * 2.0f)));
    if (Badge) Badge->SetAlpha(1 - exit_);
}

}  // namespace game
