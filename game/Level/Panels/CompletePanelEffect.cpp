/*
 * Plays the panel's entrance in timed stages. OnEnable shifts four parts away from their places,
 * hides the photo, light and title, and starts a coroutine that brings everything in. The place a
 * part returns to is kept in its Part, which outlives a single entrance. Each entrance has its own
 * cancellation source; CancelAnimation cancels it and kills the parts' tweens, both on disable and
 * before a new entrance begins.
 */
#include "game/Level/Panels/CompletePanelEffect.h"

#include "game/ChapterPackages/OutImage.h"
#include "game/UI/Layers/TopPanel.h"

#include "engine/async/Async.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/object/Exceptions.h"
#include "engine/particles/UIParticle.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/RectTransform.h"

namespace game {

namespace {

engine::RectTransform* RectOf(const engine::Ref<engine::GameObject>& go) {
    engine::GameObject* g = go.get();
    return g ? g->GetComponent<engine::RectTransform>() : nullptr;
}

void Show(const engine::Ref<engine::GameObject>& go, bool on) {
    if (engine::GameObject* g = go.get()) g->SetActive(on);
}

// A tween tied to the panel: killed with it, awaited under the token.
engine::Task<void> Await(engine::Tween tween, engine::CancellationToken token) {
    // A killed tween is no longer active, so this wait ends after a kill as well as after a normal
    // finish; cancelling the token ends it with an exception instead.
    auto done = engine::WaitUntil([tween] { return !tween.IsActive() || tween.IsComplete(); }, token);
    co_await done;
}

}  // namespace

void CompletePanelEffect::OnEnable() {
    // The former entrance has to stop before its source is replaced, or its tweens would go on
    // pulling the parts while the new one sets them up.
    CancelAnimation();
    animationCancellationTokenSource = std::make_shared<engine::CancellationTokenSource>();
    if (TopPanel* top = TopPanel::Existing()) top->Hide();
    auto takeOff = [](const engine::Ref<engine::GameObject>& go, Part& part, glm::vec2 offset) {
        engine::RectTransform* rect = RectOf(go);
        part.rect = rect;
        if (!rect) return;
        // The first entrance reads the places the scene gave; a later one starts from those again.
        if (!part.captured) part.original = rect->anchoredPosition();
        // With a scene place of y 100 and a distance of 500, every entrance starts at 600. Without
        // this flag, an entrance cut short at y 400 would make 400 the new home.
        part.captured = true;
        rect->SetAnchoredPosition(part.original + offset);
    };
    takeOff(UpperRibbion, upperRibbion_, {0, ribbionUpDistance});
    takeOff(Ribbion, ribbion_, {0, ribbionUpDistance});
    takeOff(leftDai, leftDai_, {-leftDaiLeftDistance, 0});
    takeOff(rightDai, rightDai_, {rightDaiRightDistance, 0});
    if (OutImage* photo = outImage.get()) photo->gameObject()->SetActive(false);
    Show(titleObj, false);
    Show(lightBgObj, false);
    for (auto* particle : {leftCaiDaiParticle.get(), rightCaiDaiParticle.get(), topCaiDaiParticle.get()})
        if (particle) particle->Stop();
    PlayAnimation().BindTo(this).Forget();
}

void CompletePanelEffect::OnDisable() {
    CancelAnimation();
}

void CompletePanelEffect::CancelAnimation() {
    if (animationCancellationTokenSource) animationCancellationTokenSource->Cancel();
    animationCancellationTokenSource.reset();
    // Cancelling the token ends the coroutine's waits but not tweens already running, so those on
    // the four parts are killed here. Before the first enable the rects are empty and are skipped.
    for (Part* part : {&upperRibbion_, &ribbion_, &leftDai_, &rightDai_})
        if (engine::RectTransform* rect = part->rect.get()) engine::Tweens::Kill(rect);
}

engine::Task<void> CompletePanelEffect::PlayAnimation() {
    if (!animationCancellationTokenSource) co_return;
    try {
        // The coroutine gets its own token, so it still sees the cancellation after
        // CancelAnimation has dropped the source.
        engine::Task<void> run = PlayAnimation(animationCancellationTokenSource->Token());
        co_await run;
    } catch (const engine::OperationCanceledException&) {
        // Hidden during the entrance: it ends quietly.
    }
}

engine::Task<void> CompletePanelEffect::PlayAnimation(engine::CancellationToken token) {
    // Counted before the first wait, so an entrance that is cancelled later still counts.
    ++entrances_;
    reachedStreamers_ = false;
    const float duration = animationDuration;
    if (engine::RectTransform* upper = upperRibbion_.rect.get()) {
        engine::Tween drop = engine::DOAnchorPos(upper, upperRibbion_.original, duration)
                                 .SetEase(engine::Ease::OutBack)
                                 .SetDelay(0.2f)
                                 .SetLink(gameObject());
        // The drop is awaited, so the later stages start after it: 0.2 s of delay plus the default
        // 0.3 s of movement, 0.5 s in all.
        auto wait = Await(drop, token);
        co_await wait;
    }
    if (OutImage* photo = outImage.get()) {
        engine::Ref<OutImage> photoRef(photo);
        photo->transform()->SetLocalScale(glm::vec3(0.0f));
        // With the defaults the photo shows at 0.5 + 1.2 = 1.7 s and the streamers start at 3.5 s.
        // Without a photo this whole block is skipped, its wait included, and the streamers start
        // at 2.3 s.
        co_await engine::Delay(1.2, engine::Clock::Game, token);
        photo = photoRef.get();
        // A photo destroyed during the wait ends the whole entrance, so the streamers, ribbon and
        // title do not follow.
        if (!photo) co_return;
        photo->gameObject()->SetActive(true);
        engine::DOScale(photo->transform(), 1.0f, 0.8f).SetEase(engine::Ease::OutBack).SetLink(gameObject());
        photo->InitImage();
        if (engine::GameObject* light = lightBgObj.get()) {
            light->transform()->SetLocalScale(glm::vec3(0.0f));
            light->SetActive(true);
            engine::DOScale(light->transform(), 1.0f, 0.5f)
                .SetEase(engine::Ease::OutBack)
                .SetLink(gameObject());
        }
    }
    co_await engine::Delay(1.8, engine::Clock::Game, token);
    reachedStreamers_ = true;
    auto slideIn = [&](Part& part, engine::UIParticle* confetti) {
        engine::RectTransform* rect = part.rect.get();
        if (!rect) return;
        // The completion callback runs after this coroutine has moved on or ended, so it keeps
        // Refs by value and checks them, rather than using the raw pointers or the Part.
        engine::Ref<engine::RectTransform> target(rect);
        engine::Ref<engine::UIParticle> burst(confetti);
        engine::DOAnchorPos(rect, part.original, duration)
            .SetEase(engine::Ease::OutBack)
            .SetLink(gameObject())
            .OnComplete([target, burst] {
                if (engine::RectTransform* r = target.get())
                    engine::DOPunchScale(r, {0.2f, 0.2f, 0}, 0.5f, 10, 1.0f).SetEase(engine::Ease::OutBounce);
                // The side confetti waits for its streamer to arrive, while the top confetti below
                // starts together with the slides.
                if (engine::UIParticle* p = burst.get()) p->Play();
            });
    };
    slideIn(leftDai_, leftCaiDaiParticle.get());
    slideIn(rightDai_, rightCaiDaiParticle.get());
    if (engine::RectTransform* ribbon = ribbion_.rect.get())
        engine::DOAnchorPos(ribbon, ribbion_.original, 0.5f)
            .SetEase(engine::Ease::OutElastic)
            .SetLink(gameObject());
    if (engine::UIParticle* top = topCaiDaiParticle.get()) top->Play();
    if (engine::GameObject* title = titleObj.get()) {
        title->transform()->SetLocalScale(glm::vec3(0.0f));
        title->SetActive(true);
        engine::DOScale(title->transform(), 1.0f, 0.5f)
            .SetEase(engine::Ease::OutBounce)
            .SetLink(gameObject());
    }
}

}  // namespace game
