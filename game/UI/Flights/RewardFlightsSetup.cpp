/*
 * Builds the scene objects that reward flights need and hands them to a PSEffectManager.
 * BuildRewardFlights makes a full-screen layer that lets touches through, then for each counter
 * present in the targets a particle system and an attractor on that counter, and stores both in
 * the manager's fields. Pictures come from PictureTexture, which rasterizes a sprite description
 * once per sprite path, so materials built from one path share a texture. The popup templates come
 * last and stay inactive; their parts are wired into ValueChangedPopup, which restyles them at
 * each showing.
 */
#include "game/UI/Flights/RewardFlightsSetup.h"

#include "game/UI/Flights/BuiltinMaterials.h"
#include "game/UI/Flights/PSEffectManager.h"
#include "game/UI/Flights/ValueChangedPopup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/log/Debug.h"
#include "engine/particles/ParticleAttractor.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/particles/UIParticle.h"
#include "engine/render/Material.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/Resources.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Gradient.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextEffect.h"
#include "engine/ui/UIFactory.h"

#include <nlohmann/json.hpp>

#include <map>
#include <memory>
#include <string>

namespace game {
namespace {

using engine::Color;

// Particles draw a whole texture, so each picture gets a texture of its own (not an atlas page),
// drawn from the look's sprite table where it has that sprite.
std::shared_ptr<engine::Texture2D> PictureTexture(const std::string& spritePath, const char* fallback) {
    // Keyed by sprite path alone: the first call for a path decides the picture, and a different
    // fallback passed later for that path is ignored. "UI/Star" serves the lucky-star head and
    // several bursts, yet is rasterized once.
    static std::map<std::string, std::shared_ptr<engine::Texture2D>> cache;
    if (auto it = cache.find(spritePath); it != cache.end()) return it->second;
    // Read once, at the first uncached picture. Parsing runs with exceptions off, so a missing or
    // malformed file ends up as an empty object and the pictures take their fallbacks.
    static const nlohmann::json table = [] {
        auto text = engine::Resources::LoadText("ui/sprites");
        nlohmann::json j = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
        return j.is_object() && j.contains("sprites") ? j["sprites"] : nlohmann::json::object();
    }();
    std::string description = fallback;
    // Looking up a const JSON object needs the key to exist, hence the contains test. dump turns
    // the entry back into text, the form Rasterize takes and the fallbacks already have.
    if (table.is_object() && table.contains(spritePath)) description = table[spritePath].dump();
    auto texture = engine::SpriteLibrary::Rasterize(description);
    cache[spritePath] = texture;
    return texture;
}

// Fallback for the flying pictures: a plain white disc when the sprite table has no entry.
constexpr const char* kRound = R"({"size":[64,64],"shape":"circle","fill":"#FFFFFF"})";
constexpr const char* kSparkle =
    R"({"size":[48,48],"layers":[{"shape":"circle","inset":10,"blur":10,"fill":"#FFF6C8"},
       {"shape":"star","points":4,"innerRatio":0.18,"inset":2,"fill":"#FFFFFF"}]})";
constexpr const char* kRibbon =
    R"({"size":[64,32],"shape":"rect","inset":[0,5,0,5],"blur":5,"gradient":["#FFE0F8","#A8E6FF"]})";

// Makes a new material on each call, so changing one burst's material leaves the others alone. The
// texture behind it is shared through the cache, so a change to that shows wherever the path is
// used.
std::shared_ptr<engine::Material> PictureMaterial(const std::string& spritePath, const char* fallback,
                                                  const char* shader = "UI/Default") {
    auto material = engine::Material::Create(std::string(shader));
    material->SetMainTexture(PictureTexture(spritePath, fallback));
    return material;
}

// The name prefixes the scene objects ("Coin" gives CoinEmitter, CoinPS, CoinSparkles and
// CoinAttractor); the sparkle colour tints the flash, not the flying picture.
struct FlightLook {
    const char* name;
    const char* sprite;
    float size;
    Color sparkle;
};

