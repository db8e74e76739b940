/*
 * Registers a builder for every gift in the model table and, when a builder runs, assembles the
 * gift's whole object tree. RegisterAll passes each record's id to Register, whose lambda keeps
 * only that id; Build then reads the spec and the stage models itself. Build hangs the sparkle
 * unit and the stage holder under one root and sets the layer last, when the tree is complete. The
 * sparkle effects of all gifts draw with one shared material.
 */
#include "game/Level/Gifts/GiftTemplates.h"

#include "game/Gifts/GiftModelTable.h"
#include "game/Gifts/GiftModels.h"
#include "game/Level/Gifts/ElementPrefab.h"
#include "game/Level/Gifts/Object.h"

#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Templates.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/SpriteLibrary.h"

#include <fmt/format.h>

#include <memory>

namespace game {

namespace {

constexpr const char* kSparkle =
    R"({"size":[48,48],"layers":[{"shape":"circle","inset":10,"blur":10,"fill":"#FFF6C8"},
       {"shape":"star","points":4,"innerRatio":0.18,"inset":2,"fill":"#FFFFFF"}]})";

// Created on the first call and kept by the static, so the picture is rasterized once however many
// gifts are built. A change to the returned material shows in the sparkles of every gift.
std::shared_ptr<engine::Material> SparkleMaterial() {
    static const std::shared_ptr<engine::Material> material = [] {
        auto m = engine::Material::Create("UI/Additive");
        m->SetName("Gift sparkle");
        m->SetMainTexture(engine::SpriteLibrary::Rasterize(kSparkle));
        return m;
    }();
    return material;
}

// A short burst of sparkles around the gift in its two brightest colours, in the gift's own space so
// it keeps its size in the box and in the dock.
void Sparkles(const char* name, engine::Transform* parent, const GiftModelSpec& spec, int count, float speed,
              float lifetime) {
    auto* ps = engine::GameObject::Create(name, parent)->AddComponent<engine::ParticleSystem>();
    ps->main.playOnAwake = false;
    ps->main.loop = false;
    ps->main.duration = 0.05f;
    // Lifetime and speed vary per particle below the given top value: a lifetime of 0.55 gives
    // 0.33 to 0.55, a speed of 1.4 gives 0.7 to 1.4.
    ps->main.startLifetime = engine::MinMaxCurve::Between(lifetime * 0.6f, lifetime);
    ps->main.startSpeed = engine::MinMaxCurve::Between(speed * 0.5f, speed);
    ps->main.startSize = engine::MinMaxCurve::Between(0.12f, 0.26f);
    ps->main.startRotation = engine::MinMaxCurve::Between(-30, 30);
    ps->main.startColor = engine::MinMaxGradient::Between(spec.primary, spec.gem);
    ps->main.simulationSpace = engine::ParticleSystemSimulationSpace::Local;
    // Room for two bursts, so a replay still has its particles while the previous ones are fading:
    // a count of 12 allows 24.
    ps->main.maxParticles = count * 2;
    ps->emission.rateOverTime = 0;
    ps->emission.bursts.push_back(engine::Burst{0, static_cast<float>(count), 1, 0.01f, 1});
    ps->shape.shapeType = engine::ParticleShape::Sphere;
    ps->shape.radius = 0.45f;
    ps->sizeOverLifetime.enabled = true;
    // Each sparkle starts at 40% of its size, swells to 110% after a quarter of its life and
    // shrinks to nothing at the end.
    ps->sizeOverLifetime.size = engine::MinMaxCurve::Of(engine::AnimationCurve{
        engine::Keyframe{0, 0.4f, 0, 0}, engine::Keyframe{0.25f, 1.1f, 0, 0}, engine::Keyframe{1, 0, 0, 0}});
    ps->colorOverLifetime.enabled = true;
    // The colour keys stay white so that the gift's own start colours are kept; only alpha
    // changes, full until 60% of the life and then down to zero.
    ps->colorOverLifetime.color = engine::MinMaxGradient(engine::Gradient(
        {{engine::Color::white(), 0}, {engine::Color::white(), 1}}, {{1, 0}, {1, 0.6f}, {0, 1}}));
    ps->renderer.material = SparkleMaterial();
}

