/*
 * Counts the coins flown by CoinPool and plays the feedback for their arrival at the collector.
 * While enabled it listens to CoinPool::CoinArrived, and the task it answers keeps a coin out of
 * the pool until the effects are over. LateUpdate holds the coins' world target behind the
 * collector drawn on the screen. The timing functions spread the change of elements into coins
 * over time and set its speed, without touching any state. Each enable starts the total from zero.
 */
#include "game/Level/Panels/FinalCoinCollectManager.h"

#include "game/Audio/Audio.h"
#include "game/UI/Flights/ValueChangedPopup.h"

#include "engine/async/Async.h"
#include "engine/async/Cancellation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/log/Debug.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/particles/UIParticle.h"
#include "engine/render/Camera.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextEffect.h"
#include "engine/ui/UIEffect.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace game {

namespace {

// How far in front of the level camera the coins' target stands.
constexpr float kTargetDepth = 9.0f;

}  // namespace

std::string FinalCoinCollectManager::CoinText(int amount) {
    return std::to_string(amount) + CoinSpriteTag;
}

void FinalCoinCollectManager::Awake() {
    MonoSingleton::Awake();
    // These searches fill in just what the scene left unassigned. The particle system is looked
    // for under the UI particle, so the UI particle has to be settled first.
    if (!hitAnimationTarget) hitAnimationTarget = transform();
    if (!collectUIParticle) collectUIParticle = GetComponentInChildren<engine::UIParticle>(true);
    if (!collectParticleSystem && collectUIParticle)
        collectParticleSystem = collectUIParticle->GetComponentInChildren<engine::ParticleSystem>(true);
    if (!highlightEffect) highlightEffect = GetComponentInChildren<engine::UIEffect>(true);
}

void FinalCoinCollectManager::OnEnable() {
    // The event is static and outlives this object, so OnDisable removes the same binding. Without
    // that, a second enable would count every coin twice.
    CoinPool::CoinArrived.Subscribe(engine::Bind<&FinalCoinCollectManager::OnCoinArrived>(this));
    // The collector stays hidden until ShowCollector, and the count until the first arrival or
    // SetCoinCount.
    if (engine::Transform* c = collector.get()) c->gameObject()->SetActive(false);
    if (engine::Text* text = coinCountText.get()) text->gameObject()->SetActive(false);
    currentCoinCount = 0;
}

void FinalCoinCollectManager::OnDisable() {
    CoinPool::CoinArrived.Unsubscribe(engine::Bind<&FinalCoinCollectManager::OnCoinArrived>(this));
    // Both sequences are killed before the scale and position are restored, so no tween writes
    // over the rest values.
    hitSequence.Kill();
    highlightSequence.Kill();
    if (engine::Transform* hit = hitAnimationTarget.get()) {
        hit->SetLocalScale(glm::vec3(1));
        hit->SetLocalPosition(glm::vec3(0));
    }
}

void FinalCoinCollectManager::LateUpdate() {
    KeepTargetOnCollector();
}

// The collector is drawn on the screen; the coins fly in the world: the target stands on the level
// camera's ray through the collector, at a fixed depth.
void FinalCoinCollectManager::KeepTargetOnCollector() {
    engine::Transform* target = collectorTarget.get();
    engine::Transform* c = collector.get();
    const engine::Camera* camera = engine::Camera::main();
    // While the collector is hidden the target keeps its last position, so coins still in flight
    // have somewhere to go.
    if (!target || !c || !camera || !c->gameObject()->activeInHierarchy()) return;
    engine::Canvas* canvas = c->gameObject()->GetComponentInParent<engine::Canvas>();
    // An overlay canvas is drawn straight in screen space and needs no camera for the projection,
    // hence null; the other modes use the canvas's own camera.
    const engine::Camera* canvasCamera =
        canvas && canvas->renderMode() != engine::RenderMode::ScreenSpaceOverlay ? canvas->worldCamera()
                                                                                 : nullptr;
    const glm::vec2 screen = engine::RectTransformUtility::WorldToScreenPoint(canvasCamera, c->position());
    target->SetPosition(camera->ScreenToWorldPoint({screen.x, screen.y, kTargetDepth}));
}

// ---- the timeline ----------------------------------------------------------------------------------------