// A burst that flies out from the emitter, turns and is pulled into the counter; a flash of
// sparkles stays where it began.
engine::ParticleSystem* BuildBurst(engine::Transform* renderer, const FlightLook& look, bool rateDriven) {
    engine::RectTransform* emitter =
        engine::UIFactory::CreateRect(std::string(look.name) + "Emitter", renderer, {0.5f, 0.5f},
                                      {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, 10});
    auto* go = engine::GameObject::Create(std::string(look.name) + "PS", emitter);
    auto* ps = go->AddComponent<engine::ParticleSystem>();
    ps->main.playOnAwake = false;
    ps->main.loop = false;
    // A burst is over at once, so the next flight of the kind can burst again.
    ps->main.duration = rateDriven ? 0.5f : 0.03f;
    // Lifetimes spread widely: the pull starts at a share of each one, so the burst streams in.
    ps->main.startLifetime = engine::MinMaxCurve::Between(0.7f, 1.9f);
    // With the 0.2 delay rate set in BuildAttractor, a particle of lifetime 0.7 flies free for
    // 0.14 s and one of 1.9 for 0.38 s, so at these speeds it covers roughly 42 to 266 units
    // before the pull.
    ps->main.startSpeed = engine::MinMaxCurve::Between(300, 700);
    // A look of size 46 gives start sizes from 36.8 to 50.6. The size curve below multiplies that,
    // so the largest peaks at about 58.
    ps->main.startSize = engine::MinMaxCurve::Between(look.size * 0.8f, look.size * 1.1f);
    ps->main.startRotation = engine::MinMaxCurve::Between(-25, 25);
    // In world space, particles already in the air keep their course when the emitter is moved for
    // another flight.
    ps->main.simulationSpace = engine::ParticleSystemSimulationSpace::World;
    ps->main.scaleWithHierarchy = true;
    ps->main.gravityModifier = 0;
    // 80 is also the top figure of GetEmitAmountByValue, so the largest reward fits under the cap.
    // The rate-driven system holds 12: over its 0.5 s, a rate of 24 per second would just fill it,
    // as no particle lives less than 0.7 s.
    ps->main.maxParticles = rateDriven ? 12 : 80;
    ps->emission.rateOverTime = 0;
    // A rate-driven system gets neither a burst nor a rate here, so it emits nothing until a rate
    // is set on it.
    if (!rateDriven) ps->emission.bursts.push_back(engine::Burst{0, 80, 1, 0.01f, 1});
    ps->shape.shapeType = engine::ParticleShape::Circle;
    ps->shape.radius = 16;
    ps->sizeOverLifetime.enabled = true;
    ps->sizeOverLifetime.size = engine::MinMaxCurve::Of(
        engine::AnimationCurve{engine::Keyframe{0, 0.3f, 0, 0}, engine::Keyframe{0.12f, 1.15f, 0, 0},
                               engine::Keyframe{0.3f, 1, 0, 0}, engine::Keyframe{1, 0.75f, 0, 0}});
    ps->rotationOverLifetime.enabled = true;
    ps->rotationOverLifetime.angularVelocity = engine::MinMaxCurve::Between(-90, 90);
    ps->renderer.material = PictureMaterial(look.sprite, kRound);

    // The flash is not returned, so BuildAttractor never receives it; that is why its sparkles
    // fade in place instead of flying to the counter.
    auto* flashGo = engine::GameObject::Create(std::string(look.name) + "Sparkles", go->transform());
    auto* flash = flashGo->AddComponent<engine::ParticleSystem>();
    flash->main.playOnAwake = false;
    flash->main.loop = false;
    flash->main.duration = 0.03f;
    flash->main.startLifetime = engine::MinMaxCurve::Between(0.3f, 0.55f);
    flash->main.startSpeed = engine::MinMaxCurve::Between(90, 220);
    flash->main.startSize = engine::MinMaxCurve::Between(14, 30);
    flash->main.startColor = engine::MinMaxGradient(look.sparkle);
    flash->main.simulationSpace = engine::ParticleSystemSimulationSpace::World;
    flash->main.scaleWithHierarchy = true;
    flash->main.maxParticles = 24;
    flash->emission.rateOverTime = 0;
    flash->emission.bursts.push_back(engine::Burst{0, 10, 1, 0.01f, 1});
    flash->shape.shapeType = engine::ParticleShape::Circle;
    flash->shape.radius = 10;
    flash->colorOverLifetime.enabled = true;
    // Alpha holds at 1 for the first half of the life, then falls to 0. The colour keys are white
    // so that the start colour keeps its tint.
    flash->colorOverLifetime.color = engine::MinMaxGradient(
        engine::Gradient({{Color::white(), 0}, {Color::white(), 1}}, {{1, 0}, {1, 0.5f}, {0, 1}}));
    flash->renderer.material = PictureMaterial("Flights/Sparkle", kSparkle, "UI/Additive");
    return ps;
}

