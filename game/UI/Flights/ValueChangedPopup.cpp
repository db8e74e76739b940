/*
 * Plays one "+N" popup: Show writes the amount, shifts the position and has UpdateUI style the
 * tier, then starts a coroutine that scales the popup in, floats it up and fades it out. Each run
 * carries the playbackVersion it began with and stops after a wait if that is no longer current,
 * because a pooled popup may be showing something else by then. CompletePlayback ends a run by
 * returning the popup to its pool or destroying it.
 */
#include "game/UI/Flights/ValueChangedPopup.h"

#include "engine/async/Async.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Debug.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"

#include <fmt/format.h>
#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <random>

namespace game {
namespace {

float RandomRange(float min, float max) {
    static std::mt19937 rng{std::random_device{}()};
    // The distribution requires min <= max, so bounds given in reverse are swapped.
    if (max < min) std::swap(min, max);
    return std::uniform_real_distribution<float>(min, max)(rng);
}

// Outline colours are held as 8-bit channels.
engine::Color As8Bit(const engine::Color& c) {
    return c.ToColor32().ToColor();
}

// Appended outside the link tags, so the wave or pulse covers the amount but not the heart.
constexpr const char* kHeartSprite = "<sprite name=\"爱心\">";

}  // namespace

void ValueChangedPopup::Awake() {
    if (!canvasGroup) {
        canvasGroup = gameObject()->GetComponent<engine::CanvasGroup>();
        if (!canvasGroup) canvasGroup = gameObject()->AddComponent<engine::CanvasGroup>();
    }
}

void ValueChangedPopup::Show(int value, float delay, int level, bool shakePositionRandom,
                             bool pingpongPosition, float pingpongAmplitude, float shakeRange,
                             float rotationMin, float rotationMax) {
    if (!_label) _label = gameObject()->GetComponentInChildren<engine::Text>(true);
    if (_label) _label->SetText(fmt::format("+{}", value));
    if (!_textEffect) _textEffect = gameObject()->GetComponentInChildren<engine::TextEffect>(true);
    if (canvasGroup) canvasGroup->SetAlpha(1);
    displayLevel = level;

    engine::Transform* t = transform();
    if (pingpongPosition) {
        // Steps sideways from the last offset and wraps when past shakeRange. With amplitude 20,
        // range 50 and a last offset of 0, showings get 20, 40, then -20 (60 is too far), 0, 20.
        // The offset is added to the current position, so a reused popup needs its position set
        // before Show.
        float offset = pingpongAmplitude + lastPositionXOffset;
        if (std::abs(offset) > shakeRange) offset = -pingpongAmplitude;
        lastPositionXOffset = offset;
        engine::Debug::Log(fmt::format("[ValueChangedPopup] Pingpong position X: {:g}", offset), this);
        glm::vec3 p = t->localPosition();
        p.x += offset;
        t->SetLocalPosition(p);
    }
    if (shakePositionRandom) {
        glm::vec3 p = t->localPosition();
        p.x += RandomRange(-shakeRange, shakeRange);
        p.y += RandomRange(-shakeRange, shakeRange);
        t->SetLocalPosition(p);
        const float angle = RandomRange(rotationMin, rotationMax);
        t->SetLocalRotation(glm::angleAxis(glm::radians(angle), glm::vec3(0, 0, 1)));
    }
    // Must follow SetText above: UpdateUI reads the plain "+N" back from the label and wraps it,
    // so a second call without new text would add another heart.
    UpdateUI();
    // The version is passed on, not raised, so PrepareForPoolUse has to run before Show. The
    // simple animation ignores delay and waits delayBeforeStart instead.
    Run(simpleAnimation ? AnimateSimple(playbackVersion) : Animate(delay, playbackVersion));
}

void ValueChangedPopup::Run(engine::Task<void> task) {
    task.BindTo(this);
    // A weak pointer, because a callback stored in the task's state that owned that state would
    // keep it alive for good.
    task.OnCompleted([weak = std::weak_ptr(task.state())] {
        engine::Task<void> done(weak.lock());
        if (done.IsFaulted() && !done.IsCanceled()) engine::Debug::LogException(done.Exception());
    });
}

void ValueChangedPopup::UpdateUI() {
    if (!_label || !glowImage || !uiPSEffect) return;
    const std::string text = _label->text();
    engine::Color outline;
    float outlineWidth = 0.25f;
    engine::Color glow(1, 1, 1, 0);
    bool burst = false, effect = false;
    std::string styled;
    switch (displayLevel) {
        case 0:
            outline = outlineColorT0;
            styled = text + kHeartSprite;
            break;
        case 1:
            outline = outlineColorT1;
            glow = engine::Color(1, 1, 1, 0.1f);
            styled = text + kHeartSprite;
            break;
        case 2:
            outline = outlineColorT2;
            outlineWidth = 0.4f;
            glow = engine::Color(1, 1, 1, 0.2f);
            effect = true;
            styled = "<link=vg1>" + text + "</link>" + kHeartSprite;
            break;
        // Any level other than 0, 1 or 2, negative ones included, gets the top tier.
        default:
            outline = outlineColorT3;
            outlineWidth = 0.7f;
            glow = engine::Color(1, 0.9f, 0.4f, 0.4f);
            burst = true;
            effect = true;
            styled = "<link=vg2>" + text + "</link>" + kHeartSprite;
            break;
    }
    _label->SetOutlineColor(As8Bit(outline));
    _label->SetOutlineWidth(outlineWidth);
    glowImage->SetColor(glow);
    uiPSEffect->gameObject()->SetActive(burst);
    if (_textEffect) _textEffect->SetEnabled(effect);
    _label->SetText(styled);
    if (burst && _textEffect) _textEffect->Refresh();
    switch (displayLevel) {
        case 0:
            _label->SetColor(colorT0);
            break;
        case 1:
            _label->SetColor(colorT1);
            break;
        case 2:
            _label->SetColor(colorT2);
            break;
        default:
            _label->SetColor(colorT3);
            break;
    }
}

engine::Task<void> ValueChangedPopup::AnimateSimple(int version) {
    engine::Transform* t = transform();
    t->SetLocalScale(glm::vec3(0));
    engine::DOScale(t, 1.0f, 0.15f).SetEase(engine::Ease::OutSine);
    co_await engine::Delay(delayBeforeStart);
    if (!IsPlaybackCurrent(version)) co_return;
    engine::DOLocalMoveY(t, t->localPosition().y + floatDistance, duration).SetEase(engine::Ease::OutCubic);
    co_await engine::Delay(fadeOutStartTime);
    if (!IsPlaybackCurrent(version)) co_return;
    const float fade = duration - fadeOutStartTime;
    engine::Debug::Log(fmt::format("[ValueChangedPopup] 开始淡出动画，持续时间：{:g} 秒", fade), this);
    engine::Ref<ValueChangedPopup> self(this);
    engine::DOFade(canvasGroup.get(), 0.0f, fade)
        .SetEase(engine::Ease::InQuad)
        .SetDelay(fadeOutStartTime)
        .OnComplete([self, version] {
            if (ValueChangedPopup* p = self.get()) p->CompletePlayback(version);
        });
}

engine::Task<void> ValueChangedPopup::Animate(float delay, int version) {
    if (delay > 0) {
        co_await engine::Delay(delay);
        if (!IsPlaybackCurrent(version)) co_return;
    }
    engine::Transform* t = transform();
    t->SetLocalScale(glm::vec3(0));
    if (uiPSEffect) uiPSEffect->Play();
    const float pop = (displayLevel == 0 || displayLevel == 1) ? 0.25f : (displayLevel == 2 ? 0.3f : 0.55f);
    engine::DOScale(t, 1.0f, pop).SetEase(engine::Ease::OutBounce);
    // The rise starts 0.1 s before the bounce ends: after 0.15 s for levels 0 and 1, 0.2 s for
    // level 2 and 0.45 s for the top tier.
    co_await engine::Delay(pop - 0.1f);
    if (!IsPlaybackCurrent(version)) co_return;
    engine::DOLocalMoveY(t, t->localPosition().y + floatDistance, duration).SetEase(engine::Ease::OutCubic);
    co_await engine::Delay(fadeOutStartTime);
    if (!IsPlaybackCurrent(version)) co_return;
    engine::Ref<ValueChangedPopup> self(this);
    auto complete = [self, version] {
        if (ValueChangedPopup* p = self.get()) p->CompletePlayback(version);
    };
    // duration has to exceed fadeOutStartTime by more than 0.3 for a fade of positive length: 1.2
    // and 0.4 give 0.5 s. A killed fade also completes the showing; a repeated call is stopped by
    // the version check in CompletePlayback.
    engine::DOFade(canvasGroup.get(), 0.0f, duration - fadeOutStartTime - 0.3f)
        .SetEase(engine::Ease::InQuad)
        .SetDelay(fadeOutStartTime)
        .OnComplete(complete)
        .OnKill(complete);
}

void ValueChangedPopup::PrepareForPoolUse() {
    returnedToPool = false;
    // Raised before the kills: killing an unfinished fade runs its OnKill callback, which with a
    // current version would release the popup just taken from the pool.
    ++playbackVersion;
    engine::Tweens::Kill(transform());
    if (canvasGroup) engine::Tweens::Kill(canvasGroup.get());
}

void ValueChangedPopup::PrepareForPoolRelease() {
    returnedToPool = true;
    // Stops a coroutine still waiting at its next check; tweens left running are killed at the
    // next PrepareForPoolUse.
    ++playbackVersion;
}

void ValueChangedPopup::CompletePlayback(int currentPlaybackVersion) {
    if (!IsPlaybackCurrent(currentPlaybackVersion)) return;
    returnedToPool = true;
    // The pool is held weakly, so a popup that never had one, or has outlived it, destroys its own
    // object.
    if (auto pool = popupPool.lock()) {
        // The pool's release step raises the version again, so this showing reads as stale after it.
        pool->Release(this);
    } else {
        engine::Object::Destroy(gameObject());
    }
}

}  // namespace game