void SetLayerBelow(engine::GameObject* root, int layer) {
    root->VisitHierarchy(true, [layer](engine::GameObject* go) {
        go->SetLayer(layer);
        return true;
    });
}

}  // namespace

std::string GiftTemplates::PathOf(int giftId) {
    return fmt::format("{}/G_{}", kFolder, giftId);
}

void GiftTemplates::RegisterAll() {
    for (const GiftModelRecord& gift : GiftModelTable::Get().gifts()) Register(gift.Id);
}

void GiftTemplates::Register(int giftId) {
    // The id is captured by value because the builder outlives this call; the gift's data is
    // looked up when the template is built, not when it is registered.
    engine::Templates::Register(PathOf(giftId), [giftId] { return Build(giftId); });
}

engine::GameObject* GiftTemplates::Build(int giftId) {
    const GiftModelSpec spec = GiftModelTable::Get().SpecFor(giftId);
    engine::GameObject* root = engine::GameObject::Create(fmt::format("G_{}", giftId));
    auto* prefab = root->AddComponent<ElementPrefab>();
    prefab->id = giftId;
    prefab->scaleInGameLevel0 = GiftModels::Get(giftId, 0).scaleInGame;
    prefab->scaleInGameLevel1 = GiftModels::Get(giftId, 1).scaleInGame;
    prefab->scaleInGameLevel2 = GiftModels::Get(giftId, 2).scaleInGame;
    prefab->scaleInGameLevel3 = GiftModels::Get(giftId, 3).scaleInGame;
    // The general scale starts at the value of stage 0, the stage that is active first.
    prefab->scaleInGame = prefab->scaleInGameLevel0;
    prefab->targetRotationInDock = kRotationInDock;
    auto* body = root->AddComponent<engine::Rigidbody>();
    // Continuous detection keeps a fast gift from passing through thin colliders between two
    // physics steps.
    body->SetCollisionDetectionMode(engine::CollisionDetectionMode::ContinuousDynamic);

    engine::GameObject* unit = engine::GameObject::Create("[Unit]", root->transform());
    const GiftStageModel& first = GiftModels::Get(giftId, 0);
    unit->AddComponent<engine::MeshFilter>()->SetSharedMesh(first.mesh);
    unit->AddComponent<engine::MeshRenderer>()->SetSharedMaterials(first.materials);
    // The first effect is the smaller one: its sparkles travel at most 1.4 * 0.55 = 0.77 units,
    // those of the second at most 2.6 * 0.7 = 1.82.
    Sparkles("[AuraPS]", unit->transform(), spec, 12, 1.4f, 0.55f);
    Sparkles("[GlowPS]", unit->transform(), spec, 22, 2.6f, 0.7f);

    // This level between root and models is needed: Object::ElementParent climbs exactly two
    // parents to reach the ElementPrefab.
    engine::GameObject* holder = engine::GameObject::Create("[ROOT]", root->transform());
    for (int stage = 0; stage < GiftModels::kStageCount; ++stage) {
        engine::GameObject* model = GiftModels::CreateStageModel(giftId, stage, holder->transform());
        model->AddComponent<game::Object>()->id = giftId;
        model->SetActive(stage == 0);
    }
    // Found by name, so CreateStageModel has to name the model of stage 0 "0".
    prefab->activeModel = holder->transform()->Find("0")->gameObject();
    // Has to follow the creation of all children, as objects added later would keep their own
    // layer. "Dynamic" is one of the two layers ObjectHighlight casts its ray against.
    SetLayerBelow(root, engine::LayerMask::NameToLayer("Dynamic"));
    return root;
}

}  // namespace game
