/*
 * Checks gift models from the data that describes them to the object placed in a scene.
 * GiftModelTable turns a gift id into a spec, from its table entry or, failing that, from a hash
 * of the id. GiftModelBuilder makes the stage meshes out of a spec, and GiftModels hands out
 * finished stages with mesh, collision hull and materials. The first four tests look at data alone
 * and are plain tests, while the last creates game objects and casts a ray, so it runs on the
 * RuntimeTest fixture.
 */
#include "game/Gifts/GiftModelBuilder.h"
#include "game/Gifts/GiftModelTable.h"
#include "game/Gifts/GiftModels.h"

#include "engine/core/GameObject.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "tests/support/RuntimeFixture.h"

#include <gtest/gtest.h>

#include <set>

namespace game {
namespace {

using testing_support::RuntimeTest;

// Every gift of the catalogue, and one id the table does not know.
const int kGiftIds[] = {1001, 1002, 1003, 1004, 1005, 1006, 1007, 1008, 4242};

TEST(GiftModelsTest, EveryGiftHasFourStagesWithinTheLimits) {
    for (int id : kGiftIds) {
        SCOPED_TRACE(id);
        // Starting values let stage 0 pass the growth checks: any triangle count above 0 is
        // growth, and even a gift with no trim has more gold than -1.
        int previousTriangles = 0, previousGold = -1;
        engine::Bounds first;
        for (int stage = 0; stage < GiftModels::kStageCount; ++stage) {
            SCOPED_TRACE(stage);
            const GiftStageModel& m = GiftModels::Get(id, stage);
            ASSERT_TRUE(m.mesh);
            const int triangles = m.mesh->triangleCount();
            int gold = 0;  // vertices of metal trim
            // Alpha below 0.5 marks a trim vertex; each comparison adds 0 or 1 to the count.
            for (const auto& c : m.mesh->colors()) gold += c.a < 0.5f;
            EXPECT_LE(triangles, GiftModels::kMaxTriangles);
            // Each stage richer than the one before: more parts, or the trim turned gold.
            EXPECT_GE(triangles, previousTriangles);
            EXPECT_TRUE(triangles > previousTriangles || gold > previousGold);
            if (stage == 2) {
                EXPECT_GT(gold, 0);
            }
            previousTriangles = triangles;
            previousGold = gold;
            const engine::Bounds b = m.mesh->bounds();
            // Both corners are checked on every axis, so the mesh has to fit a unit cube centred
            // on the origin, with 1e-4 for rounding.
            EXPECT_TRUE(glm::all(glm::lessThanEqual(glm::abs(b.min()), glm::vec3(0.5f + 1e-4f))));
            EXPECT_TRUE(glm::all(glm::lessThanEqual(glm::abs(b.max()), glm::vec3(0.5f + 1e-4f))));
            // Stored before the comparison, so stage 0 is measured against itself and later stages
            // against stage 0, not against their neighbour.
            if (stage == 0) first = b;
            // The same silhouette: the outer size moves by a few percent at most.
            EXPECT_LT(glm::length(b.size() - first.size()), 0.2f);
            EXPECT_LE(m.collision->vertexCount(), GiftModels::kMaxHullPoints);
            EXPECT_GE(m.collision->vertexCount(), 8);
            EXPECT_EQ(m.materials.size(), stage == 3 ? 2u : 1u);  // gems from the last stage
            EXPECT_FLOAT_EQ(m.scaleInGame, 1.5f);
        }
    }
}

TEST(GiftModelsTest, TheCatalogueGiftsHaveTheirOwnShapesAndColours) {
    std::set<std::string> shapes;
    std::set<std::tuple<int, int, int>> colours;
    for (int id = 1001; id <= 1008; ++id) {
        GiftModelSpec spec = GiftModelTable::Get().SpecFor(id);
        EXPECT_TRUE(spec.fromTable) << id;
        shapes.insert(spec.shape);
        auto c = spec.primary.ToColor32();
        colours.insert({c.r, c.g, c.b});
    }
    // Sets drop duplicates, so eight entries from eight ids mean that no two gifts share a shape;
    // the colours work the same way, compared by red, green and blue.
    EXPECT_EQ(shapes.size(), 8u);
    EXPECT_EQ(colours.size(), 8u);
}

TEST(GiftModelsTest, AnUnknownIdGetsAStableHashedModel) {
    GiftModelSpec a = GiftModelTable::Get().SpecFor(777001);
    GiftModelSpec again = GiftModelTable::Get().SpecFor(777001);
    EXPECT_FALSE(a.fromTable);
    EXPECT_EQ(a.shape, again.shape);
    EXPECT_EQ(a.primary, again.primary);
    std::set<std::string> shapes;
    for (int id = 5000; id < 5040; ++id) shapes.insert(GiftModelTable::Get().SpecFor(id).shape);
    EXPECT_GE(shapes.size(), 3u);  // the hash spreads ids over the shapes
}

TEST(GiftModelsTest, ABrokenTableFallsBackToHashedModels) {
    // The text stops in the middle of an entry. Parse still has to return a usable table, so even
    // the catalogue id 1001 gets a hashed spec.
    GiftModelTable broken = GiftModelTable::Parse("{\"Gifts\": [ {\"Id\": ");
    GiftModelSpec spec = broken.SpecFor(1001);
    EXPECT_FALSE(spec.fromTable);
    const auto& known = GiftModelTable::KnownShapes();
    EXPECT_NE(std::find(known.begin(), known.end(), spec.shape), known.end());
    GiftModelTable odd =
        GiftModelTable::Parse(R"({"Gifts": [{"Id": 9, "Shape": "spaceship", "Colors": ["zz"]}]})");
    // Well-formed JSON, but neither the shape nor the colour is known, so the entry for id 9 does
    // not count as coming from the table.
    EXPECT_FALSE(odd.SpecFor(9).fromTable);
    EXPECT_EQ(GiftModelBuilder::Build(odd.SpecFor(9))[0]->triangleCount() > 0, true);
}

class GiftStageModelTest : public RuntimeTest {};

TEST_F(GiftStageModelTest, AStageModelCarriesMeshColliderAndASwitchedOffOutline) {
    engine::GameObject* root = engine::GameObject::Create("[ROOT]");
    engine::GameObject* model = GiftModels::CreateStageModel(1005, 2, root->transform());
    EXPECT_EQ(model->name(), "2");
    // Compares addresses, not contents: the scene object shares the mesh that Get hands out
    // instead of holding a copy.
    EXPECT_EQ(model->GetComponent<engine::MeshFilter>()->sharedMesh(), GiftModels::Get(1005, 2).mesh.get());
    EXPECT_EQ(model->GetComponent<engine::MeshRenderer>()->sharedMaterial()->shader()->RawName(),
              GiftModels::kGlossyShader);
    EXPECT_EQ(model->GetComponent<engine::MeshRenderer>()->sharedMaterial()->GetColor("_BaseColorTint"),
              GiftModels::RestTint());
    auto* collider = model->GetComponent<engine::MeshCollider>();
    ASSERT_TRUE(collider);
    EXPECT_LE(collider->hullPoints().size(), 32u);
    auto* outline = model->GetComponent<engine::Outline>();
    ASSERT_TRUE(outline);
    EXPECT_FALSE(outline->enabled());
    EXPECT_EQ(outline->outlineMode(), engine::Outline::Mode::OutlineAll);
    // The collider is the gift's shape: a ray through the middle meets it inside the unit cube.
    model->transform()->SetPosition({0, 0, 5});
    auto hit = engine::Physics::Raycast(engine::Ray{{0, 0, 0}, {0, 0, 1}});
    ASSERT_TRUE(hit.has_value());
    // The model's centre is 5 away and its half depth is at most 0.5, so the nearest possible hit
    // is at about 4.5; a hit before 5 is on the front half.
    EXPECT_GT(hit->distance, 4.49f);
    EXPECT_LT(hit->distance, 5.0f);
}

}  // namespace
}  // namespace game
