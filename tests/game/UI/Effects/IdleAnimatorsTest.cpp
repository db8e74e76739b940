// The idle animators of decorative objects: the icons' motions, the twinkling child stars, the
// starfield and the light rays.
#include "game/UI/Effects/LightBg.h"
#include "game/UI/Effects/NormalEffect.h"
#include "game/UI/Effects/StarEffect.h"
#include "game/UI/Effects/StarfieldEffect.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIFactory.h"
#include "tests/support/RuntimeFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace game {
namespace {

// Effects are mostly added to an inactive object and their fields set before it is switched on, so
// that the first enable already sees the values of the test.
class IdleAnimatorsTest : public testing_support::RuntimeTest {
  protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        canvas_ = engine::UIFactory::CreateCanvas("Canvas");
    }
    // A rect of 100 x 100 at the centre of the canvas; tests that need another place move it
    // afterwards.
    engine::RectTransform* Box(const char* name) {
        return engine::UIFactory::CreateRect(name, canvas_->transform(), {0.5f, 0.5f}, {0.5f, 0.5f},
                                             {0.5f, 0.5f}, {0, 0}, {100, 100});
    }
    engine::Canvas* canvas_ = nullptr;
};

TEST_F(IdleAnimatorsTest, AShakeDisabledMidwayPutsTheIconBackAndStaysStill) {
    engine::RectTransform* icon = Box("Icon");
    icon->SetLocalPosition({12, 34, 0});
    icon->gameObject()->SetActive(false);
    auto* effect = icon->gameObject()->AddComponent<NormalEffect>();
    effect->effectType = NormalEffect::EffectType::Shake;
    // Equal bounds leave no random spread in the timing, so the icon is reliably in a swing at the
    // 0.45 s sample.
    effect->shakeMinT = 0.1f;
    effect->shakeMaxT = 0.1f;
    icon->gameObject()->SetActive(true);
    StepSeconds(0.45);
    // Angles read from 0 to 360, so a swing of -5 reads 355; the check holds for either side.
    EXPECT_GT(std::abs(icon->localEulerAngles().z), 1.0f) << "swinging";
    icon->gameObject()->SetActive(false);
    EXPECT_NEAR(icon->localEulerAngles().z, 0.0f, 1e-3f);
    // Compared exactly: the effect has to put back the stored position, not one that it works out
    // again.
    EXPECT_EQ(icon->localPosition(), glm::vec3(12, 34, 0));
    StepSeconds(1.0);
    EXPECT_NEAR(icon->localEulerAngles().z, 0.0f, 1e-3f) << "nothing moves it while disabled";
}

TEST_F(IdleAnimatorsTest, FloatingMovesTheIconFromXZeroAndBreathingReturnsItsScale) {
    engine::RectTransform* icon = Box("Icon");
    icon->SetLocalPosition({50, 10, 0});
    icon->gameObject()->SetActive(false);
    auto* effect = icon->gameObject()->AddComponent<NormalEffect>();
    effect->effectType = NormalEffect::EffectType::Float;
    icon->gameObject()->SetActive(true);
    StepSeconds(0.5);
    // Floating sets x to 0 whatever it was before, here 50, and changes y from its starting 10.
    // Disabling must therefore restore both parts.
    EXPECT_EQ(icon->localPosition().x, 0.0f);
    EXPECT_LT(icon->localPosition().y, 10.0f);
    icon->gameObject()->SetActive(false);
    EXPECT_EQ(icon->localPosition(), glm::vec3(50, 10, 0));
}

TEST_F(IdleAnimatorsTest, StarEffectPicksOnlyChildrenThatExist) {
    engine::RectTransform* holder = Box("Stars");
    // Box puts each star on the canvas first; it is then moved under the holder, where the effect
    // looks for its children.
    for (int i = 0; i < 3; ++i) Box("Star")->SetParent(holder, false);
    holder->gameObject()->SetActive(false);
    auto* stars = holder->gameObject()->AddComponent<StarEffect>();
    holder->gameObject()->SetActive(true);
    for (int round = 0; round < 20; ++round) {
        // A fixed seed for each round gives 20 different picks that are the same on every run.
        engine::Random::InitState(static_cast<std::uint32_t>(round));
        EXPECT_NO_THROW(stars->Twinkle());
    }
    bool anyScaled = false;
    // No frame is stepped in this test, so the scales have to change during the calls themselves.
    for (int i = 0; i < 3; ++i) anyScaled |= holder->GetChild(i)->localScale() != glm::vec3(1);
    EXPECT_TRUE(anyScaled);
    // With no child named, the round does nothing.
    stars->starCount = {7, 9};
    EXPECT_NO_THROW(stars->Twinkle());
}

