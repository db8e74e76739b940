/*
 * Launches reward particle flights towards an attractor and shows the popups with the amounts
 * gained. Effect starts from a transform and shows a one-off popup; EffectOnUI projects a world
 * position onto the attractor's canvas and takes its popups from a pool. For lucky stars
 * EffectOnUI swaps in a restyled clone of starPS, built once by EnsureRainbowStars and added to
 * the attractors that serve the original. OnDestroy undoes those links and destroys the material
 * copies made for the clone.
 */
#include "game/UI/Flights/PSEffectManager.h"

#include "game/UI/Flights/BuiltinMaterials.h"

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/log/Debug.h"
#include "engine/particles/UIParticle.h"
#include "engine/render/Camera.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Gradient.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace game {
namespace {

bool Usable(const engine::Object* object) {
    return object && !object->IsDestroyed();
}

// The callback tells whether a flight was started. It runs before the launching call returns, not
// when the particles arrive.
void Report(const PSEffectManager::CompleteCallback& onComplete, bool started) {
    if (onComplete) onComplete(started);
}

// Places `t` at a world point through its parent's space, with local z 0.
void PlaceAtLocal(engine::Transform* t, const glm::vec3& world) {
    engine::Transform* parent = t->parent();
    glm::vec3 local = parent ? parent->InverseTransformPoint(world) : world;
    local.z = 0;
    t->SetLocalPosition(local);
}

constexpr int kPopupPoolCapacity = 10;
constexpr int kPopupPoolMaxIdle = 10;

}  // namespace

void PSEffectManager::Start() {
    if (IsDuplicate()) return;
    EnsurePool();
}

// Called from Start and again before each pooled popup, so a popup requested before Start still
// finds a pool. The pool's callbacks capture this object, so the pool is let go in OnDestroy.
void PSEffectManager::EnsurePool() {
    if (popupPool) return;
    popupPool = std::make_shared<ValueChangedPopup::Pool>(
        [this] { return CreatePopup(); }, [this](ValueChangedPopup* p) { OnGetPopup(p); },
        [this](ValueChangedPopup* p) { OnReleasePopup(p); },
        [this](ValueChangedPopup* p) { OnDestroyPopup(p); }, true, kPopupPoolCapacity, kPopupPoolMaxIdle);
}

void PSEffectManager::OnDestroy() {
    for (auto& ref : rainbowStarAttractors) {
        engine::ParticleAttractor* attractor = ref.get();
        if (!attractor) continue;
        // Attractors may outlive this object, so the clones are taken off their lists.
        for (auto& [source, clone] : rainbowStarSystems) attractor->RemoveParticleSystem(clone.raw());
    }
    rainbowStarAttractors.clear();
    // These copies were made here for the clone; the registered materials they came from are left
    // alone.
    for (auto& material : rainbowStarMaterials)
        if (material) engine::Object::Destroy(material.get());
    rainbowStarMaterials.clear();
    // Idle popups die with this object; the pool must not reach them afterwards.
    popupPool.reset();
}

int PSEffectManager::GetEmitAmountByValue(int value) {
    engine::Debug::Log(fmt::format("[PSEffectManager] 计算粒子数量，原始奖励数量：{}", value));
    // Small rewards fly one particle per unit. From 6 on, the count follows a flattening curve
    // from about 8 up to 80: 6 gives 9, 101 gives 14, 1000 gives 28, and 10000 or more gives 80.
    if (value < 6) return value;
    double t = (std::min(value, 10000) - 1) / 9999.0;
    t = std::min(t, 1.0);
    // Round half to even, as the count has always been taken.
    return static_cast<int>(std::nearbyint(8.0 + 72.0 * std::pow(t, 0.55)));
}

void PSEffectManager::Effect(engine::Transform* emissionTrans, engine::ParticleAttractor* attractor,
                             engine::ParticleSystem* effectPS, int count, CompleteCallback onComplete,
                             float delayrate) {
    if (!Usable(effectPS) || !Usable(emissionTrans) || !Usable(attractor)) {
        Report(onComplete, false);
        return;
    }
    ShowValueChangedPopup(emissionTrans, count);
    const int amount = GetEmitAmountByValue(count);
    attractor->SetDelayRate(delayrate);
    // Moving the parent keeps the effect's own local offset; an effect without a parent plays
    // where it stands.
    if (engine::Transform* parent = effectPS->transform()->parent())
        parent->SetPosition(emissionTrans->position());
    // The amount is set as a cap on live particles, not as an emission rate.
    effectPS->main.maxParticles = amount;
    effectPS->Play();
    Report(onComplete, true);
}

