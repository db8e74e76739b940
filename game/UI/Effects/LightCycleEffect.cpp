/*
 * Each round schedules its fades up front as delayed calls, then one more call that starts the
 * next round.
 */
#include "game/UI/Effects/LightCycleEffect.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Image.h"

namespace game {

void LightCycleEffect::OnEnable() {
    Round();
}

void LightCycleEffect::OnDisable() {
    repeat_.Kill();
}

void LightCycleEffect::Round() {
    float at = 0;
    for (int i = 0; i < transform()->childCount(); ++i) {
        auto* image = transform()->GetChild(i)->gameObject()->GetComponent<engine::Image>();
        if (!image) continue;
        // The image may be gone when a delayed call fires, hence the Ref and the link.
        engine::Ref<engine::Image> light(image);
        engine::Tweens::DelayedCall(at, [light] {
            if (engine::Image* img = light.get()) engine::DOFade(img, 1.0f, 1.0f);
        }).SetLink(image);
        engine::Tweens::DelayedCall(at + 1, [light] {
            if (engine::Image* img = light.get()) engine::DOFade(img, 0.0f, 1.0f);
        }).SetLink(image);
        // One second in and one out: the second light starts at 2 s and is dark again at 4 s.
        at += 2;
    }
    repeat_ = engine::Tweens::DelayedCall(kRoundSeconds, [self = engine::Ref<LightCycleEffect>(this)] {
        if (self) self->Round();
    });
    repeat_.SetLink(this);
}

}  // namespace game
