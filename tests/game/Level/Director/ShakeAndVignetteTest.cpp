// The box shake and the danger vignette in the level scene: one shake per cooldown, a zero reading
// pushes straight up, a tapped gift leaves the shake; the vignette is off at start, pulses once for a
// repeated danger and fades out from wherever it stands.
#include "tests/support/level/LevelHarness.h"

#include "game/Level/Director/GlobalVolumeManager.h"
#include "game/Level/Director/ShakeManager.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Volume.h"

namespace game {
namespace {

using testing_support::LevelOptions;

class ShakeAndVignetteTest : public testing_support::LevelTest {
  protected:
    void SetUp() override {
        LevelTest::SetUp();
        LevelOptions options;
        options.totalModels = 24;
        options.gifts = {{1001, 12}, {1002, 12}};
        StartLevel(options);
        ASSERT_EQ(RunToEnd(), InitialGameLoadState::Ready);
        Step(40);  // every gift has taken up its physics (held still: logic mode)
        shake_ = ShakeManager::Instance();
        volume_ = engine::GameObject::FindObjectOfType<GlobalVolumeManager>();
        ASSERT_NE(volume_, nullptr);
    }
    static glm::vec3 Velocity(ElementPrefab* gift) {
        return gift->GetComponent<engine::Rigidbody>()->velocity();
    }

    ShakeManager* shake_ = nullptr;
    GlobalVolumeManager* volume_ = nullptr;
};

TEST_F(ShakeAndVignetteTest, EveryGiftHandedToTheBoxIsRegistered) {
    EXPECT_EQ(shake_->affectedRigidbodies.size(), 24u);
}

TEST_F(ShakeAndVignetteTest, TwoJoltsThreeTenthsApartShakeOnce) {
    SetAcceleration({2, 0, 0});
    Step();
    SetAcceleration({0, 0, 0});
    Step(17);  // 0.3 s
    SetAcceleration({2, 0, 0});
    Step();
    SetAcceleration({0, 0, 0});
    Step();
    EXPECT_EQ(shake_->ShakeCount(), 1);
    Step(30);
    SetAcceleration({0, 0, 2});
    Step();
    EXPECT_EQ(shake_->ShakeCount(), 2) << "after the cooldown a jolt shakes again";
}

TEST_F(ShakeAndVignetteTest, AShakeOnAZeroReadingPushesStraightUp) {
    // Up to 2 g in steps below the threshold, then a drop to zero: the shake reads zero.
    SetAcceleration({1, 0, 0});
    Step();
    SetAcceleration({2, 0, 0});
    Step();
    ASSERT_EQ(shake_->ShakeCount(), 0);
    SetAcceleration({0, 0, 0});
    Step();
    ASSERT_EQ(shake_->ShakeCount(), 1);
    for (ElementPrefab* gift : Gifts()) {
        const glm::vec3 v = Velocity(gift);
        EXPECT_NEAR(v.x, 0, 1e-4f);
        EXPECT_NEAR(v.z, 0, 1e-4f);
        EXPECT_GT(v.y, 0);
    }
}

TEST_F(ShakeAndVignetteTest, ATappedGiftIsNoLongerShakenOthersOfItsKindStillAre) {
    std::vector<ElementPrefab*> gifts = Gifts();
    ElementPrefab* tapped = gifts[0];
    ElementPrefab* sameKind = nullptr;
    for (ElementPrefab* g : gifts)
        if (g != tapped && g->id == tapped->id) sameKind = g;
    ASSERT_NE(sameKind, nullptr);
    TapGift(tapped);
    EXPECT_EQ(shake_->affectedRigidbodies.size(), 23u);
    SetAcceleration({0, 0, 3});
    Step();
    ASSERT_EQ(shake_->ShakeCount(), 1);
    EXPECT_EQ(Velocity(tapped), glm::vec3(0));
    EXPECT_GT(Velocity(sameKind).z, 0);
}

TEST_F(ShakeAndVignetteTest, TheVignetteIsOffAtStartPulsesOnceAndFadesOut) {
    EXPECT_EQ(volume_->Intensity(), 0);
    EventManager::TriggerGameIsInDanger(true);
    EventManager::TriggerGameIsInDanger(true);
    EXPECT_EQ(volume_->PulseCount(), 1);
    float low = 1, high = 0;
    for (int f = 0; f < 180; ++f) {
        Step();
        low = std::min(low, volume_->Intensity());
        high = std::max(high, volume_->Intensity());
    }
    EXPECT_GE(low, 0.3f - 1e-4f);
    EXPECT_LE(high, 0.5f + 1e-4f);
    EXPECT_GT(high - low, 0.15f) << "it pulses";
    EventManager::TriggerGameIsInDanger(false);
    EXPECT_FALSE(volume_->IsPulsing());
    Step(40);
    EXPECT_EQ(volume_->Intensity(), 0);
}

TEST_F(ShakeAndVignetteTest, DangerOffWhileIdleStillFadesFromWhereItStands) {
    volume_->vignette->SetIntensity(0.4f);
    EventManager::TriggerGameIsInDanger(false);
    Step(15);  // a quarter of a second: half way down the smooth curve
    EXPECT_GT(volume_->Intensity(), 0.05f);
    EXPECT_LT(volume_->Intensity(), 0.35f);
    Step(20);
    EXPECT_EQ(volume_->Intensity(), 0);
    EXPECT_EQ(volume_->PulseCount(), 0);
}

}  // namespace
}  // namespace game