float FinalCoinCollectManager::GetElementToCoinMaxDuration(int elementCount) const {
    // The first tier that can hold the count wins, so the tiers must be sorted by rising
    // maxElementCount. The tier's seconds are multiplied by the count: with tiers of 5 at 0.2 and
    // 10 at 0.15, 7 elements take the second one and get 7 * 0.15 = 1.05 s. The fallback for
    // larger counts is a whole duration and is not multiplied.
    if (elementCount <= 0) return 0;
    for (const ElementToCoinTimingTier& tier : elementToCoinTimingTiers)
        if (tier.maxElementCount >= elementCount)
            return std::max(0.0f, static_cast<float>(elementCount) * tier.maxDurationSeconds);
    return std::max(0.0f, elementToCoinFallbackDuration);
}

float FinalCoinCollectManager::GetElementToCoinTriggerTime(int elementIndex, int totalElementCount) const {
    if (elementIndex <= 0 || totalElementCount < 2) return 0;
    // Dividing by the count less one puts the last element at t = 1. For 5 elements, index 2 gives
    // 2 / 4 = 0.5, which with a linear ease and a duration of 2 s means 1 s after the start. An
    // index past the end is held at 1.
    const float t =
        std::min(1.0f, static_cast<float>(elementIndex) / static_cast<float>(totalElementCount - 1));
    return GetElementToCoinMaxDuration(totalElementCount) *
           engine::EaseCurve::Evaluate(elementToCoinIntervalEase, t);
}

float FinalCoinCollectManager::GetElementToCoinIntervalDelay(int elementIndex, int totalElementCount) const {
    // The first element has no predecessor to wait for. The others wait for the difference of two
    // neighbouring trigger times: a linear ease over 2 s with 5 elements gives 0.5 s each. An ease
    // that runs backwards for a stretch would give a negative wait, which becomes 0.
    if (elementIndex <= 0 || totalElementCount < 2) return 0;
    return std::max(0.0f, GetElementToCoinTriggerTime(elementIndex, totalElementCount) -
                              GetElementToCoinTriggerTime(elementIndex - 1, totalElementCount));
}

float FinalCoinCollectManager::GetElementToCoinAnimationSpeed(int elementIndex, int totalElementCount) const {
    // A lone element uses the start of the curve, which also avoids dividing by zero; indexes
    // outside the list are held at the curve's ends.
    const float x =
        totalElementCount < 2
            ? 0.0f
            : std::clamp(static_cast<float>(elementIndex) / static_cast<float>(totalElementCount - 1), 0.0f,
                         1.0f);
    const float curve = elementToCoinAnimationSpeedCurve && elementToCoinAnimationSpeedCurve->length() > 0
                            ? elementToCoinAnimationSpeedCurve->Evaluate(x)
                            : 1.0f;
    // Without a curve the coefficient alone sets the speed. The floor of 0.01 keeps it positive
    // even when the curve or the coefficient is zero or negative.
    return std::max(0.01f, curve * elementToCoinAnimationSpeedCoefficient);
}

// ---- showing and hiding ----------------------------------------------------------------------------------

void FinalCoinCollectManager::ShowCollector() {
    if (!gameObject()->activeInHierarchy()) return;
    engine::Debug::Log("[FinalCoinCollector] ShowCollector called.");
    engine::Transform* c = collector.get();
    if (!c) return;
    // The burst is switched off while the collector jumps to its starting point;
    // ShowParticlesNextFrame switches it on again.
    if (engine::UIParticle* burst = c->GetComponentInChildren<engine::UIParticle>(true))
        burst->gameObject()->SetActive(false);
    // The rest position is read once, before the first entry moves the collector. A later call may
    // find it in mid-entry or drifting: with a rest of y 0, a call that read y 800 as the rest
    // would start the next entry at 1600.
    if (!restKnown_) {
        collectorRest_ = c->localPosition();
        restKnown_ = true;
    }
    const glm::vec3 rest = collectorRest_;
    // An entry or drift still running would fight over the position set below.
    engine::Tweens::Kill(c);
    c->SetLocalPosition(rest + glm::vec3(0, 800, -3000));
    // Set at every showing because HideCollector leaves the scale at 0.
    c->SetLocalScale(glm::vec3(1.5f));
    c->gameObject()->SetActive(true);
    if (engine::Text* text = coinCountText.get()) text->gameObject()->SetActive(false);
    engine::Ref<engine::Transform> held(c);
    // The drift starts when the entry completes, so the two never move the collector together. Its
    // path ends at the rest position, which makes the endless restart seamless. The collector is
    // held by Ref because it may be gone by then.
    entry_ =
        engine::DOLocalMove(c, rest, 1.5f).SetEase(engine::Ease::OutQuart).OnComplete([this, held, rest] {
            engine::Transform* live = held.get();
            if (!live) return;
            drift_ = engine::DOLocalPath(live,
                                         {rest + glm::vec3(15, 10, 0), rest + glm::vec3(-15, -10, 0),
                                          rest + glm::vec3(10, 5, 0), rest + glm::vec3(-10, -5, 0), rest},
                                         4.5f, engine::PathType::CatmullRom)
                         .SetEase(engine::Ease::OutQuint)
                         .SetLoops(-1, engine::LoopType::Restart);
        });
    ShowParticlesNextFrame().BindTo(this).Forget();
}

