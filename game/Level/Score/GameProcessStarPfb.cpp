/*
 * Plays the opening of one star as a single tween sequence and keeps the rest pose it returns to.
 * Awake and Init record that pose; ResetToInitialState and the end of the sequence write it back.
 * The sequence runs in the order shake, lights growing, sprite swap, lights fading, and it is held
 * in sequence_ so that a new opening or the component's destruction can kill it.
 */
#include "game/Level/Score/GameProcessStarPfb.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"

#include <vector>

namespace game {

void GameProcessStarPfb::Awake() {
    // The pose is read first because ResetToInitialState writes the stored one back to the
    // transform.
    initialPosition = transform()->localPosition();
    initialScale = transform()->localScale();
    ResetToInitialState();
}

void GameProcessStarPfb::OnDestroy() {
    sequence_.Kill();
}

void GameProcessStarPfb::ResetToInitialState() {
    if (engine::Image* shown = image.get(); shown && closeImageSp) shown->SetSprite(closeImageSp);
    for (engine::Image* light : {lightImageback.get(), lightImageFront.get()}) {
        if (!light) continue;
        light->transform()->SetLocalScale(glm::vec3(0));
        engine::Color c = light->color();
        // A finished fade leaves the alpha at zero, and an opening animates just scale and
        // fade-out, so full alpha must be restored here. At scale zero the light stays unseen
        // anyway.
        c.a = 1;
        light->SetColor(c);
    }
    transform()->SetLocalPosition(initialPosition);
    transform()->SetLocalScale(initialScale);
}

void GameProcessStarPfb::Init() {
    initialPosition = transform()->localPosition();
    initialScale = glm::vec3(1);
}

void GameProcessStarPfb::LightImageScaleUp(std::function<void(float)> onComplete) {
    engine::Image* shown = image.get();
    // The sprite on show is the open flag. A call before the swap restarts the sequence; a call
    // during the fade already counts as open and reports 0 at once.
    if (shown && openImageSp && shown->sprite() == openImageSp.get()) {
        if (onComplete) onComplete(0);
        return;
    }
    sequence_.Kill();
    engine::Transform* t = transform();
    std::vector<engine::Image*> lights;
    for (engine::Image* light : {lightImageback.get(), lightImageFront.get()})
        if (light) lights.push_back(light);
    sequence_ = engine::Tweens::Sequence().SetTarget(t);
    sequence_.Append(engine::DOShakePosition(t, 0.5f, 15.0f, 10, 90.0f, false, true));
    // Both lights together: the first appended, the second joined to it.
    for (size_t k = 0; k < lights.size(); ++k) {
        engine::Tween grow =
            engine::DOScale(lights[k]->transform(), lightImageTargetScale, lightImageScaleDuration);
        if (k == 0)
            sequence_.Append(grow);
        else
            sequence_.Join(grow);
    }
    // With no lights, plain intervals keep the swap and the completion at the same moments.
    if (lights.empty()) sequence_.AppendInterval(lightImageScaleDuration);
    // The callbacks hold a Ref and test it, since the component may be gone by the time they run;
    // in that case onComplete isn't called either.
    engine::Ref<GameProcessStarPfb> self = this;
    sequence_.AppendCallback([self] {
        GameProcessStarPfb* star = self.get();
        if (!star) return;
        if (engine::Image* i = star->image.get(); i && star->openImageSp) i->SetSprite(star->openImageSp);
    });
    for (size_t k = 0; k < lights.size(); ++k) {
        engine::Tween fade = engine::DOFade(lights[k], 0.0f, lightImageFadeOutDuration);
        if (k == 0)
            sequence_.Append(fade);
        else
            sequence_.Join(fade);
    }
    if (lights.empty()) sequence_.AppendInterval(lightImageFadeOutDuration);
    // The shake is not counted: with the default durations 1.5 is reported, after a sequence of
    // 0.5 + 1 + 0.5 = 2 s.
    const float reported = lightImageScaleDuration + lightImageFadeOutDuration;
    sequence_.OnComplete([self, onComplete, reported] {
        GameProcessStarPfb* star = self.get();
        if (!star) return;
        for (engine::Image* light : {star->lightImageback.get(), star->lightImageFront.get()}) {
            if (!light) continue;
            light->transform()->SetLocalScale(glm::vec3(0));
            engine::Color c = light->color();
            c.a = 1;
            light->SetColor(c);
        }
        star->transform()->SetLocalPosition(star->initialPosition);
        star->transform()->SetLocalScale(star->initialScale);
        if (onComplete) onComplete(reported);
    });
}

}  // namespace game