// An attractor at the middle of the counter; each arrival gives the counter a small punch.
engine::ParticleAttractor* BuildAttractor(engine::RectTransform* target, const char* name,
                                          engine::ParticleSystem* ps) {
    // A child of the counter, so the destination follows when the counter moves.
    engine::RectTransform* at = engine::UIFactory::CreateRect(
        std::string(name) + "Attractor", target, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, 10});
    auto* attractor = at->gameObject()->AddComponent<engine::ParticleAttractor>();
    attractor->AddParticleSystem(ps);
    attractor->SetMovement(engine::ParticleAttractor::Movement::Linear);
    attractor->SetMaxSpeed(1.7f);  // the pull takes 0.6 s wherever the burst began
    attractor->SetDestinationRadius(6);
    attractor->SetDelayRate(0.2f);
    // The handler may run after the counter is gone, so it keeps a Ref and tests it at each
    // arrival.
    engine::Ref<engine::RectTransform> counter(target);
    // Shared ownership lets successive calls of the handler, and copies of it, see the same tween.
    auto punch = std::make_shared<engine::Tween>();
    attractor->onAttracted.Subscribe([counter, punch](engine::ParticleSystem*) {
        engine::RectTransform* rect = counter.get();
        // Arrivals during a running punch are skipped. Many particles of a burst can land within
        // its 0.22 s, and overlapping punches would take an already enlarged scale as their rest
        // scale and leave the counter at the wrong size.
        if (!rect || punch->IsActive()) return;
        *punch = engine::DOPunchScale(rect, glm::vec3(0.18f, 0.18f, 0), 0.22f, 8, 0.6f);
    });
    return attractor;
}

