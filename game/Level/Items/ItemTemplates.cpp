/*
 * Builds the candy, bomb and rocket models and their particle effects from primitives and
 * registers a builder for each. A model goes through a MeshBuilder, scaled by kItemSize, into
 * ItemRoot, which adds the kind, mesh, material and trigger; an effect is an empty root with one
 * child per Burst call. The materials are made once and shared. Register has to run before
 * ItemManager asks for a model, as AddItemModelToElement gives up when no template has the path.
 */
#include "game/Level/Items/ItemTemplates.h"

#include "game/Level/Items/ItemData.h"
#include "game/Level/Items/ItemModels.h"

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/SpriteLibrary.h"

#include <glm/gtc/matrix_transform.hpp>

#include <memory>

namespace game {

namespace {

using engine::Color;

// Made on first use and shared by all item models, so a change to it shows on each of them. The
// base colour is white because the kinds differ by vertex colour alone.
const std::shared_ptr<engine::Material>& ItemMaterial() {
    static const std::shared_ptr<engine::Material> m = [] {
        auto material = engine::Material::Create("Lit/Glossy");
        material->SetName("Special item");
        material->SetColor("_BaseColor", Color::white());
        material->SetFloat("_Smoothness", 0.8f);
        material->SetColor("_RimColor", Color(1, 1, 1, 0.35f));
        material->SetFloat("_RimPower", 2.5f);
        return material;
    }();
    return m;
}

// Vertex alpha 1 is the glossy shader's plastic, 0 its metal.
Color Plastic(int r, int g, int b) {
    return Color::FromBytes(r, g, b, 255);
}
Color Metal(int r, int g, int b) {
    return Color::FromBytes(r, g, b, 0);
}

// Item models are drawn at this size relative to their numbers below: big enough to read on a gift.
constexpr float kItemSize = 1.5f;

// The mesh arrives already enlarged by the builder's matrix while the radius does not, so the
// radius is multiplied here: 0.16 becomes 0.24. The ItemData set here is what ItemKindOf later
// reads to choose the effect.
engine::GameObject* ItemRoot(const char* name, ItemType kind, const engine::MeshBuilder& mb, float radius) {
    engine::GameObject* root = engine::GameObject::Create(name);
    root->AddComponent<ItemData>()->itemType = kind;
    root->AddComponent<engine::MeshFilter>()->SetSharedMesh(mb.Build(name));
    root->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(ItemMaterial());
    // A trigger: the item rides on its gift without changing the gift's body.
    auto* collider = root->AddComponent<engine::SphereCollider>();
    collider->SetRadius(radius * kItemSize);
    collider->SetIsTrigger(true);
    return root;
}

// A wrapped sweet: a striped ball with a twist of wrapper on each side.
engine::GameObject* BuildCandy() {
    engine::MeshBuilder mb;
    mb.SetMatrix(glm::scale(glm::mat4(1), glm::vec3(kItemSize)));
    mb.SetColor(Plastic(0xFF, 0x5C, 0xA8));
    mb.AddSphere({0, 0.12f, 0}, 0.12f, 18, 12);
    mb.SetColor(Plastic(0xFF, 0xF4, 0xFA));
    // The ring's outer edge is at 0.115 + 0.022 = 0.137, beyond the ball's 0.12, so it shows as a
    // raised stripe while its inner part is buried.
    mb.AddTorus({0, 0.12f, 0}, 0.115f, 0.022f, 20, 8);
    mb.SetColor(Plastic(0x6F, 0xC8, 0xFF));
    for (float side : {-1.0f, 1.0f}) {
        // Wide end outwards, the tip pinched against the ball.
        mb.PushMatrix(glm::rotate(glm::translate(glm::mat4(1), {side * 0.21f, 0.12f, 0}),
                                  glm::radians(side * 90.0f), glm::vec3(0, 0, 1)));
        // Turning by side times 90 degrees points the cone at the middle: on the right, a base at
        // 0.21 and a height of 0.1 put the tip at 0.11, just inside the ball's radius of 0.12,
        // which leaves no gap.
        mb.AddCone({0, 0, 0}, 0.07f, 0.1f, 10);
        mb.PopMatrix();
    }
    return ItemRoot("Candy", ItemType::Candy, mb, 0.16f);
}

// A round black bomb with a brass cap, a fuse and its spark.
engine::GameObject* BuildBomb() {
    engine::MeshBuilder mb;
    mb.SetMatrix(glm::scale(glm::mat4(1), glm::vec3(kItemSize)));
    mb.SetColor(Plastic(0x2B, 0x2B, 0x3A));
    mb.AddSphere({0, 0.13f, 0}, 0.13f, 18, 12);
    mb.SetColor(Metal(0xE8, 0xB8, 0x4A));
    // Heights before scaling: the ball ends at 0.26, the cap runs from 0.24 to 0.28, the fuse from
    // 0.28 to 0.35, and the spark sits around 0.37. Moving one part means moving those above it.
    mb.AddCylinder({0, 0.24f, 0}, 0.045f, 0.04f, 12);
    mb.SetColor(Plastic(0xC8, 0x9A, 0x6A));
    mb.AddCylinder({0, 0.28f, 0}, 0.012f, 0.07f, 6);
    mb.SetColor(Plastic(0xFF, 0xD8, 0x40));
    mb.AddSparkle({0, 0.37f, 0}, 0.06f);
    return ItemRoot("Bomb", ItemType::Bomb, mb, 0.16f);
}

// A red rocket pointing up: body, white nose, three fins.
engine::GameObject* BuildRocket() {
    engine::MeshBuilder mb;
    mb.SetMatrix(glm::scale(glm::mat4(1), glm::vec3(kItemSize)));
    mb.SetColor(Plastic(0xF0, 0x45, 0x45));
    mb.AddCylinder({0, 0.03f, 0}, 0.055f, 0.2f, 14);
    mb.SetColor(Plastic(0xFF, 0xFF, 0xFF));
    // The nose starts where the body ends, 0.03 + 0.2 = 0.23, and has the same radius, so a change
    // to the body has to be carried over here.
    mb.AddCone({0, 0.23f, 0}, 0.055f, 0.1f, 14);
    mb.SetColor(Metal(0x9A, 0xC8, 0xE8));
    for (int fin = 0; fin < 3; ++fin) {
        mb.PushMatrix(glm::rotate(glm::mat4(1), glm::radians(120.0f * fin), glm::vec3(0, 1, 0)));
        mb.AddBox({0.07f, 0.07f, 0}, {0.05f, 0.09f, 0.012f});
        mb.PopMatrix();
    }
    return ItemRoot("Rocket", ItemType::Rocket, mb, 0.15f);
}

constexpr const char* kSpark =
    R"({"size":[48,48],"layers":[{"shape":"circle","inset":8,"blur":12,"fill":"#FFFFFF"},
       {"shape":"star","points":4,"innerRatio":0.2,"inset":2,"fill":"#FFFFFF"}]})";

