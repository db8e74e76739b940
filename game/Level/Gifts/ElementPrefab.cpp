/*
 * Drives a gift's object through a level: it picks the stage model, hands the body between tweens
 * and physics, and plays the flights, the pop and the coin payout. ActiveModelByLevel comes first,
 * because clicks, colliders, outline and in-game scale depend on the activeModel and level it
 * sets. The body is kinematic while a tween moves the gift and dynamic while it lies in the box,
 * and isMovingToDock keeps a late setup from switching physics back on. Delayed callbacks hold an
 * engine::Ref and check it, since the gift can be destroyed before they run.
 */
#include "game/Level/Gifts/ElementPrefab.h"

#include "game/Audio/Audio.h"
#include "game/Common/TaskTimeoutExtensions.h"
#include "game/Gifts/ElementController.h"
#include "game/Level/LuckyStar/AngelStarManager.h"
#include "game/Level/LuckyStar/AngelStarView.h"
#include "game/Level/Panels/CoinPool.h"
#include "game/Level/Panels/FinalCoinCollectManager.h"
#include "game/Level/Score/GameExpHelper.h"
#include "game/Level/Hud/GamePanel.h"
#include "game/Level/Dock/Inventory.h"
#include "game/Level/Gifts/Object.h"
#include "game/UI/Flights/PSEffectManager.h"

#include "engine/async/Async.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Transform.h"
#include "engine/log/Debug.h"
#include "engine/log/ProfilerMarker.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Image.h"

#include <fmt/format.h>

#include <algorithm>
#include <string>

