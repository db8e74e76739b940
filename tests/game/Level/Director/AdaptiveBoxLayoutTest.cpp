// The adaptive box: the size and distance multipliers from the first gifts' volume, the opening check
// for a wide gift, each refusal with its warning, and refill drops mapped into the resized box.
#include "tests/support/level/LevelHarness.h"

#include "game/Level/Director/GameScene.h"

#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"

#include <cmath>
#include <functional>

namespace game {
namespace {

using testing_support::LevelOptions;

constexpr const char* kRefused = "[GameManager] Invalid adaptive box inputs; keeping original layout.";
constexpr const char* kBadEstimate = "[GameManager] Invalid adaptive box estimate; keeping original layout.";

class AdaptiveBoxLayoutTest : public testing_support::LevelTest {
  protected:
    // 60 gifts, eight kinds; `settings` changes the director before it reads anything.
    GameManager* Start(std::function<void(GameManager&)> settings) {
        LevelOptions options;
        options.totalModels = 60;
        for (int id = 1001; id <= 1008; ++id) options.gifts.emplace_back(id, 8);
        options.onCreated = std::move(settings);
        StartLevel(options);
        EXPECT_EQ(RunToEnd(), InitialGameLoadState::Ready);
        return Director();
    }
    // The summed volume the defaults estimate, read from a first level.
    double ReferenceVolume() {
        GameManager* first = Start([](GameManager& d) { d.boxSizeMultiplierRange = {0.01f, 100.0f}; });
        const double v = first->estimatedInitialGiftVolume;
        TearDown();
        SetUp();
        log_->Clear();
        return v;
    }
    // referenceGiftVolume that makes the estimate m (item root at the box scale 1.5, r = 0.75).
    static float VolumeFor(double estimate, double m) {
        const double r = 1.5 * 0.5, a = 1.5 * 1.5 * 1.5;
        return static_cast<float>(estimate / (60.0 * r * r * r * a) / (m * m * m));
    }
};

TEST_F(AdaptiveBoxLayoutTest, OffLeavesTheBoxAndTheDropsAsTheyAre) {
    GameManager* d = Start([](GameManager& g) { g.adaptiveBoxLayout = false; });
    EXPECT_FALSE(d->boxLayoutApplied);
    EXPECT_EQ(d->boxLayoutMultiplier, 1);
    EXPECT_EQ(d->boxDistanceMultiplier, 1);
    EXPECT_FALSE(LogHas("[GameManager] Adaptive box"));
    EXPECT_FALSE(LogHas("keeping original layout"));
    const glm::vec3 p(1, 20, -2);
    EXPECT_EQ(d->GetBoxSpawnPosition(p), p);
}

struct MultiplierCase {
    const char* name;
    double m;  // the estimate before clamping
    float size, distance;
};

class AdaptiveMultiplierTest : public AdaptiveBoxLayoutTest,
                               public ::testing::WithParamInterface<MultiplierCase> {};

TEST_P(AdaptiveMultiplierTest, TheEstimateIsClampedIntoBothRanges) {
    const float volume = VolumeFor(ReferenceVolume(), GetParam().m);
    GameManager* d = Start([volume](GameManager& g) { g.referenceGiftVolume = volume; });
    ASSERT_TRUE(d->boxLayoutApplied);
    EXPECT_NEAR(d->boxLayoutMultiplier, GetParam().size, 1e-3f);
    EXPECT_NEAR(d->boxDistanceMultiplier, GetParam().distance, 1e-3f);
    // The gifts keep their world size: the item root shrinks as the box grows.
    EXPECT_NEAR(d->ItemsParent()->lossyScale().x, 1.5f, 1e-4f);
    EXPECT_TRUE(LogHas("[GameManager] Adaptive box: gifts=60, volume="));
}

// Eight times the reference volume: m = 2, clamped to 1.4, the distance to 1.3; a tiny volume is
// clamped up to 0.75 and 0.8; the reference itself keeps size and distance.
INSTANTIATE_TEST_SUITE_P(Table, AdaptiveMultiplierTest,
                         ::testing::Values(MultiplierCase{"EightTimes", 2.0, 1.4f, 1.3f},
                                           MultiplierCase{"Tiny", 0.1, 0.75f, 0.8f},
                                           MultiplierCase{"Reference", 1.0, 1.0f, 1.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdaptiveBoxLayoutTest, AGiftWiderThanTheOpeningRaisesTheSize) {
    // Eight times the spawn scale: the volume estimate stays at the reference (r grows with it), but
    // the largest gift plus 10 % is wider than the opening divided by 1.4.
    const float volume = VolumeFor(ReferenceVolume(), 1.0);
    GameManager* d = Start([volume](GameManager& g) {
        g.referenceGiftVolume = volume;
        g.spawnScale = 4.0f;
    });
    EXPECT_NEAR(d->boxLayoutMultiplier, 1.4f, 1e-4f);
    // The opening grew with the box, in the item root's frame that shrank by the same factor.
    EXPECT_NEAR(d->GetBoxOpeningInItemSpace() / d->boxLayoutMultiplier, 2 * GameScene::kInnerHalfWidth,
                1e-3f);
}

TEST_F(AdaptiveBoxLayoutTest, AWallWithoutColliderSkipsTheOpeningCheck) {
    engine::Templates::Register("Test/BoxWithoutCollider", [] {
        engine::GameObject* box = GameScene::BuildBox();
        auto* upper = box->transform()->GetChild(0)->GetComponent<BoxsControl>();
        engine::Object::DestroyImmediate(upper->wall3->GetComponent<engine::BoxCollider>());
        return box;
    });
    const float volume = VolumeFor(ReferenceVolume(), 1.0);
    GameManager* d = Start([volume](GameManager& g) {
        g.boxPrefab = "Test/BoxWithoutCollider";
        g.referenceGiftVolume = volume;
        g.spawnScale = 4.0f;
    });
    EXPECT_EQ(d->GetBoxOpeningInItemSpace(), 0);
    ASSERT_TRUE(d->boxLayoutApplied);
    EXPECT_NEAR(d->boxLayoutMultiplier, 1.0f, 1e-3f);
}

struct RefusalCase {
    const char* name;
    std::function<void(GameManager&)> settings;
    const char* warning;
};

class AdaptiveRefusalTest : public AdaptiveBoxLayoutTest,
                            public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(AdaptiveRefusalTest, KeepsTheBoxWithOneWarning) {
    GameManager* d = Start(GetParam().settings);
    EXPECT_FALSE(d->boxLayoutApplied);
    EXPECT_EQ(d->boxLayoutMultiplier, 1);
    EXPECT_EQ(LogCount("keeping original layout"), 1);
    EXPECT_TRUE(LogHas(GetParam().warning));
    EXPECT_NEAR(d->runtimeBox->localScale().x, d->boxScale, 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(
    Table, AdaptiveRefusalTest,
    ::testing::Values(
        RefusalCase{"Orthographic",
                    [](GameManager& g) { g.Camera->GetComponent<engine::Camera>()->SetOrthographic(true); },
                    kRefused},
        RefusalCase{"InvalidRange",
                    [](GameManager& g) {
                        g.boxSizeMultiplierRange = {2, 1};
                    },
                    kRefused},
        RefusalCase{"NoReferenceCount", [](GameManager& g) { g.referenceGiftCount = 0; }, kRefused},
        RefusalCase{"NearPlaneBeyondTheBox",
                    [](GameManager& g) { g.Camera->GetComponent<engine::Camera>()->SetNearClipPlane(100); },
                    kBadEstimate}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdaptiveBoxLayoutTest, RefillDropsAreMappedIntoTheResizedBox) {
    const float volume = VolumeFor(ReferenceVolume(), 2.0);
    glm::vec3 originalBox{0};
    GameManager* d = Start([volume](GameManager& g) { g.referenceGiftVolume = volume; });
    ASSERT_TRUE(d->boxLayoutApplied);
    originalBox = glm::vec3(glm::inverse(d->originalBoxWorldToLocal) * glm::vec4(0, 0, 0, 1));
    const glm::vec3 box = d->runtimeBox->position();
    EXPECT_NEAR(glm::distance(d->GetBoxSpawnPosition(originalBox), box), 0, 1e-4f);
    // One unit above the old box's origin is m units above the new one.
    const glm::vec3 above = d->GetBoxSpawnPosition(originalBox + glm::vec3(0, 1, 0));
    EXPECT_NEAR(glm::distance(above, box + glm::vec3(0, d->boxLayoutMultiplier, 0)), 0, 1e-4f);
}

}  // namespace
}  // namespace game