engine::Task<void> FinalCoinCollectManager::ShowParticlesNextFrame() {
    // One frame passes so that the burst wakes with the collector already at its starting point.
    co_await engine::NextFrame();
    if (engine::Transform* c = collector.get())
        if (engine::UIParticle* burst = c->GetComponentInChildren<engine::UIParticle>(true))
            burst->gameObject()->SetActive(true);
}

engine::Task<void> FinalCoinCollectManager::HideCollector() {
    engine::Transform* c = collector.get();
    if (!c) co_return;
    // The drift loops without end, so it has to be killed here rather than waited for.
    engine::Tweens::Kill(c);
    engine::DOScale(c, glm::vec3(0), 0.5f).SetEase(engine::Ease::InSine);
    engine::Ref<engine::Transform> held(c);
    // The wait matches the 0.5 s shrink, so the collector is deactivated once it has reached zero;
    // destroying this component cancels the wait.
    co_await engine::Delay(0.5, engine::Clock::Game, engine::GetCancellationTokenOnDestroy(this));
    if (engine::Transform* live = held.get()) live->gameObject()->SetActive(false);
}

// ---- arrivals --------------------------------------------------------------------------------------------

engine::Task<void> FinalCoinCollectManager::OnCoinArrived(const CoinArriveInfo& info) {
    // The effect takes its own copies of the coin and the position, and info is not read after the
    // wait below begins.
    engine::Task<void> collect = PlayCoinCollectEffect(info.CoinGameObject, info.WorldPosition);
    engine::Task<void> hit = PlayHitAnimation();
    engine::Task<void> flash = PlayHighlightAnimation();
    // Adds the share, since the shares of one play add up to its amount: 10 over three coins
    // counts as 3, 3 and 4. The total grows right away, without waiting for the effects.
    UpdateCoinCount(info.Share);
    // The coin is held until the longest effect ends. With all three running that is the highlight
    // at 0.48 s, against 0.2 s for the coin's own effect and 0.22 s for the hit.
    engine::Task<void> all = engine::WhenAll(std::move(collect), std::move(hit), std::move(flash));
    co_await all;
}

engine::Task<void> FinalCoinCollectManager::PlayCoinCollectEffect(engine::Ref<engine::GameObject> coin,
                                                                  glm::vec3 worldPosition) {
    engine::GameObject* live = coin.get();
    if (!live) co_return;
    engine::Transform* t = live->transform();
    engine::DOScale(t, glm::vec3(0), 0.15f).SetEase(engine::Ease::InBack);
    engine::Tween move = engine::DOMoveX(t, t->position().x + 0.02f, 0.2f).SetEase(engine::Ease::InBack);
    // The move lasts 0.2 s and the shrink 0.15 s, so waiting for the move means the coin has
    // vanished before the particles burst.
    co_await move;
    PlayCollectParticle(worldPosition);
}

engine::Task<void> FinalCoinCollectManager::PlayHitAnimation() {
    engine::Transform* target = hitAnimationTarget.get();
    if (!target) co_return;
    // A coin that lands during the previous hit restarts it. Punch and shake work relative to the
    // current pose, so the old sequence has to go and the scale be reset first.
    hitSequence.Kill();
    target->SetLocalScale(glm::vec3(1));
    engine::Ref<engine::Transform> held(target);
    // The target is put back at the local origin and not at a remembered place, so
    // hitAnimationTarget has to rest at local position zero.
    auto reset = [held] {
        if (engine::Transform* live = held.get()) {
            live->SetLocalScale(glm::vec3(1));
            live->SetLocalPosition(glm::vec3(0));
        }
    };
    auto sequence = engine::Tweens::Sequence().SetTarget(target);
    sequence.Append(engine::DOPunchScale(target, {0.12f, 0.12f, 0}, 0.22f, 8, 0.8f))
        .Join(engine::DOShakePosition(target, 0.18f, {8, 6, 0}, 12, 45, false, true));
    // Run on a kill as well, so a sequence cut short does not leave the target shaken out of
    // place.
    sequence.OnKill(reset);
    hitSequence = sequence;
    if (Audio* audio = Audio::Existing()) audio->Play(audio->starCollecttedAudio);
    engine::Tween wait = sequence;
    co_await wait;
}

