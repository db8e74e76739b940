// The box halves: progress only rises, the lower half lifts once per step unless the check zone holds
// something, a half with no distance keeps its walls, the walls keep to their speed limit, and the
// zone frees the lift when what was in it is destroyed.
#include "game/Core/EventManager.h"
#include "game/Level/Director/BoxsControl.h"
#include "game/Level/Director/CheckItems.h"
#include "game/Level/Director/GameScene.h"

#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsMaterial.h"
#include "engine/physics/Rigidbody.h"
#include "tests/support/RuntimeFixture.h"

namespace game {
namespace {

class BoxsControlTest : public testing_support::RuntimeTest {
  protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        GameScene::Register();
        box_ = engine::Templates::Instantiate(GameScene::BoxTemplate);
        upper_ = box_->transform()->GetChild(0)->GetComponent<BoxsControl>();
        lower_ = box_->transform()->GetChild(1)->GetComponent<BoxsControl>();
        zone_ = box_->GetComponentInChildren<CheckItems>();
    }
    // How far wall 1 of a half has moved in along +z.
    static float Moved(BoxsControl* half) {
        return half->transform()->InverseTransformPoint(half->wall1->transform()->position()).z -
               half->originalposition1.z;
    }
    // A small body inside the check zone.
    engine::GameObject* PutInZone() {
        engine::GameObject* gift = engine::GameObject::Create("gift");
        gift->transform()->SetPosition(zone_->transform()->position());
        gift->AddComponent<engine::BoxCollider>()->SetSize(glm::vec3(0.2f));
        auto* body = gift->AddComponent<engine::Rigidbody>();
        body->SetUseGravity(false);
        gift->SetLayer(engine::LayerMask::NameToLayer("Dynamic"));
        return gift;
    }

    engine::GameObject* box_ = nullptr;
    BoxsControl* upper_ = nullptr;
    BoxsControl* lower_ = nullptr;
    CheckItems* zone_ = nullptr;
};

TEST_F(BoxsControlTest, TheWallsGetAFrictionlessBouncelessMaterialAndKinematicBodies) {
    for (BoxsControl* half : {upper_, lower_}) {
        ASSERT_NE(half->wallMaterial(), nullptr);
        EXPECT_EQ(half->wallMaterial()->name, "Box side walls (runtime)");
        EXPECT_EQ(half->wallMaterial()->dynamicFriction, 0);
        EXPECT_EQ(half->wallMaterial()->bounciness, 0);
        EXPECT_EQ(half->wallMaterial()->frictionCombine, engine::PhysicsMaterialCombine::Minimum);
        for (int i = 0; i < 4; ++i) {
            auto* body = half->Wall(i)->GetComponent<engine::Rigidbody>();
            ASSERT_NE(body, nullptr);
            EXPECT_TRUE(body->isKinematic());
            EXPECT_EQ(half->Wall(i)->GetComponent<engine::BoxCollider>()->sharedMaterial(),
                      half->wallMaterial());
        }
    }
    EXPECT_NE(lower_->liftBody(), nullptr);
    EXPECT_EQ(upper_->liftBody(), nullptr);
}

TEST_F(BoxsControlTest, ProgressOnlyRisesAndTheLowerHalfLiftsOncePerStep) {
    const float height = lower_->originalHeight;
    EventManager::PercentChanged(0.25f);
    EventManager::PercentChanged(0.25f);
    EXPECT_FLOAT_EQ(lower_->targetPercent(), 0.25f);
    EXPECT_FLOAT_EQ(lower_->originalHeight, height + 0.05f);
    EventManager::PercentChanged(0.5f);
    EventManager::PercentChanged(0.25f);
    EXPECT_FLOAT_EQ(upper_->targetPercent(), 0.5f);
    EXPECT_FLOAT_EQ(lower_->originalHeight, height + 0.10f);
    EventManager::PercentChanged(std::numeric_limits<float>::quiet_NaN());
    EventManager::PercentChanged(7.0f);
    EXPECT_FLOAT_EQ(upper_->targetPercent(), 1.0f);
    StepSeconds(6, 0.02f);
    // The lift stops once a step would move it less than the tolerance: within a few thousandths.
    EXPECT_NEAR(lower_->transform()->localPosition().y, height + 0.15f, 3e-3f);
    EXPECT_NEAR(Moved(upper_), GameScene::kCloseDistance, 1e-3f);
    EXPECT_NEAR(Moved(lower_), GameScene::kCloseDistance, 1e-3f);
}

TEST_F(BoxsControlTest, AnOccupiedZoneHoldsTheLiftButNotTheWallsAndAGiftDestroyedThereFreesIt) {
    const float height = lower_->originalHeight;
    engine::GameObject* gift = PutInZone();
    StepFrames(3, 0.02f);
    ASSERT_FALSE(lower_->isrise);
    EventManager::PercentChanged(0.5f);
    EXPECT_FLOAT_EQ(lower_->originalHeight, height) << "no rise while the zone holds something";
    StepSeconds(3, 0.02f);
    EXPECT_NEAR(lower_->transform()->localPosition().y, height, 1e-4f);
    EXPECT_NEAR(Moved(upper_), GameScene::kCloseDistance * 0.5f, 1e-3f);
    // Raise the target while held: the lift goes there once the zone is empty.
    lower_->originalHeight = height + 0.2f;
    engine::Object::Destroy(gift);
    StepFrames(3, 0.02f);
    EXPECT_TRUE(lower_->isrise);
    StepSeconds(3, 0.02f);
    EXPECT_NEAR(lower_->transform()->localPosition().y, height + 0.2f, 3e-3f);
}

TEST_F(BoxsControlTest, AHalfWithoutDistanceKeepsItsWalls) {
    upper_->upperdistance = 0;
    EventManager::PercentChanged(1.0f);
    StepSeconds(3, 0.02f);
    EXPECT_EQ(upper_->currentPercent(), 0);
    EXPECT_NEAR(Moved(upper_), 0, 1e-5f);
}

TEST_F(BoxsControlTest, WallsKeepTheirSpeedLimit) {
    // Unit scale and d = 1: at 0.45 units a second the walls need at least 1 / 0.45 s.
    box_->transform()->SetLocalScale(glm::vec3(1));
    upper_->upperdistance = 1;
    EventManager::PercentChanged(1.0f);
    double seconds = 0;
    while (Moved(upper_) < 0.999f && seconds < 10) {
        StepFrames(1, 0.02f);
        seconds += 0.02;
    }
    EXPECT_GE(seconds, 2.2);
    EXPECT_LT(seconds, 10);
}

}  // namespace
}  // namespace game