// Here count is the number of popups, each showing value, and displayLevel sets the emission rate.
// A count of 0 shows no popup, but the flight still plays.
void PSEffectManager::EffectOnUI(glm::vec3 emissionWorldPos, engine::ParticleAttractor* attractor,
                                 engine::ParticleSystem* effectPS, int value, int count, int displayLevel,
                                 float delayrate, CompleteCallback onComplete, bool luckyStar) {
    if (!Usable(effectPS) || !Usable(attractor)) {
        Report(onComplete, false);
        return;
    }
    // When the clone cannot be made, the flight goes on with the ordinary star system.
    if (luckyStar && effectPS == starPS.get() && EnsureRainbowStars()) effectPS = rainbowStarPS.get();

    engine::Camera* camera = engine::Camera::main();
    engine::Canvas* canvas = attractor->gameObject()->GetComponentInParent<engine::Canvas>(true);
    if (!camera || !canvas) {
        engine::Debug::LogWarning(
            fmt::format("[PSEffectManager] A flight from a world position needs a main camera and a canvas "
                        "above the attractor '{}'; none flies",
                        attractor->gameObject()->name()),
            this);
        Report(onComplete, false);
        return;
    }
    const glm::vec3 screen = camera->WorldToScreenPoint(emissionWorldPos);
    // An overlay canvas is in screen pixels already; the others are seen through the main camera.
    const engine::Camera* uiCamera =
        canvas->renderMode() == engine::RenderMode::ScreenSpaceOverlay ? nullptr : camera;
    engine::RectTransform* canvasRect = canvas->rectTransform();
    // If the screen point cannot be mapped onto the canvas, the flight starts from the canvas's
    // local origin instead of being dropped.
    glm::vec2 local(0);
    if (!engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(canvasRect, glm::vec2(screen),
                                                                          uiCamera, local))
        local = glm::vec2(0);
    // The point in the canvas, then in whatever space the popups and the emitter live in.
    const glm::vec3 world = canvasRect->TransformPoint(glm::vec3(local, 0));
    // Pooled popups are children of this transform, so their position has to be in its space.
    glm::vec3 popupLocal = transform()->InverseTransformPoint(world);
    popupLocal.z = 0;

    // The popups are staggered: a delayrate of 0.1 gives delays of 0, 0.15 and 0.3 s.
    for (int i = 0; i < count; ++i)
        ShowValueChangedPopupLocal(popupLocal, value, delayrate * static_cast<float>(i) * 1.5f, true,
                                   displayLevel);

    attractor->SetDelayRate(delayrate);
    if (engine::Transform* parent = effectPS->transform()->parent()) PlaceAtLocal(parent, world);
    // Levels 0, 1 and 2 emit 6, 9 and 15 per second; any other level emits 30.
    float rate = 30;
    switch (displayLevel) {
        case 0:
            rate = 6;
            break;
        case 1:
            rate = 9;
            break;
        case 2:
            rate = 15;
            break;
        default:
            break;
    }
    // The rate is written to the system itself and stays there until the next call replaces it.
    effectPS->emission.rateOverTime = engine::MinMaxCurve(rate);
    effectPS->Play();
    Report(onComplete, true);
}

// Makes a new popup each time, outside the pool. It is placed in world space first and then
// parented, after which its scale and rotation are reset so that they follow this object's.
void PSEffectManager::ShowValueChangedPopup(engine::Transform* target, int value) {
    if (value <= 0 || !valueChangedPopupTemplate || !Usable(target)) return;
    ValueChangedPopup* popup = engine::Instantiate(valueChangedPopupTemplate.get(), nullptr);
    if (!popup) return;
    engine::Transform* t = popup->transform();
    t->SetPosition(target->position());
    t->SetParent(transform(), true);
    t->SetLocalScale(glm::vec3(1));
    t->SetLocalRotation(glm::quat(1, 0, 0, 0));
    // This popup did not come from the pool, so it must not carry a link to one.
    popup->popupPool.reset();
    // Templates are kept switched off in the scene; a showing needs its object on.
    popup->gameObject()->SetActive(true);
    popup->Show(value, 0, 0, false, false, 10, 30, -5, 15);
}