engine::Task<void> FinalCoinCollectManager::PlayHighlightAnimation() {
    engine::UIEffect* effect = highlightEffect.get();
    if (!effect) co_return;
    // The earlier flash is stopped before the values are zeroed, or its next step would write over
    // them.
    highlightSequence.Kill();
    effect->enabled() ? void() : effect->SetEnabled(true);
    effect->SetColorIntensity(0);
    effect->SetShadowFade(0);
    // One value from 0 to 1 drives both properties: 0.5 gives an intensity of 0.175 and a shadow
    // fade of 0.06, with peaks of 0.35 and 0.12.
    auto set = [effect](float v) {
        effect->SetColorIntensity(0.35f * v);
        effect->SetShadowFade(0.12f * v);
    };
    // The flash rises for 0.12 s, holds for 0.08 s and falls for 0.28 s, 0.48 s together.
    auto sequence = engine::Tweens::Sequence().SetTarget(effect);
    sequence.Append(engine::Tweens::Virtual(0, 1, 0.12f, set).SetEase(engine::Ease::OutSine));
    sequence.AppendInterval(0.08f);
    sequence.Append(engine::Tweens::Virtual(1, 0, 0.28f, set).SetEase(engine::Ease::InSine));
    highlightSequence = sequence;
    engine::Tween wait = sequence;
    co_await wait;
}

void FinalCoinCollectManager::PlayCollectParticle(glm::vec3 worldPosition) {
    engine::UIParticle* emitter = collectUIParticle.get();
    if (!emitter || !collectParticleSystem) return;
    // One emitter serves all arrivals, so it is moved to the latest one before it plays.
    emitter->transform()->SetPosition(ToEffectCanvas(worldPosition));
    emitter->gameObject()->SetActive(true);
    emitter->Play();
}

// Carries a world point to the effect canvas by way of the screen: the level camera projects it,
// the canvas rectangle turns the screen point into a local one, and that becomes a world position
// on the canvas plane. When a canvas rectangle or camera is lacking, or the conversion fails, the
// input comes back unchanged.
glm::vec3 FinalCoinCollectManager::ToEffectCanvas(glm::vec3 worldPosition) const {
    engine::Canvas* canvas = EffectCanvas();
    auto* rect = canvas ? canvas->GetComponent<engine::RectTransform>() : nullptr;
    const engine::Camera* main = engine::Camera::main();
    const engine::Camera* camera = main ? main : effectCamera.get();
    if (!rect || !camera) return worldPosition;
    const glm::vec3 screen = camera->WorldToScreenPoint(worldPosition);
    // This camera belongs to the canvas and may differ from the one that projected the point. An
    // overlay canvas takes none; otherwise the assigned effect camera goes before the canvas's
    // own.
    const engine::Camera* uiCamera = canvas->renderMode() == engine::RenderMode::ScreenSpaceOverlay ? nullptr
                                     : effectCamera ? effectCamera.get()
                                                    : canvas->worldCamera();
    glm::vec2 local;
    if (!engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(rect, {screen.x, screen.y},
                                                                          uiCamera, local))
        return worldPosition;
    return rect->TransformPoint(glm::vec3(local, 0));
}

ValueChangedPopup* FinalCoinCollectManager::ShowFloatingText(glm::vec3 worldPosition, int amount) {
    ValueChangedPopup* prefab = floatingTextPrefab.get();
    if (!prefab) {
        engine::Debug::LogWarning("[FinalCoinCollector] Floating text prefab is not assigned.");
        return nullptr;
    }
    engine::Transform* root = floatingTextRoot.get();
    if (!root) {
        engine::Canvas* canvas = EffectCanvas();
        auto* canvasRect = canvas ? canvas->GetComponent<engine::RectTransform>() : nullptr;
        root = canvasRect ? static_cast<engine::Transform*>(canvasRect) : transform();
        // A RectTransform found here is remembered for later calls; a plain transform cannot be
        // stored in this field and is looked up again next time.
        if (auto* rect = dynamic_cast<engine::RectTransform*>(root)) floatingTextRoot = rect;
    }
    ValueChangedPopup* popup = engine::Instantiate(prefab, root);
    if (!popup) return nullptr;
    engine::Transform* t = popup->transform();
    const glm::vec3 at = ToEffectCanvas(worldPosition);
    t->SetPosition(at);
    t->SetLocalScale(glm::vec3(1));
    t->SetLocalRotation(glm::quat(1, 0, 0, 0));
    // This popup was instantiated and not taken from a pool, so its link to one is cleared.
    popup->popupPool.reset();
    popup->floatDistance = 120;
    popup->duration = 0.85f;
    popup->delayBeforeStart = 0;
    popup->fadeOutStartTime = 0;
    popup->simpleAnimation = true;
    popup->gameObject()->SetActive(true);
    engine::Debug::Log(
        fmt::format("[FinalCoinCollector] Showing floating text at ({:.2f}, {:.2f}, {:.2f}) with "
                    "amount {}",
                    at.x, at.y, at.z, amount));
    // Amounts below 1 are shown as 1, while the log line above prints the amount as it was given.
    popup->Show(std::max(1, amount), 0, 0, false, true, 10, 30, -5, 15);
    return popup;
}

