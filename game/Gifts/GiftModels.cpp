/*
 * Builds a gift's four stage models together on the first request, keeps them by gift id, and
 * makes scene objects from them. Get takes the spec from the table, has the builder make the
 * meshes, and derives a collision hull for each. All gifts share the same two material objects, so
 * a change to one of them shows on every gift that uses it. CreateStageModel goes through Get, so
 * objects of the same gift and stage share their meshes.
 */
#include "game/Gifts/GiftModels.h"

#include "game/Gifts/GiftModelBuilder.h"
#include "game/Gifts/GiftModelTable.h"

#include "engine/core/GameObject.h"
#include "engine/physics/ConvexHull.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"

#include <algorithm>
#include <array>
#include <string>
#include <unordered_map>

namespace game {

namespace {
using Stages = std::array<GiftStageModel, GiftModels::kStageCount>;

// A function-local static, so the map exists from the first call on, whichever caller comes first.
std::unordered_map<int, Stages>& Cache() {
    static std::unordered_map<int, Stages> cache;
    return cache;
}
}  // namespace

std::shared_ptr<engine::Material> GiftModels::GlossyMaterial() {
    static const std::shared_ptr<engine::Material> m = [] {
        auto mat = engine::Material::Create(kGlossyShader);
        mat->SetName("Gift body");
        mat->SetColor("_BaseColor", engine::Color::white());  // the colours are in the vertices
        mat->SetColor("_BaseColorTint", RestTint());
        mat->SetFloat("_Smoothness", 0.72f);
        mat->SetColor("_RimColor", engine::Color(1, 0.95f, 0.9f, 0.22f));
        mat->SetFloat("_RimPower", 3.0f);
        return mat;
    }();
    return m;
}

std::shared_ptr<engine::Material> GiftModels::GemMaterial() {
    static const std::shared_ptr<engine::Material> m = [] {
        auto mat = engine::Material::Create(kGemShader);
        mat->SetName("Gift gems");
        mat->SetColor("_BaseColor", engine::Color::white());
        mat->SetColor("_BaseColorTint", RestTint());
        mat->SetColor("_FresnelColor", engine::Color(1, 1, 1, 0.75f));
        mat->SetFloat("_FresnelPower", 2.2f);
        mat->SetFloat("_SparkleIntensity", 1.6f);
        mat->SetFloat("_SparkleScale", 60.0f);
        return mat;
    }();
    return m;
}

const GiftStageModel& GiftModels::Get(int giftId, int stage) {
    // The clamp comes before the lookup, so stage 7 returns stage 3 and the index below stays in
    // range.
    stage = std::clamp(stage, 0, kStageCount - 1);
    auto& cache = Cache();
    auto it = cache.find(giftId);
    if (it == cache.end()) {
        const GiftModelSpec spec = GiftModelTable::Get().SpecFor(giftId);
        auto meshes = GiftModelBuilder::Build(spec);
        Stages stages;
        for (int s = 0; s < kStageCount; ++s) {
            GiftStageModel& m = stages[static_cast<size_t>(s)];
            m.mesh = meshes[static_cast<size_t>(s)];
            m.collision = engine::Mesh::Create(m.mesh->RawName() + "_Hull");
            // The hull is computed once per stage here and holds vertices only, no triangles. The
            // bounds are recalculated after the vertices are set because they depend on them.
            m.collision->SetVertices(engine::ConvexHull::Compute(m.mesh->vertices(), kMaxHullPoints));
            m.collision->RecalculateBounds();
            m.materials = {GlossyMaterial()};
            // The list follows the sub-meshes in order: body first, gems second. A mesh without a
            // gem sub-mesh gets the body material alone.
            if (m.mesh->subMeshCount() > 1) m.materials.push_back(GemMaterial());
            m.scaleInGame = spec.scales[static_cast<size_t>(s)];
        }
        it = cache.emplace(giftId, std::move(stages)).first;
    }
    // References into an unordered_map survive later inserts, so a returned model stays valid
    // while other gifts are added.
    return it->second[static_cast<size_t>(stage)];
}

engine::GameObject* GiftModels::CreateStageModel(int giftId, int stage, engine::Transform* parent) {
    const GiftStageModel& model = Get(giftId, stage);
    // The name uses the same clamp as Get, so it matches the model really used. scaleInGame is not
    // applied here; the caller has to scale the object.
    engine::GameObject* go =
        engine::GameObject::Create(std::to_string(std::clamp(stage, 0, kStageCount - 1)), parent);
    go->AddComponent<engine::MeshFilter>()->SetSharedMesh(model.mesh);
    go->AddComponent<engine::MeshRenderer>()->SetSharedMaterials(model.materials);
    auto* collider = go->AddComponent<engine::MeshCollider>();
    // The point limit is set before the mesh, so it is already in force when the hull's points
    // arrive.
    collider->SetMaxHullPoints(kMaxHullPoints);
    collider->SetSharedMesh(model.collision);
    auto* outline = go->AddComponent<engine::Outline>();
    outline->SetOutlineMode(engine::Outline::Mode::OutlineAll);
    outline->SetOutlineColor(engine::Color::white());
    outline->SetOutlineWidth(2);
    // Mode, colour and width are already set, so a highlight only has to enable the component.
    outline->SetEnabled(false);
    return go;
}

}  // namespace game