namespace game {

namespace {

const char* const kUnit = "[Unit]";
const char* const kAura = "[Unit]/[AuraPS]";
const char* const kGlow = "[Unit]/[GlowPS]";
const char* const kRoot = "[ROOT]";
const char* const kImage = "Image";

// The sound is passed as a pointer to a member of Audio, so a caller names the binding and this
// function reads it from the live instance.
void PlaySound(AudioVibrationBinding Audio::*binding) {
    Audio* audio = Audio::Instance();
    audio->Play(audio->*binding, -1, 1, -1);
}

}  // namespace

// Members are listed by hand, so a new setting must be added here or copies start with its
// default. Left out are floating, which starts false again, the tween handles, and
// _imageComponent, which ImageComponent() looks up anew among the copy's own children.
ElementPrefab::ElementPrefab(const ElementPrefab& other)
    : ComponentBase(other),
      level0Image(other.level0Image),
      level1Image(other.level1Image),
      level2Image(other.level2Image),
      level3Image(other.level3Image),
      id(other.id),
      level(other.level),
      elementModelInPanel(other.elementModelInPanel),
      scaleInGame(other.scaleInGame),
      scaleInGameLevel0(other.scaleInGameLevel0),
      scaleInGameLevel1(other.scaleInGameLevel1),
      scaleInGameLevel2(other.scaleInGameLevel2),
      scaleInGameLevel3(other.scaleInGameLevel3),
      itemType(other.itemType),
      elementChainType(other.elementChainType),
      isMovingToDock(other.isMovingToDock),
      activeModel(other.activeModel),
      targetRotationInDock(other.targetRotationInDock),
      targetPosition(other.targetPosition),
      _imageModeEnabled(other._imageModeEnabled) {}

// ---- parts --------------------------------------------------------------------------------------------

engine::GameObject* ElementPrefab::Child(const char* path) const {
    engine::Transform* t = transform()->Find(path);
    return t ? t->gameObject() : nullptr;
}

// Looks for exactly one stage, so 2 gives "[ROOT]/2" or null. The fallback to lower stages belongs
// to GetModelForLevel.
engine::GameObject* ElementPrefab::StageModel(int stage) const {
    const std::string path = std::string(kRoot) + "/" + std::to_string(stage);
    return Child(path.c_str());
}

engine::GameObject* ElementPrefab::GetModelForLevel(int stage) const {
    if (stage < 0 || stage >= kStageCount) return nullptr;
    // A missing stage shows the one below it, so a template with only "0" serves every stage.
    for (int s = stage; s >= 0; --s)
        if (engine::GameObject* model = StageModel(s)) return model;
    return nullptr;
}

// A stage outside 0 to 3 takes the general scaleInGame. That matters because ActiveModelByLevel
// stores the stage in level without clamping it.
float ElementPrefab::ScaleInGameLevel(int stage) const {
    switch (stage) {
        case 0:
            return scaleInGameLevel0;
        case 1:
            return scaleInGameLevel1;
        case 2:
            return scaleInGameLevel2;
        case 3:
            return scaleInGameLevel3;
        default:
            return scaleInGame;
    }
}

engine::GameObject* ElementPrefab::ROOT() const {
    return Child(kRoot);
}

engine::Rigidbody* ElementPrefab::Body() const {
    return GetComponent<engine::Rigidbody>();
}

engine::Image* ElementPrefab::ImageComponent() {
    // The cached reference is used while its image lives. Once it is empty the child is searched
    // again, so a null result is not remembered.
    if (engine::Image* found = _imageComponent.get()) return found;
    engine::GameObject* child = Child(kImage);
    _imageComponent = child ? child->GetComponent<engine::Image>() : nullptr;
    return _imageComponent.get();
}

void ElementPrefab::Awake() {
    // Only the mesh renderer goes off, not the object: the aura and glow effects are children of
    // "[Unit]" and could not play under an inactive parent.
    if (engine::GameObject* unit = Child(kUnit))
        if (auto* renderer = unit->GetComponent<engine::MeshRenderer>()) renderer->SetEnabled(false);
    if (engine::GameObject* image = Child(kImage)) image->SetActive(false);
}

// Pairs with OnDisable, so the star view tracks a gift only while it is enabled. Deactivating the
// gift at the end of its pop therefore also takes it off that list.
void ElementPrefab::OnEnable() {
    if (AngelStarManager* star = AngelStarManager::Instance())
        if (AngelStarView* view = star->View.get()) view->TrackGift(this);
}

void ElementPrefab::OnDisable() {
    if (AngelStarManager* star = AngelStarManager::Instance())
        if (AngelStarView* view = star->View.get()) view->UntrackGift(this);
}

// ---- the stage model ----------------------------------------------------------------------------------

void ElementPrefab::ActiveModelByLevel(int levelStage, std::optional<ElementModelInPanel> elementDetail) {
    if (!elementDetail) elementDetail = ElementController::GetElementDetail(id, false);
    elementModelInPanel = elementDetail;
    // A negative stage means "take it from the record", and without a record it becomes 0. The
    // result goes into level before the range check, and ScaleInGameLevel later reads it from
    // there.
    if (levelStage < 0) levelStage = elementDetail ? elementDetail->LevelStage : 0;
    level = levelStage;
    // Everything is hidden before the chosen model is shown, because stages can share a model.
    // With only "0" and "1" present, stages 1, 2 and 3 all resolve to "1", so hiding the other
    // stages after showing it would hide it again.
    for (int s = 0; s < kStageCount; ++s)
        if (engine::GameObject* model = GetModelForLevel(s)) model->SetActive(false);
    // A stage of 4 or more skips this block and leaves the earlier activeModel in place, which is
    // then switched on again below.
    if (levelStage >= 0 && levelStage < kStageCount) {
        activeModel = GetModelForLevel(levelStage);
        if (_imageModeEnabled)
            if (engine::Image* image = ImageComponent()) image->SetSprite(GetLevelSprite(levelStage));
    }
    if (engine::GameObject* model = activeModel.get()) {
        model->SetActive(true);
        // The component on the model carries its own id, so it is set again with each change of
        // model.
        if (auto* picking = model->GetComponent<game::Object>()) picking->id = id;
    }
}

// Reaches only the model active now. A later change of stage does not carry the setting over, so
// call this after ActiveModelByLevel.
void ElementPrefab::SetCanClick(bool v) {
    engine::GameObject* model = activeModel.get();
    if (!model) return;
    if (auto* picking = model->GetComponent<game::Object>()) picking->canClick = v;
}

// ---- in the box ---------------------------------------------------------------------------------------

engine::Task<void> ElementPrefab::SetupInGameScene(float spawnScale, bool canClickDuringSetup,
                                                   std::optional<ElementModelInPanel> elementDetail) {
    // Must run before the scale is worked out, since it sets the level that ScaleInGameLevel
    // reads, and before SetCanClick, which needs the active model.
    ActiveModelByLevel(-1, std::move(elementDetail));
    SetCanClick(canClickDuringSetup);
    engine::Transform* t = transform();
    t->SetLocalScale(glm::vec3(0));
    // The handle is kept so that a flight to the dock can stop the growth. With a stage scale of
    // 1.2 and a spawnScale of 0.5 the gift grows to 0.6.
    _arrivalScale = engine::DOScale(t, glm::vec3(ScaleInGameLevel(level) * spawnScale), 0.4f)
                        .SetEase(engine::Ease::OutBack);
    if (engine::Rigidbody* body = Body()) {
        body->SetIsKinematic(true);
        body->SetUseGravity(false);
    }
    engine::Ref<ElementPrefab> self(this);
    // The wait outlasts the 0.4 s growth by 0.1 s, so the collider has its full size before
    // physics starts pushing it.
    co_await engine::Delay(0.5, engine::Clock::Game);
    // A gift that went meanwhile has nothing left to settle.
    if (!self) co_return;
    SetupInGameDone();
}

void ElementPrefab::SetupInGameDone() {
    // A gift tapped during the wait is already on its way to the dock, and a dynamic body would
    // pull it off that path.
    if (isMovingToDock || floating) return;
    ActiveRigidbody(true);
}

// Kinematic and gravity change together: true hands the gift to physics, false holds it where it
// is for a tween or a preview.
void ElementPrefab::ActiveRigidbody(bool v) {
    engine::Rigidbody* body = Body();
    if (!body) return;
    body->SetIsKinematic(!v);
    body->SetUseGravity(v);
    if (v) ConfigureGamePhysics(body);
}

void ElementPrefab::ConfigureGamePhysics(engine::Rigidbody* body) {
    if (!body) return;
    body->SetMaxDepenetrationVelocity(1);
    // The solver counts are only ever raised: a body with 6 iterations gets 8, one with 12 keeps
    // 12.
    body->SetSolverIterations(std::max(body->solverIterations(), 8));
    body->SetSolverVelocityIterations(std::max(body->solverVelocityIterations(), 2));
}

// Changes the layer of the gift's own object and does not walk down to the models below it.
void ElementPrefab::SetRootLayer(int layer) {
    gameObject()->SetLayer(layer);
}

void ElementPrefab::RestartEffect(const char* path) {
    engine::GameObject* go = Child(path);
    auto* effect = go ? go->GetComponent<engine::ParticleSystem>() : nullptr;
    if (!effect) return;
    // Clearing first removes particles left from an earlier run, so the effect starts from its
    // beginning even when it is still playing. The true arguments include child systems.
    effect->Stop(true, engine::ParticleSystemStopBehavior::StopEmittingAndClear);
    effect->Play(true);
}

// ---- flights ------------------------------------------------------------------------------------------

void ElementPrefab::AnimateMoveToDock() {
    const auto scope = PickupFlightMarker.Auto();
    // Set before anything else moves, because SetupInGameDone may come due during the flight and
    // checks this flag.
    isMovingToDock = true;
    // A gift tapped while it flies back into the box leaves that flight where it is: its end would
    // hand the gift to physics and drop it out of its dock slot.
    _returnFlight.Kill(false);
    _returnFlight = {};
    // The growth tween and the flight both write the local scale. Left running, the growth would
    // pull the gift back towards its box size.
    _arrivalScale.Kill(false);
    if (engine::Rigidbody* body = Body()) {
        body->SetIsKinematic(true);
        body->SetUseGravity(false);
    }
    // With its collider off the gift neither pushes others nor gets hit by ray casts.
    // AnimateMoveToPool switches it on again.
    if (engine::GameObject* model = activeModel.get())
        if (auto* collider = model->GetComponent<engine::Collider>()) collider->SetEnabled(false);
    engine::Transform* t = transform();
    // Starts the turn from zero, so the tween to targetRotationInDock runs the same way however
    // the gift lay in the box.
    t->SetEulerAngles(glm::vec3(0));
    SetRootLayer(engine::LayerMask::NameToLayer("Default"));

    Inventory* dock = Inventory::Existing();
    // Without a dock the multiplier for the tablet aspect ratio stands in. It scales scaleInDock,
    // so 1.5 would give 0.06 * 1.5 = 0.09.
    const float multiplier = dock ? dock->DockItemScaleMultiplier()
                                  : Inventory::ScreenDockItemScaleMultiplier(Inventory::kTabletAspectRatio);
    // Jump, scale and turn are joined and share one duration, so they end together. targetPosition
    // is in the parent's local space and must be set before this call.
    _dockFlight = engine::Tweens::Sequence().SetTarget(t);
    _dockFlight.Append(engine::DOLocalJump(t, targetPosition, 0.1f, 1, moveToDockDuration))
        .Join(engine::DOScale(t, glm::vec3(scaleInDock * multiplier), moveToDockDuration)
                  .SetEase(engine::Ease::InOutSine))
        .Join(
            engine::DORotate(t, targetRotationInDock, moveToDockDuration, engine::RotateMode::FastBeyond360));
    engine::Ref<ElementPrefab> self(this);
    // The aura starts at 0.6 s, 0.1 s before the landing, so it is already visible when the gift
    // reaches its slot.
    engine::Tweens::DelayedCall(moveToDockDuration - 0.1f, [self] {
        if (ElementPrefab* live = self.get()) live->RestartEffect(kAura);
    }).SetTarget(t);
    PlaySound(&Audio::moveobjectAudio);
}

// Only the start of the way back is done here. isMovingToDock stays true and the body kinematic
// until the sequence completes; a flight that is killed never reaches that step, which is what a
// new tap relies on.
engine::Sequence ElementPrefab::AnimateMoveToPool(float spawnScaleInGame) {
    if (engine::Rigidbody* body = Body()) body->SetIsKinematic(true);
    // The collider is back from the start of the flight, so the gift can be hit again before it
    // lands.
    if (engine::GameObject* model = activeModel.get())
        if (auto* collider = model->GetComponent<engine::Collider>()) collider->SetEnabled(true);
    engine::Transform* t = transform();
    t->SetEulerAngles(glm::vec3(0));
    SetRootLayer(engine::LayerMask::NameToLayer("Default"));

    // Two units above the item root as it stands upright, in whatever turn the flip left it: the point
    // (0, 2, 0) of a root turned upside down lies under the floor.
    glm::vec3 above(0, 2, 0);
    // The point is built in the space of the item root's parent, where the root's own turn plays
    // no part, and then brought into the root's local space for the jump. For a root at (0, 1, 0)
    // with scale 1 it is (0, 3, 0) there: local (0, 2, 0) when upright, (0, -2, 0) when turned
    // upside down. The root's y scale is multiplied in because the conversion divides it out
    // again.
    if (engine::Transform* items = t->parent())
        if (engine::Transform* box = items->parent())
            above = items->InverseTransformPoint(
                box->TransformPoint(items->localPosition() + glm::vec3(0, 2 * items->localScale().y, 0)));

    _returnFlight.Kill(false);
    _returnFlight = engine::Tweens::Sequence().SetTarget(t);
    _returnFlight
        .Append(engine::DOLocalJump(t, above, 0.1f, 1, moveToPoolDuration).SetEase(engine::Ease::InCirc))
        .Join(engine::DOScale(t, glm::vec3(ScaleInGameLevel(level) * spawnScaleInGame), moveToPoolDuration)
                  .SetEase(engine::Ease::InOutSine))
        .Join(
            engine::DORotate(t, targetRotationInDock, moveToPoolDuration, engine::RotateMode::FastBeyond360));
    engine::Ref<ElementPrefab> self(this);
    _returnFlight.OnComplete([self] {
        ElementPrefab* live = self.get();
        if (!live) return;
        // Back in the box: it lies there like any other gift again (the flip turns it, a tap picks it).
        live->isMovingToDock = false;
        // Physics starts only now, since a dynamic body would fall away from the path during the
        // jump. The layer moves from "Default" to "Dynamic" at the same moment.
        live->ActiveRigidbody(true);
        live->SetRootLayer(engine::LayerMask::NameToLayer("Dynamic"));
    });
    PlaySound(&Audio::moveobjectAudio);
    return _returnFlight;
}

// ---- highlights and the pop ---------------------------------------------------------------------------

void ElementPrefab::HighlightOutline(bool v, int width, std::optional<engine::Color> color, bool flash,
                                     bool fadeIn) {
    engine::GameObject* model = activeModel.get();
    auto* outline = model ? model->GetComponent<engine::Outline>() : nullptr;
    if (!outline) {
        engine::Debug::LogWarning("Outline component not found on activeModel.");
        return;
    }
    // Without a colour the outline is white at alpha 0.8, and this alpha is also where a fade-in
    // ends.
    const engine::Color c = color.value_or(engine::Color(1, 1, 1, 0.8f));
    outline->SetOutlineColor(c);
    outline->SetEnabled(v);
    outline->SetOutlineWidth(static_cast<float>(width));
    // Runs for switching off as well, before the early return, so no endless flash goes on
    // changing a hidden outline.
    _outlineFlashTween.Kill(false);
    _outlineFlashTween = {};
    if (!v) return;
    auto alpha = [outline] { return outline->outlineColor().a; };
    auto setAlpha = [outline](const float& a) {
        outline->SetOutlineColor(outline->outlineColor().WithAlpha(a));
    };
    if (fadeIn) {
        // Starts from alpha 0 and returns to the asked alpha, so the default colour goes from 0 to
        // 0.8 in 0.8 s.
        outline->SetOutlineColor(c.WithAlpha(0));
        _outlineFlashTween =
            engine::Tweens::To<float>(outline, alpha, setAlpha, c.a, 0.8f).SetEase(engine::Ease::InOutSine);
    }
    // The flash swings between the alpha found at its start and 0.1, one second each way. It has
    // no end of its own: the next call of this method stops it through the kept handle.
    if (flash) {
        // Replaces the fade-in's handle when both are asked; the fade-in runs on untracked.
        _outlineFlashTween = engine::Tweens::To<float>(outline, alpha, setAlpha, 0.1f, 1.0f)
                                 .SetEase(engine::Ease::InOutSine)
                                 .SetLoops(-1, engine::LoopType::Yoyo);
    }
}

void ElementPrefab::AnimateSelectionReady(float targetScale) {
    engine::Transform* t = transform();
    auto sequence = engine::Tweens::Sequence().SetTarget(t);
    // Both goals are relative to the values at the call: a gift at scale 0.06 with a targetScale
    // of 1.2 ends at 0.072. The move takes 0.3 s and the scale 0.4 s, so the bounce ends last.
    sequence
        .Append(engine::DOLocalMove(t, t->localPosition() + glm::vec3(-0.015f, 0.015f, 0), 0.3f)
                    .SetEase(engine::Ease::OutQuad))
        .Join(engine::DOScale(t, t->localScale() * targetScale, 0.4f).SetEase(engine::Ease::OutBounce));
}

void ElementPrefab::AnimatePop(std::function<void()> onPop) {
    PlaySound(&Audio::eliminateAudio);
    RestartEffect(kGlow);
    // Runs at once and before the score is fetched, so whatever the callback changes is in place
    // when GetScoreInGame is asked.
    if (onPop) onPop();
    // The score is taken now and copied into the delayed call, so a combo that moves on in the
    // next 0.1 s does not alter what this pop shows.
    const LuckyStarScore score = GameExpHelper::GetScoreInGame(id, 1);
    engine::Transform* t = transform();
    engine::Ref<ElementPrefab> self(this);
    // Ends with the gift when it goes before the star shows.
    engine::Tweens::DelayedCall(0.1f, [self, score] {
        if (ElementPrefab* live = self.get()) live->PlayStarEffect(score);
    }).SetTarget(t);
    // The star comes at 0.1 s, while the gift is still shrinking and active. At 0.4 s the gift is
    // deactivated, not destroyed.
    engine::DOScale(t, glm::vec3(0), 0.4f).SetEase(engine::Ease::InBack).OnComplete([self] {
        if (ElementPrefab* live = self.get()) live->gameObject()->SetActive(false);
    });
}

void ElementPrefab::PlayStarEffect(const LuckyStarScore& score) {
    PSEffectManager* effects = PSEffectManager::Existing();
    if (!effects) return;
    GamePanel* hud = GamePanel::Instance();
    // The HUD's own score feedback shows the value; the stars then carry none.
    const int value = hud && hud->ScoreFeedback ? 0 : score.Total;
    effects->EffectOnUI(transform()->position(), effects->StarAttractor.get(), effects->starPS.get(), value,
                        3, score.ComboLevel, 0.158f, {}, score.Multiplier > 1);
}

// ---- the turn into coins ------------------------------------------------------------------------------

engine::Task<void> ElementPrefab::PlayElementToCoinAnimationAsync(int coinCount, float coinAnimationSpeed) {
    engine::Debug::Log(
        fmt::format("[PlayElementToCoinAnimationAsync], coinCount: +{0}, coinAnimationSpeed: {1}", coinCount,
                    coinAnimationSpeed));
    // Holds the gift still for the punch, so that from, read just below, remains the point where
    // the coins start.
    ActiveRigidbody(false);
    engine::Transform* t = transform();
    const glm::vec3 from = t->position();
    FinalCoinCollectManager* collector = FinalCoinCollectManager::Existing();
    // Kept as a reference that can run empty, because the collector may go while coins are in the
    // air. The getter then answers with the gift's starting point.
    engine::Ref<engine::Transform> target = collector ? collector->collectorTarget : nullptr;
    engine::Ref<ElementPrefab> self(this);

    auto punch = engine::DOPunchScale(t, glm::vec3(0.3f), 0.15f, 2, 1.0f)
                     .SetEase(engine::Ease::InOutSine)
                     .AsyncWaitForCompletion();
    co_await punch;
    if (!self) co_return;
    engine::DOScale(t, glm::vec3(0), 0.45f).SetEase(engine::Ease::InBack).OnComplete([self] {
        if (ElementPrefab* live = self.get()) live->gameObject()->SetActive(false);
    });
    // With no coins nothing would call back to destroy the gift, so it goes right after the 0.15 s
    // punch, before its shrinking can play out.
    if (coinCount <= 0) {
        engine::Object::Destroy(gameObject());
        co_return;
    }
    engine::CompletionSource<void> flown;
    CoinPool::TargetGetter getter;
    if (target)
        getter = [target, from] {
            engine::Transform* live = target.get();
            return live ? live->position() : from;
        };
    // The coins leave while the gift shrinks. The gift outlives its shrinking as an inactive
    // object until this callback destroys it.
    CoinPool::PlayAt(
        from, getter, coinCount,
        [flown, self]() mutable {
            flown.TrySetResult();
            if (ElementPrefab* live = self.get()) engine::Object::Destroy(live->gameObject());
        },
        coinAnimationSpeed);
    // The limit ends only the wait. The callback holds its own copy of flown, so coins that arrive
    // after 5 s still complete it and destroy the gift.
    auto race = TaskTimeoutExtensions::WithTimeout(flown.Task(), engine::TimeSpan::FromSeconds(5));
    const bool finished = co_await race;
    if (!finished) engine::Debug::LogWarning("PlayElementToCoinAnimationAsync timed out.");
}

// ---- previews -----------------------------------------------------------------------------------------

void ElementPrefab::GetReadyForPreview() {
    // Physics goes off before the reset, or gravity would pull the gift away from the preview's
    // origin.
    ActiveRigidbody(false);
    ResetTransform();
}

void ElementPrefab::SetRotateItem(bool rotate) {
    if (rotate)
        StartRotate();
    else
        StopRotate();
}

void ElementPrefab::ResetTransform() {
    engine::Transform* t = transform();
    t->SetLocalPosition(glm::vec3(0));
    t->SetLocalRotation(glm::quat(1, 0, 0, 0));
    t->SetLocalScale(glm::vec3(1));
}

void ElementPrefab::StartRotate() {
    // Clears a spin that is already running, so repeated calls do not stack loops and the turn
    // begins at zero.
    StopRotate();
    engine::GameObject* root = ROOT();
    if (!root) return;
    // Turns "[ROOT]" and not the gift itself, so the pose set by ResetTransform is untouched. A
    // linear 360 degrees in 3 s is 120 degrees a second, and the restart does not show because 360
    // and 0 look the same.
    engine::DOLocalRotate(root->transform(), {0, 360, 0}, 3.0f, engine::RotateMode::FastBeyond360)
        .SetEase(engine::Ease::Linear)
        .SetLoops(-1, engine::LoopType::Restart);
}

void ElementPrefab::StopRotate() {
    engine::GameObject* root = ROOT();
    if (!root) return;
    // Kills by target, as StartRotate keeps no handle; this ends other tweens that target the
    // root's transform too.
    engine::Tweens::Kill(root->transform());
    root->transform()->SetLocalRotation(glm::quat(1, 0, 0, 0));
}

// ---- the flat image mode ------------------------------------------------------------------------------

void ElementPrefab::EnableImageMode() {
    _imageModeEnabled = true;
    if (engine::GameObject* image = Child(kImage)) image->SetActive(true);
    if (engine::GameObject* root = ROOT()) root->SetActive(false);
}

void ElementPrefab::DisableImageMode() {
    _imageModeEnabled = false;
    if (engine::GameObject* image = Child(kImage)) image->SetActive(false);
}

// Unlike the models, a stage without a sprite does not fall back to a lower one: the result is
// then null.
std::shared_ptr<engine::Sprite> ElementPrefab::GetLevelSprite(int stage) const {
    switch (stage) {
        case 0:
            return level0Image;
        case 1:
            return level1Image;
        case 2:
            return level2Image;
        case 3:
            return level3Image;
        default:
            return nullptr;
    }
}

}  // namespace game