// Additive sparks glow; blended ones keep their colour over a bright heap.
const std::shared_ptr<engine::Material>& SparkMaterial(bool additive) {
    // Both materials are made on the first call, whichever is asked for. The sprite is white so
    // that the particle colours tint it.
    static const std::shared_ptr<engine::Material> glow = [] {
        auto material = engine::Material::Create("UI/Additive");
        material->SetName("Item effect glow");
        material->SetMainTexture(engine::SpriteLibrary::Rasterize(kSpark));
        return material;
    }();
    static const std::shared_ptr<engine::Material> blended = [] {
        auto material = engine::Material::Create("UI/Default");
        material->SetName("Item effect");
        material->SetMainTexture(engine::SpriteLibrary::Rasterize(kSpark));
        return material;
    }();
    return additive ? glow : blended;
}

// Filled by position, so the field order matters to every spec below; those that stop at b get no
// gravity and the additive material. Each duration is at least lifeMax, so particles born at time
// 0 are gone when the system's time is up.
struct BurstSpec {
    const char* name;
    float duration;
    int count;
    float speedMin, speedMax;
    float sizeMin, sizeMax;
    float lifeMin, lifeMax;
    Color a, b;
    float gravity = 0;
    bool additive = true;
};

void Burst(engine::Transform* parent, const BurstSpec& s) {
    auto* ps = engine::GameObject::Create(s.name, parent)->AddComponent<engine::ParticleSystem>();
    ps->main.playOnAwake = false;
    ps->main.loop = false;
    ps->main.duration = s.duration;
    ps->main.startLifetime = engine::MinMaxCurve::Between(s.lifeMin, s.lifeMax);
    ps->main.startSpeed = engine::MinMaxCurve::Between(s.speedMin, s.speedMax);
    ps->main.startSize = engine::MinMaxCurve::Between(s.sizeMin, s.sizeMax);
    ps->main.startRotation = engine::MinMaxCurve::Between(-45, 45);
    ps->main.startColor = engine::MinMaxGradient::Between(s.a, s.b);
    ps->main.gravityModifier = s.gravity;
    // World space leaves flying particles where they are if the effect object moves.
    ps->main.simulationSpace = engine::ParticleSystemSimulationSpace::World;
    ps->main.maxParticles = s.count * 2;
    ps->emission.rateOverTime = 0;
    // With the steady rate at zero, this single burst at time 0 is the whole output; the cap of
    // twice the count leaves room, 52 for the 26 of the fire.
    ps->emission.bursts.push_back(engine::Burst{0, static_cast<float>(s.count), 1, 0.01f, 1});
    ps->shape.shapeType = engine::ParticleShape::Sphere;
    ps->shape.radius = 0.2f;
    ps->sizeOverLifetime.enabled = true;
    // A particle of size 0.5 that lives 1 s starts at 0.25, swells to 0.6 at 0.2 s and shrinks to
    // nothing at the end.
    ps->sizeOverLifetime.size = engine::MinMaxCurve::Of(engine::AnimationCurve{
        engine::Keyframe{0, 0.5f, 0, 0}, engine::Keyframe{0.2f, 1.2f, 0, 0}, engine::Keyframe{1, 0, 0, 0}});
    ps->colorOverLifetime.enabled = true;
    // The white keys leave the start colour alone; only alpha changes, full for the first half of
    // a life and then down to zero.
    ps->colorOverLifetime.color = engine::MinMaxGradient(
        engine::Gradient({{Color::white(), 0}, {Color::white(), 1}}, {{1, 0}, {1, 0.5f}, {0, 1}}));
    ps->renderer.material = SparkMaterial(s.additive);
}