// A popup template: a glow behind a bold label with an outline, the burst of the top tier, and the
// effects of the tagged text. Kept inactive; flights clone it.
ValueChangedPopup* BuildPopupTemplate(engine::Transform* parent, const char* name, float fontSize) {
    engine::RectTransform* root = engine::UIFactory::CreateRect(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f},
                                                                {0.5f, 0.5f}, {0, 0}, {260, 90});
    // Added before ValueChangedPopup so that its Awake finds this group instead of adding one. The
    // popup's fade runs on it too.
    auto* group = root->gameObject()->AddComponent<engine::CanvasGroup>();
    group->SetBlocksRaycasts(false);
    group->SetInteractable(false);
    engine::Image* glow = engine::UIFactory::CreateImage("Glow", root, "UI/Glow", {240, 110});
    glow->SetRaycastTarget(false);
    glow->SetColor(Color(1, 1, 1, 0));

    engine::RectTransform* burstRect = engine::UIFactory::CreateStretched("Burst", root);
    auto* burst = burstRect->gameObject()->AddComponent<engine::UIParticle>();
    auto* sparks = engine::GameObject::Create("Sparks", burstRect)->AddComponent<engine::ParticleSystem>();
    sparks->main.playOnAwake = false;
    sparks->main.loop = false;
    sparks->main.duration = 0.3f;
    sparks->main.startLifetime = engine::MinMaxCurve::Between(0.35f, 0.7f);
    sparks->main.startSpeed = engine::MinMaxCurve::Between(120, 260);
    sparks->main.startSize = engine::MinMaxCurve::Between(14, 28);
    sparks->main.startColor = engine::MinMaxGradient::Between(Color(1, 0.8f, 1, 1), Color(1, 0.95f, 0.6f, 1));
    sparks->main.maxParticles = 30;
    sparks->emission.rateOverTime = 0;
    sparks->emission.bursts.push_back(engine::Burst{0, 18, 1, 0.01f, 1});
    sparks->shape.shapeType = engine::ParticleShape::Circle;
    sparks->shape.radius = 30;
    sparks->colorOverLifetime.enabled = true;
    sparks->colorOverLifetime.color = engine::MinMaxGradient(
        engine::Gradient({{Color::white(), 0}, {Color::white(), 1}}, {{1, 0}, {1, 0.6f}, {0, 1}}));
    sparks->renderer.material = PictureMaterial("Flights/Sparkle", kSparkle, "UI/Additive");
    // UpdateUI switches this on for the top tier and off for the others, so a reused popup does
    // not keep the burst of an earlier showing.
    burstRect->gameObject()->SetActive(false);

    // Show replaces "+0" with the amount; UpdateUI then sets the outline width, the colour and the
    // tagged text for the tier.
    engine::Text* label = engine::UIFactory::CreateLabel(root, "+0", fontSize, Color::white());
    label->SetBold(true);
    label->SetEnableWordWrapping(false);
    label->SetOutlineWidth(0.25f);
    // A light top over the tier's colour reads as metal.
    engine::ColorGradient shine;
    shine.topLeft = shine.topRight = Color::white();
    shine.bottomLeft = shine.bottomRight = Color(1, 0.78f, 0.35f, 1);
    label->SetColorGradient(shine);
    auto* effect = label->gameObject()->AddComponent<engine::TextEffect>();
    // The names must match the link tags UpdateUI writes around the amount: vg1 for level 2, vg2
    // for the top tier. The component stays disabled until one of those tiers is shown.
    effect->AddEntry({"vg1", engine::TextEffect::Kind::Wave, 5, 3, 0.6f});
    effect->AddEntry({"vg2", engine::TextEffect::Kind::Pulse, 0.12f, 2.5f, 0.5f});
    effect->SetEnabled(false);

    auto* popup = root->gameObject()->AddComponent<ValueChangedPopup>();
    // UpdateUI returns without restyling if the label, glow or burst is unset, so a template
    // missing one of them would show a plain "+N".
    popup->_label = label;
    popup->_textEffect = effect;
    popup->glowImage = glow;
    popup->canvasGroup = group;
    popup->uiPSEffect = burst;
    root->gameObject()->SetActive(false);
    return popup;
}

}  // namespace

// Unlike BuildRewardFlights, this opens no construction scope of its own.
ValueChangedPopup* BuildValuePopupTemplate(engine::Transform* parent, const char* name, float fontSize) {
    return BuildPopupTemplate(parent, name, fontSize);
}

// Each name is tested separately, so a repeated call keeps the materials already registered. The
// head shares its "UI/Star" texture with the ordinary star burst but draws it additively.
void RegisterLuckyStarMaterials() {
    if (!BuiltinMaterials::Load("LuckyStarFlightHead"))
        BuiltinMaterials::Register("LuckyStarFlightHead", PictureMaterial("UI/Star", kRound, "UI/Additive"));
    if (!BuiltinMaterials::Load("LuckyStarFlightRibbon"))
        BuiltinMaterials::Register("LuckyStarFlightRibbon",
                                   PictureMaterial("Flights/Ribbon", kRibbon, "UI/Additive"));
    if (!BuiltinMaterials::Load("LuckyStarFlightSparkle"))
        BuiltinMaterials::Register("LuckyStarFlightSparkle",
                                   PictureMaterial("Flights/Sparkle", kSparkle, "UI/Additive"));
}