// ---- the developer test ----------------------------------------------------------------------------------

void FinalCoinCollectManager::PlayCoinPoolTest() {
    engine::Transform* target = collectorTarget.get();
    if (!collector || !target) {
        engine::Debug::LogWarning("[FinalCoinCollector] Target is required to play CoinPool.");
        return;
    }
    // The getter is called throughout the flight and may outlast the target; it then answers the
    // last position known at the start, so the coins still arrive.
    engine::Ref<engine::Transform> held(target);
    const glm::vec3 last = target->position();
    // Copied so that the completion callback does not depend on this object still existing.
    const bool log = logComplete;
    CoinPool::PlayAt(
        glm::vec3(0),
        [held, last]() {
            engine::Transform* live = held.get();
            return live ? live->position() : last;
        },
        coinCount,
        [log] {
            if (log) engine::Debug::Log("[FinalCoinCollector] CoinPool play completed.");
        },
        1.0f);
}

void FinalCoinCollectManager::PlayCoinPoolTestFromClick() {
    const std::int64_t frame = engine::Time::frameCount();
    // A click that reaches this method twice within one frame plays once.
    if (lastClickPlayFrame == frame) return;
    lastClickPlayFrame = frame;
    PlayCoinPoolTest();
}

// The assigned canvas goes first, then the one that holds the particle emitter, then this object's
// own. The answer can be null, which callers check.
engine::Canvas* FinalCoinCollectManager::EffectCanvas() const {
    if (engine::Canvas* canvas = effectCanvas.get()) return canvas;
    if (engine::UIParticle* emitter = collectUIParticle.get())
        if (auto* canvas = emitter->GetComponentInParent<engine::Canvas>()) return canvas;
    return GetComponentInParent<engine::Canvas>();
}

// ---- the total -------------------------------------------------------------------------------------------

void FinalCoinCollectManager::UpdateCoinCount(int amount) {
    // The total changes at once, but the text is written when the punch completes. Killing the
    // running punch drops its pending write, so shares of 3 and 4 landing within 0.12 s take the
    // text from 0 straight to 7.
    currentCoinCount += amount;
    engine::Text* text = coinCountText.get();
    if (!text) return;
    text->gameObject()->SetActive(true);
    countPunch_.Kill();
    text->transform()->SetLocalScale(glm::vec3(1));
    engine::Ref<engine::Text> held(text);
    countPunch_ = engine::DOPunchScale(text->transform(), {0.012f, 0.012f, 0}, 0.12f, 8, 0.8f)
                      .OnKill([held] {
                          // A punch that is cut short would leave the text slightly off its normal
                          // size.
                          if (engine::Text* live = held.get()) live->transform()->SetLocalScale(glm::vec3(1));
                      })
                      .OnComplete([this, held] {
                          engine::Text* live = held.get();
                          if (!live) return;
                          live->SetText(CoinText(currentCoinCount));
                          if (auto* effect = live->GetComponent<engine::TextEffect>()) effect->Refresh();
                      });
}

// Replaces the total instead of adding to it; coins that arrive later count on from this value.
void FinalCoinCollectManager::SetCoinCount(int finalAmount) {
    currentCoinCount = finalAmount;
    engine::Text* text = coinCountText.get();
    if (!text) return;
    // Both are stopped before the new text starts: an older roll would compete for the text, and a
    // punch that completed now would write the number over the scrambled digits.
    engine::Tweens::Kill(text);
    countPunch_.Kill();
    text->gameObject()->SetActive(true);
    text->SetRichText(true);
    engine::DOText(text, CoinText(finalAmount), 0.1f, true, engine::ScrambleMode::Numerals);
    if (auto* effect = text->GetComponent<engine::TextEffect>()) effect->Refresh();
}

}  // namespace game
