// The gifts' stage models as the level, the previews and the gift pictures use them: meshes built once
// per gift from the model table and kept, two shared materials (the glossy body and the gems; the
// touch picker pulses their "_BaseColorTint", which sits below white), and scene objects carrying the
// mesh, a convex collider of 16 points and an outline that starts switched off.
#pragma once

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

#include <memory>
#include <vector>

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

struct GiftStageModel {
    std::shared_ptr<engine::Mesh> mesh;
    std::shared_ptr<engine::Mesh> collision;  // the hull's points
    std::vector<std::shared_ptr<engine::Material>> materials;
    float scaleInGame = 1.5f;  // the stage's scale in the box before the level's spawn scale
};

class GiftModels {
  public:
    static constexpr int kStageCount = 4;
    static constexpr int kMaxTriangles = 1500;
    // Within the 32 a gift may have: 16 halve the heap's contact tests and still follow the silhouette.
    static constexpr int kMaxHullPoints = 16;
    // The two shaders of the gift materials (the settings the touch picker compares against).
    static constexpr const char* kGlossyShader = "Lit/Glossy";
    static constexpr const char* kGemShader = "Lit/Gem";
    // The tint the gift materials rest at; the highlight pulses it towards white.
    static engine::Color RestTint() { return {0.84f, 0.84f, 0.84f, 1}; }

    // The model of a gift at a stage (0 to 3; others are clamped), built on first use.
    static const GiftStageModel& Get(int giftId, int stage);
    static std::shared_ptr<engine::Material> GlossyMaterial();
    static std::shared_ptr<engine::Material> GemMaterial();

    // A scene object named after the stage ("0" to "3") with the model's mesh, materials, convex
    // collider and a disabled outline (all around, white, 2 pixels).
    static engine::GameObject* CreateStageModel(int giftId, int stage, engine::Transform* parent);
};

}  // namespace game