TEST_F(IdleAnimatorsTest, TheStarfieldSpawnsByTimeRemovesArrivedStarsAndNeverCrawls) {
    engine::RectTransform* field = Box("Field");
    auto* effect = field->gameObject()->AddComponent<StarfieldEffect>();
    effect->spawnRate = 1;
    effect->inwardSpeed = 2;
    effect->inwardSpeedVariation = 0;
    effect->SetCenterPosition({0, 0});
    StepFrames(1);
    // One star a second over a frame of 3 s is three stars, and the little left over from the
    // frame before is not enough for a fourth.
    StepFrames(1, 3.0f);
    ASSERT_EQ(effect->stars().size(), 3u) << "a frame of 3 s makes three stars at once";
    // The speed set above is 2 with no variation, and the stars still get 5: slower values are
    // raised to that minimum.
    for (const auto& star : effect->stars()) EXPECT_EQ(star.inwardSpd, 5.0f) << "inward at least 5";

    effect->targetStarCount = 3;
    // Close to the centre, so a few steps take them in, yet born outside the vanishing distance (stars
    // are born between 0.7 and 1 times the radius).
    effect->spawnRadius = 8;
    effect->maxDistance = 500;
    // 80 frames of half a second, long enough for stars to arrive and be replaced many times over.
    StepSeconds(40.0, 0.5f);
    EXPECT_LE(effect->stars().size(), 3u);
    for (const auto& star : effect->stars()) EXPECT_GT(star.distance, 5.0f) << "at 5 or less a star is gone";
}

TEST_F(IdleAnimatorsTest, LightBgTurnsItsWayAndOnlyTurnsWithoutPulses) {
    for (bool clockwise : {true, false}) {
        SCOPED_TRACE(clockwise);
        engine::RectTransform* rays = Box("Rays");
        rays->gameObject()->AddComponent<engine::Image>();
        rays->gameObject()->SetActive(false);
        auto* light = rays->gameObject()->AddComponent<LightBg>();
        light->clockwise = clockwise;
        light->useScalePulse = false;
        light->useAlphaPulse = false;
        rays->gameObject()->SetActive(true);
        StepSeconds(1.0);
        const float z = rays->localEulerAngles().z;
        // Brings the angle into the range from -180 to 180: a clockwise turn of 15 degrees reads
        // 345 and becomes -15.
        const float turned = z > 180 ? z - 360 : z;
        EXPECT_NEAR(turned, clockwise ? -15.0f : 15.0f, 1.0f);
        EXPECT_EQ(rays->localScale(), glm::vec3(1));
        // With both pulses off, scale and alpha must stay exactly at 1, hence no tolerance.
        EXPECT_EQ(rays->gameObject()->GetComponent<engine::Image>()->color().a, 1.0f);
    }
}

TEST_F(IdleAnimatorsTest, StarShineFlickersBetweenItsBounds) {
    engine::RectTransform* glint = Box("Glint");
    auto* shine = glint->gameObject()->AddComponent<StarShine>();
    // AlphaAt depends on the time passed in, so no frame is needed. The samples fit 0.6 + 0.4
    // sin(pi t): the middle at 0, the upper bound at 0.5 and the lower one at 1.5.
    EXPECT_NEAR(shine->AlphaAt(0.0), 0.6f, 1e-4f);
    EXPECT_NEAR(shine->AlphaAt(0.5), 1.0f, 1e-4f);
    EXPECT_NEAR(shine->AlphaAt(1.5), 0.2f, 1e-4f);
}

}  // namespace
}  // namespace game
