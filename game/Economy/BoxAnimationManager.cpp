/*
 * Plays a box's opening with a skeleton, a light picture and two particle emitters, on top of
 * SkeletonDoorManager. Init gives the light its picture and hides it by zero scale.
 * PlayOpenAnimation resets the box, starts the ready effect in the background and waits for the
 * opening clip. A skeleton event reaching HandleEvent schedules the ready emitter's stop and grows
 * the light. Scene parts are tested for null before use, so a missing one costs its own effect and
 * not the sequence.
 */
#include "game/Economy/BoxAnimationManager.h"

#include "engine/anim2d/SkeletonGraphic.h"
#include "engine/async/Async.h"
#include "engine/core/GameObject.h"
#include "engine/log/Debug.h"
#include "engine/particles/ParticleAttractor.h"
#include "engine/particles/UIParticle.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteLibrary.h"

namespace game {

void BoxAnimationManager::Awake() {
    SkeletonDoorManager::Awake();
    if (engine::SkeletonGraphic* graphic = skeletonAnimation.get()) graphic->Initialize(true);
}

// ---- door ------------------------------------------------------------------------------------------

engine::Task<void> BoxAnimationManager::Init() {
    engine::GameObject* light = raityLightImage.get();
    if (!light) co_return;
    // Hidden before the picture is looked up, so the light stays invisible even when the lookup
    // fails. For index 2 the path is "Image/Box/Light_2".
    light->transform()->SetLocalScale(glm::vec3(0));
    const std::string path = "Image/Box/Light_" + std::to_string(index);
    std::shared_ptr<engine::Sprite> sprite =
        engine::SpriteLibrary::Has(path) ? engine::SpriteLibrary::GetShared(path) : nullptr;
    if (!sprite) {
        engine::Debug::LogWarning("[OpenBox] No light picture " + path);
        co_return;
    }
    for (engine::Image* image : light->GetComponentsInChildren<engine::Image>(true)) image->SetSprite(sprite);
}

// Finishes without waiting for the clip or the 0.5 s shrink of the light, so a caller that awaits
// it goes on at once. The state becomes Close even without a skeleton.
engine::Task<void> BoxAnimationManager::PlayCloseAnimation() {
    if (engine::SkeletonGraphic* graphic = skeletonAnimation.get(); graphic && graphic->animationState())
        graphic->animationState()->SetAnimation(0, Anim_Close, false);
    state = DoorState::Close;
    if (engine::GameObject* light = raityLightImage.get()) engine::DOScale(light->transform(), 0.0f, 0.5f);
    co_return;
}

engine::Task<void> BoxAnimationManager::PlayOpenAnimation() {
    // Zeroed first, otherwise a light left at full scale would be seen shrinking during the
    // opening.
    if (engine::GameObject* light = raityLightImage.get()) light->transform()->SetLocalScale(glm::vec3(0));
    auto close = PlayCloseAnimation();
    co_await close;
    const engine::CancellationToken token = AnimToken();
    // Runs beside the opening clip instead of delaying it. The box and token are parameters, not
    // captures: the coroutine frame keeps parameters, while captures would die with the temporary
    // lambda.
    [](engine::Ref<BoxAnimationManager> self, engine::CancellationToken t) -> engine::Task<void> {
        try {
            if (BoxAnimationManager* box = self.get()) {
                auto ready = box->PlayReadyEffectAsync(t, 1.5f);
                co_await ready;
            }
        } catch (...) {
            engine::Debug::LogException(std::current_exception());
        }
    }(engine::Ref<BoxAnimationManager>(this), token)
                                                                                  .Forget();
    // Set before the clip plays, so Open means that opening has begun, not that it has ended.
    state = DoorState::Open;
    auto open = PlaySingleAnimWait(Anim_Open, false);
    co_await open;
}

engine::Task<void> BoxAnimationManager::PlayPendingAnimation() {
    state = DoorState::Pending;
    co_return;
}

// ---- effects ---------------------------------------------------------------------------------------

engine::Task<void> BoxAnimationManager::PlayReadyEffectAsync(engine::CancellationToken token,
                                                             float durationSec) {
    // The local copy lives in the coroutine frame, so the cancel branch after the wait reaches the
    // emitter without reading a member.
    engine::Ref<engine::UIParticle> emitter = readyParticle;
    if (engine::UIParticle* ps = emitter.get()) {
        ps->gameObject()->SetActive(true);
        ps->Play();
        engine::Transform* t = ps->transform();
        // A replay would otherwise add its turn to an unfinished one and start from a leftover
        // angle.
        engine::Tweens::Kill(t);
        t->SetLocalEulerAngles({0, 0, 0});
        engine::DOLocalRotate(t, {0, 0, -360}, 4.0f, engine::RotateMode::LocalAxisAdd)
            .SetEase(engine::Ease::InCubic);
    }
    if (engine::ParticleAttractor* attractor = readyAttractor.get()) {
        engine::Tweens::Kill(attractor);
        attractor->SetDestinationRadius(1);
        attractor->SetMaxSpeed(0.5f);
        engine::Ref<engine::ParticleAttractor> ref(attractor);
        // Speed climbs from the 0.5 set above to 10 in 3 s. InCubic keeps it slow at first: at 1.5
        // s it is 0.5 + 9.5 * 0.125, about 1.7.
        engine::Tweens::To(
            attractor, [ref] { return ref.get() ? ref->maxSpeed() : 0.0f; },
            [ref](const float& v) {
                if (ref.get()) ref->SetMaxSpeed(v);
            },
            10.0f, 3.0f)
            .SetEase(engine::Ease::InCubic);
    }
    // Cancelling stops the emitter and ends the task normally, so the awaiting caller sees no
    // exception. When the time runs out the emitter keeps playing until StopReadyEffect.
    try {
        co_await engine::Delay(durationSec, engine::Clock::Game, token);
    } catch (const engine::OperationCanceledException& e) {
        engine::Debug::LogWarning(std::string("[OpenBox] Ready effect play was cancelled: ") + e.what());
        if (engine::UIParticle* ps = emitter.get()) ps->Stop();
    }
}

void BoxAnimationManager::StopReadyEffect() {
    StopReadyLater().Forget();
}

engine::Task<void> BoxAnimationManager::StopReadyLater() {
    co_await engine::Delay(kReadyStopDelay, engine::Clock::Game);
    // Particles already on their way finish their flight.
    if (engine::UIParticle* ps = readyParticle.get()) ps->Stop();
}

engine::Task<void> BoxAnimationManager::PlayOpenEffectAsync(int rewardLevel,
                                                            engine::CancellationToken token) {
    engine::Ref<engine::UIParticle> emitter = openParticle;
    if (engine::UIParticle* ps = emitter.get()) {
        ps->gameObject()->SetActive(true);
        ps->Play();
    }
    const std::string level = std::to_string(rewardLevel);
    if (rewardLevel == 2)
        engine::Debug::Log("[OpenBox] Playing medium effect for reward level " + level);
    else if (rewardLevel == 3)
        engine::Debug::Log("[OpenBox] Playing grand effect for reward level " + level);
    else
        engine::Debug::Log("[OpenBox] Playing basic effect for reward level " + level);
    try {
        co_await engine::Delay(2.0, engine::Clock::Game, token);
    } catch (const engine::OperationCanceledException& e) {
        engine::Debug::LogWarning(std::string("[OpenBox] Effect play was cancelled: ") + e.what());
        if (engine::UIParticle* ps = emitter.get()) ps->Stop();
    }
}

void BoxAnimationManager::StopLightAnim() {
    // The turn begun in HandleEvent loops without end, so it has to be killed explicitly.
    if (engine::GameObject* light = raityLightImage.get()) engine::Tweens::Kill(light->transform());
}

engine::Task<void> BoxAnimationManager::PlaySingleAnimWait(std::string animName, bool loop) {
    engine::SkeletonGraphic* graphic = skeletonAnimation.get();
    if (!graphic || !graphic->animationState()) {
        engine::Debug::LogWarning("[OpenBox] " + gameObject()->name() + " has no skeleton; animation " +
                                  animName + " skipped");
        // Completes at once, so PlayOpenAnimation still finishes on a box without a skeleton.
        co_return;
    }
    auto play = PlayOnTrack(graphic, animName, loop);
    co_await play;
}

void BoxAnimationManager::HandleEvent(engine::TrackEntry&, const engine::AnimationEvent& e) {
    engine::Debug::Log("[OpenBox] Skeleton event: " + e.name());
    // Other events are just logged. The ready effect is stopped before the light is checked, so
    // that happens without a light too.
    if (e.name() != "liwutanchu") return;
    StopReadyEffect();
    engine::GameObject* light = raityLightImage.get();
    if (!light) return;
    engine::Ref<engine::Transform> t(light->transform());
    // Grows to full scale in 0.6 s, then turns steadily at 360 / 8 = 45 degrees a second. The
    // callbacks run later, hence the Ref and the second null test.
    engine::DOScale(t.get(), 1.0f, 0.6f).OnComplete([t] {
        if (!t.get()) return;
        engine::DOLocalRotate(t.get(), {0, 0, -360}, 8.0f, engine::RotateMode::LocalAxisAdd)
            .SetEase(engine::Ease::Linear)
            .SetLoops(-1, engine::LoopType::Incremental);
    });
}

}  // namespace game