PSEffectManager* BuildRewardFlights(engine::Transform* canvasRoot, const RewardFlightTargets& targets) {
    RegisterLuckyStarMaterials();
    // Lives until the function returns, so the manager's systems, attractors and templates are
    // assigned before the scope closes.
    engine::ConstructionScope scope;
    engine::RectTransform* layer = engine::UIFactory::CreateStretched("PSEffectManager", canvasRoot);
    layer->gameObject()->AddComponent<engine::Canvas>();
    auto* flightsGroup = layer->gameObject()->AddComponent<engine::CanvasGroup>();
    // The layer covers the whole screen; without this it could take touches meant for the panels
    // under it.
    flightsGroup->SetBlocksRaycasts(false);
    flightsGroup->SetInteractable(false);
    auto* manager = layer->gameObject()->AddComponent<PSEffectManager>();

    engine::RectTransform* rewards = engine::UIFactory::CreateStretched("RewardFlights", layer);
    rewards->gameObject()->AddComponent<engine::UIParticle>();
    // Points at the manager's own Ref fields, so one loop can fill the system and attractor of
    // each kind without a branch per reward.
    struct Kind {
        engine::RectTransform* target;
        FlightLook look;
        engine::Ref<engine::ParticleSystem>* system;
        engine::Ref<engine::ParticleAttractor>* attractor;
    };
    const Color gold(1, 0.9f, 0.45f, 1), blue(0.6f, 0.9f, 1, 1), pink(1, 0.6f, 0.75f, 1);
    const Kind kinds[] = {
        {targets.coin, {"Coin", "UI/Coin", 46, gold}, &manager->coinPS, &manager->CoinAttractor},
        {targets.gem, {"Diamond", "UI/Gem", 46, blue}, &manager->diamondPS, &manager->DiamondAttractor},
        {targets.energy, {"Heart", "UI/Heart", 46, pink}, &manager->heartPS, &manager->HeartAttractor},
        {targets.go1, {"GO1", "UI/Star", 40, gold}, &manager->itemGO1PS, &manager->GO1Attractor},
        {targets.go3, {"GO3", "UI/Star", 40, gold}, &manager->itemGO3PS, &manager->GO3Attractor},
        {targets.shuffle,
         {"SHUFFLE", "UI/Star", 40, gold},
         &manager->itemSHUFFLEPS,
         &manager->SHUFFLEAttractor},
        {targets.roleShards,
         {"ROLESHARDS", "UI/Gem", 38, pink},
         &manager->ROLESHARDSPS,
         &manager->ROLESHARDSAttractor},
    };
    for (const Kind& kind : kinds) {
        // Without a target neither part is made and both Refs stay empty, the missing part that
        // makes such a flight answer false.
        if (!kind.target) continue;
        engine::ParticleSystem* ps = BuildBurst(rewards, kind.look, false);
        *kind.system = ps;
        *kind.attractor = BuildAttractor(kind.target, kind.look.name, ps);
    }
    if (targets.starBar) {
        // The stars have a renderer of their own: the lucky-star copy clones just this group.
        engine::RectTransform* stars = engine::UIFactory::CreateStretched("StarFlights", layer);
        stars->gameObject()->AddComponent<engine::UIParticle>();
        engine::ParticleSystem* ps = BuildBurst(stars, {"Star", "UI/Star", 40, gold}, true);
        manager->starPS = ps;
        manager->StarAttractor = BuildAttractor(targets.starBar, "Star", ps);
    }

    // Both templates have the same parts and differ in name and font size, so a change in
    // BuildPopupTemplate reaches both, and the popups of BuildValuePopupTemplate as well.
    manager->valueChangedPopupTemplate = BuildPopupTemplate(layer, "ValueChangedPopup", 48);
    manager->scoreAddPopupTemplate = BuildPopupTemplate(layer, "ScoreAddPopup", 40);
    return manager;
}

}  // namespace game
