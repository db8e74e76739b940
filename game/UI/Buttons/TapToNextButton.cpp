/*
 * Runs two tweens in turn on one label: fadeTween brings it from clear to its end alpha, and its
 * last callback starts the endless breathTween. Both write the label's colour, so originalColor
 * holds the value to return to, and Play, Stop and OnDisable each kill both tweens. The button's
 * listener lives from enable to disable.
 */
#include "game/UI/Buttons/TapToNextButton.h"

#include "engine/core/GameObject.h"
#include "engine/events/Delegate.h"
#include "engine/log/Debug.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <algorithm>

namespace game {

engine::Text* TapToNextButton::ResolveTarget() {
    if (!label) label = gameObject()->GetComponent<engine::Text>();
    if (!legacyText) legacyText = gameObject()->GetComponent<engine::Text>();
    // label wins when both are set. The result is kept in target_, which StartBreathing, Stop and
    // OnDisable read without resolving again.
    target_ = label ? label : legacyText;
    return target_.get();
}

void TapToNextButton::Awake() {
    if (engine::Text* target = ResolveTarget()) originalColor = target->color();
    if (!button) button = gameObject()->GetComponent<engine::Button>();
}

void TapToNextButton::OnEnable() {
    if (playOnEnable) Play();
    if (engine::Button* b = button.get()) {
        b->onClick().AddListener(engine::Bind<&TapToNextButton::Play>(this));
        listening_ = true;
    }
}

void TapToNextButton::Play() {
    engine::Text* target = ResolveTarget();
    if (!target) {
        engine::Debug::LogWarning("[TapToNextButton] needs a text label on the same object");
        return;
    }
    // A replay mid-animation starts from the label's own colour, not from a faded frame of it.
    if (fadeTween.IsActive() || breathTween.IsActive()) target->SetColor(originalColor);
    // Read after the restore above, so a colour set between plays is picked up while a half-faded
    // one never is. The test above must come before the kills, which end the tweens it asks about.
    originalColor = target->color();
    fadeTween.Kill();
    breathTween.Kill();
    // A label whose own alpha is 0 would fade in to nothing, so it goes to 1 instead.
    const float endAlpha = originalColor.a > 0 ? originalColor.a : 1.0f;
    // The low point cannot exceed the end alpha: with breathMinAlpha 0.45 and an end alpha of 0.3
    // it becomes 0.3.
    const float lowAlpha = std::clamp(breathMinAlpha, 0.0f, endAlpha);
    target->SetColor(originalColor.WithAlpha(0));
    engine::Sequence sequence = engine::Tweens::Sequence().SetLink(gameObject());
    if (startDelay > 0) sequence.AppendInterval(startDelay);
    sequence.Append(
        engine::DOFade(target, endAlpha, std::max(fadeInDuration, 0.01f)).SetEase(engine::Ease::OutSine));
    // The callback holds a Ref and checks it, because the component may be destroyed before the
    // fade ends.
    engine::Ref<TapToNextButton> self = this;
    sequence.AppendCallback([self, lowAlpha] {
        if (TapToNextButton* me = self.get()) me->StartBreathing(lowAlpha);
    });
    fadeTween = sequence;
}

void TapToNextButton::StartBreathing(float minAlpha) {
    engine::Text* target = target_.get();
    if (!breath || !target) return;
    breathTween = engine::DOFade(target, minAlpha, std::max(breatheDuration, 0.01f))
                      .SetEase(engine::Ease::InOutSine)
                      .SetLoops(-1, engine::LoopType::Yoyo)
                      .SetLink(gameObject());
}

// Leaves the click listener in place, so a later tap plays the label again.
void TapToNextButton::Stop() {
    fadeTween.Kill();
    breathTween.Kill();
    if (engine::Text* target = target_.get()) target->SetColor(originalColor);
}

void TapToNextButton::OnDisable() {
    if (fadeTween.IsActive()) fadeTween.Kill();
    if (breathTween.IsActive()) breathTween.Kill();
    if (engine::Text* target = target_.get()) target->SetColor(originalColor);
    // Removes only what OnEnable added; a button assigned after enabling never got the listener.
    if (listening_)
        if (engine::Button* b = button.get())
            b->onClick().RemoveListener(engine::Bind<&TapToNextButton::Play>(this));
    listening_ = false;
}

}  // namespace game