engine::GameObject* BuildBombEffect() {
    engine::GameObject* root = engine::GameObject::Create("BombEffect");
    // Fire, embers and smoke are blended and only the flash adds light. The embers alone have
    // gravity, and the smoke's colours are partly transparent from the start.
    Burst(root->transform(),
          {"Fire", 1.2f, 26, 2.0f, 4.5f, 0.35f, 0.7f, 0.4f, 0.8f, Color::FromBytes(0xFF, 0x8A, 0x1E),
           Color::FromBytes(0xF0, 0x3C, 0x28), 0, false});
    Burst(root->transform(), {"Flash", 0.8f, 10, 1.5f, 3.0f, 0.3f, 0.5f, 0.2f, 0.4f,
                              Color::FromBytes(0xFF, 0xD0, 0x60), Color::FromBytes(0xFF, 0x90, 0x30)});
    Burst(root->transform(),
          {"Embers", 1.6f, 30, 2.5f, 5.5f, 0.12f, 0.24f, 0.7f, 1.4f, Color::FromBytes(0xFF, 0xC0, 0x30),
           Color::FromBytes(0xFF, 0x60, 0x20), 0.6f, false});
    Burst(root->transform(),
          {"Smoke", 2.0f, 12, 0.6f, 1.4f, 0.5f, 0.9f, 1.2f, 2.0f, Color::FromBytes(0x70, 0x60, 0x78, 0xB0),
           Color::FromBytes(0x48, 0x40, 0x50, 0x90), 0, false});
    return root;
}

engine::GameObject* BuildCandyEffect() {
    engine::GameObject* root = engine::GameObject::Create("CandyEffect");
    Burst(root->transform(), {"Sparkles", 1.2f, 34, 2.5f, 5.0f, 0.25f, 0.45f, 0.5f, 1.0f,
                              Color::FromBytes(0x8A, 0xD8, 0xFF), Color::FromBytes(0xFF, 0x8A, 0xC8)});
    return root;
}

engine::GameObject* BuildRocketEffect() {
    engine::GameObject* root = engine::GameObject::Create("RocketEffect");
    Burst(root->transform(), {"Blast", 1.4f, 44, 3.5f, 6.5f, 0.3f, 0.55f, 0.5f, 1.1f,
                              Color::FromBytes(0xFF, 0xE0, 0x70), Color::FromBytes(0xFF, 0x50, 0x40)});
    return root;
}

}  // namespace

// The keys come from the path functions, GetItemPath being the one AddItemModelToElement also
// asks, so registration and lookup cannot drift apart.
void ItemTemplates::Register() {
    engine::Templates::Register(GetItemPath(ItemType::Candy), [] { return BuildCandy(); });
    engine::Templates::Register(GetItemPath(ItemType::Bomb), [] { return BuildBomb(); });
    engine::Templates::Register(GetItemPath(ItemType::Rocket), [] { return BuildRocket(); });
    engine::Templates::Register(GetItemEffectPath(ItemType::Candy), [] { return BuildCandyEffect(); });
    engine::Templates::Register(GetItemEffectPath(ItemType::Bomb), [] { return BuildBombEffect(); });
    engine::Templates::Register(GetItemEffectPath(ItemType::Rocket), [] { return BuildRocketEffect(); });
}

}  // namespace game