void PSEffectManager::ShowValueChangedPopupLocal(glm::vec3 position, int value, float delay,
                                                 bool shakePositionRandom, int displayLevel) {
    if (value <= 0 || !scoreAddPopupTemplate) return;
    // The template was tested above because CreatePopup returns null without it, and OnGetPopup
    // uses its popup unchecked.
    EnsurePool();
    ValueChangedPopup* popup = popupPool->Get();
    if (!popup) return;
    engine::Transform* t = popup->transform();
    t->SetLocalPosition(position);
    // A reused popup may still have the scale of its last showing; at 0 it is invisible when Show
    // takes over.
    t->SetLocalScale(glm::vec3(0));
    popup->Show(value, delay, displayLevel, shakePositionRandom, false, 10, 30, -5, 15);
    engine::Debug::Log(
        fmt::format("[PSEffectManager] 显示奖励弹窗，位置：({:.2f}, {:.2f}, {:.2f})，奖励数量：{}",
                    position.x, position.y, position.z, value),
        this);
}

ValueChangedPopup* PSEffectManager::CreatePopup() {
    if (!scoreAddPopupTemplate) return nullptr;
    ValueChangedPopup* popup = engine::Instantiate(scoreAddPopupTemplate.get(), transform());
    // Gives the popup a link to the pool it belongs to.
    if (popup) popup->popupPool = popupPool;
    return popup;
}

void PSEffectManager::OnGetPopup(ValueChangedPopup* popup) {
    // The popup is prepared while still switched off, so its object comes on with its state
    // already reset. Releasing runs the other way: cleaned up first, then switched off.
    popup->PrepareForPoolUse();
    popup->gameObject()->SetActive(true);
}

void PSEffectManager::OnReleasePopup(ValueChangedPopup* popup) {
    popup->PrepareForPoolRelease();
    popup->gameObject()->SetActive(false);
}

void PSEffectManager::OnDestroyPopup(ValueChangedPopup* popup) {
    // The popup may already have been destroyed along with its parent. Otherwise its whole object
    // goes, not just the component.
    if (Usable(popup)) engine::Object::Destroy(popup->gameObject());
}

// Builds the clone on the first successful call; later calls only bind attractors again, which
// picks up those created since. Without the source, its UIParticle or one of the three materials
// it returns false before cloning anything, so a later call can try again.
bool PSEffectManager::EnsureRainbowStars() {
    if (rainbowStarPS) {
        BindRainbowStarAttractors();
        return true;
    }
    engine::ParticleSystem* source = starPS.get();
    if (!source) return false;
    engine::UIParticle* renderer = source->gameObject()->GetComponentInParent<engine::UIParticle>(true);
    auto head = BuiltinMaterials::Load("LuckyStarFlightHead");
    auto ribbon = BuiltinMaterials::Load("LuckyStarFlightRibbon");
    auto sparkle = BuiltinMaterials::Load("LuckyStarFlightSparkle");
    if (!renderer || !head || !ribbon || !sparkle) return false;

    // Clones the whole UIParticle object, so that the systems beside the head come along.
    engine::GameObject* cloneRoot =
        engine::Instantiate(renderer->gameObject(), renderer->transform()->parent(), false);
    if (!cloneRoot) return false;
    cloneRoot->SetName("Lucky star platinum flights");
    auto* cloneRenderer = cloneRoot->GetComponent<engine::UIParticle>();
    if (cloneRenderer) cloneRenderer->SetRaycastTarget(false);

    const std::vector<engine::ParticleSystem*> sources = renderer->particleSystems();
    const std::vector<engine::ParticleSystem*> clones =
        cloneRenderer ? cloneRenderer->particleSystems() : std::vector<engine::ParticleSystem*>{};
    std::shared_ptr<engine::Material> headMaterial;
    // Originals and clones are paired by index, which relies on both lists having the same order;
    // the shorter length bounds the loop.
    const std::size_t pairs = std::min(sources.size(), clones.size());
    for (std::size_t i = 0; i < pairs; ++i) {
        engine::ParticleSystem* from = sources[i];
        engine::ParticleSystem* to = clones[i];
        // The clone must not start out with particles or emission taken over from the original.
        to->Stop(true, engine::ParticleSystemStopBehavior::StopEmittingAndClear);
        to->Clear(true);
        const bool isHead = from == source;
        // Each system gets its own copy, so the head's texture can be changed without touching the
        // registered material.
        auto material = engine::Material::CopyOf(isHead ? *head : *sparkle);
        if (isHead && from->renderer.material) {
            material->SetMainTexture(from->renderer.material->GetTexture("_MainTex"));
            headMaterial = material;
        }
        to->renderer.material = material;
        rainbowStarMaterials.push_back(material);
        // White leaves the colour to the new material instead of tinting it with the original's
        // start colour.
        to->main.startColor = engine::MinMaxGradient(engine::Color(1, 1, 1, 1));
        if (isHead) {
            rainbowStarPS = to;
            auto trailMaterial = engine::Material::CopyOf(*ribbon);
            to->renderer.trailMaterial = trailMaterial;
            rainbowStarMaterials.push_back(trailMaterial);
            auto& trails = to->trails;
            trails.enabled = true;
            trails.ratio = 1;
            trails.lifetime = 0.42f;
            trails.minVertexDistance = 0.025f;
            trails.textureMode = engine::TrailTextureMode::Stretch;
            trails.worldSpace = false;
            trails.dieWithParticles = true;
            trails.sizeAffectsWidth = true;
            trails.sizeAffectsLifetime = false;
            trails.inheritParticleColor = false;
            // The width eases from 0.58 at the start of the trail to 0.12 * 0.58, about 0.07, at
            // its end, while the alpha below fades from 0.9 to 0.
            trails.widthOverTrail =
                engine::MinMaxCurve::Of(engine::AnimationCurve::EaseInOut(0, 1, 1, 0.12f), 0.58f);
            trails.colorOverTrail = engine::MinMaxGradient(engine::Gradient(
                {{engine::Color::white(), 0}, {engine::Color::white(), 1}}, {{0.9f, 0}, {0, 1}}));
        } else {
            // Scales whatever size the clone inherited, so an original multiplier of 2 becomes
            // 1.1.
            to->main.startSize.multiplier *= 0.55f;
            to->main.startColor = engine::MinMaxGradient(engine::Color(1, 1, 1, 0.75f));
        }
        // Keyed by the original, which is how BindRainbowStarAttractors finds the clone for a
        // system an attractor already has.
        rainbowStarSystems[from] = engine::Ref<engine::ParticleSystem>(to);
    }

    if (cloneRenderer) cloneRenderer->RefreshParticles();
    // What draws with the head's material goes last among its siblings, so the heads sit on top.
    if (headMaterial) {
        // The root is left out, as moving it would reorder it among its own siblings outside the
        // clone.
        for (auto* g : cloneRoot->GetComponentsInChildren<engine::Graphic>(true))
            if (g->gameObject() != cloneRoot && g->customMaterial() == headMaterial)
                g->transform()->SetAsLastSibling();
        for (auto* ps : cloneRoot->GetComponentsInChildren<engine::ParticleSystem>(true))
            if (ps->gameObject() != cloneRoot && ps->renderer.material == headMaterial)
                ps->transform()->SetAsLastSibling();
    }
    // Binding reads rainbowStarSystems, so it has to come after the loop that fills it.
    BindRainbowStarAttractors();
    return static_cast<bool>(rainbowStarPS);
}

// An attractor that has an original system is given its clone as well, so both kinds of star fly
// to it. Inactive attractors are included.
void PSEffectManager::BindRainbowStarAttractors() {
    for (auto* attractor : engine::GameObject::FindObjectsOfType<engine::ParticleAttractor>(true)) {
        bool bound = false;
        // Copy: adding to the attractor changes its list.
        const auto systems = attractor->particleSystems();
        for (const auto& ref : systems) {
            auto it = rainbowStarSystems.find(ref.get());
            if (it == rainbowStarSystems.end() || !it->second) continue;
            attractor->AddParticleSystem(it->second.get());
            bound = true;
        }
        if (!bound) continue;
        // Each attractor is remembered once, however often binding runs, for OnDestroy to unlink.
        const bool known = std::any_of(rainbowStarAttractors.begin(), rainbowStarAttractors.end(),
                                       [&](const auto& r) { return r.get() == attractor; });
        if (!known) rainbowStarAttractors.emplace_back(attractor);
    }
}

}  // namespace game
