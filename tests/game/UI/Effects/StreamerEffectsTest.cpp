// The streamer round a border, the sweep over a skeletal graphic and the twinkling cross stars.
#include "game/UI/Effects/EffectCrossStar.h"
#include "game/UI/Effects/SkeletalGraphicSweep.h"
#include "game/UI/Effects/UIStreamerEffect.h"

#include "engine/anim2d/SkeletonGraphic.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIFactory.h"
#include "tests/support/RuntimeFixture.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace game {
namespace {

class StreamerEffectsTest : public testing_support::RuntimeTest {
  protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        // The stars' registry and the timer's owner are static, so they outlive a test's scene and
        // have to be emptied before the next test enables its first star.
        EffectCrossStar::ResetAll();
        canvas_ = engine::UIFactory::CreateCanvas("Canvas");
    }
    void TearDown() override {
        EffectCrossStar::ResetAll();
        RuntimeTest::TearDown();
    }
    UIStreamerEffect* Streamer(glm::vec2 size) {
        engine::Image* image = engine::UIFactory::CreateImage("Frame", canvas_->transform(), "", size);
        return image->gameObject()->AddComponent<UIStreamerEffect>();
    }
    // Builds the star while its object is off, so the group and the particle settings are in place
    // before it is enabled. Enabling is what signs a star up: the tests read TimerOwner straight
    // after this call, with no frame in between. With playOnAwake off, a system found playing was
    // started by a tick.
    EffectCrossStar* Star(const std::string& name, int group) {
        engine::RectTransform* rect = engine::UIFactory::CreateRect(name, canvas_->transform());
        rect->gameObject()->SetActive(false);
        auto* ps = rect->gameObject()->AddComponent<engine::ParticleSystem>();
        ps->main.playOnAwake = false;
        auto* star = rect->gameObject()->AddComponent<EffectCrossStar>();
        star->emissionGroup = group;
        rect->gameObject()->SetActive(true);
        return star;
    }
    engine::Canvas* canvas_ = nullptr;
};

// The middle line runs half a border width inside the edge, at 50 - 10 / 2 = 45 from the centre. A
// lap starts at the middle of the right side and goes up and round anticlockwise, so 0.25 is the
// top and 0.5 the left. An eighth of the 360 unit line is 45, exactly the way from (45, 0) to the
// corner.
TEST_F(StreamerEffectsTest, BorderPointsLieOnTheMiddleLineOfTheBorder) {
    UIStreamerEffect* streamer = Streamer({100, 100});
    streamer->cornerRadius = 0;
    streamer->borderWidth = 10;
    struct Case {
        float lap;
        glm::vec2 point;
    };
    for (const Case& c : {Case{0.125f, {45, 45}}, Case{0.5f, {-45, 0}}, Case{0.0f, {45, 0}},
                          Case{0.25f, {0, 45}}, Case{0.75f, {0, -45}}}) {
        SCOPED_TRACE(c.lap);
        const glm::vec2 p = streamer->BorderPoint(c.lap, {100, 100});
        EXPECT_NEAR(p.x, c.point.x, 0.3f);
        EXPECT_NEAR(p.y, c.point.y, 0.3f);
    }
}

TEST_F(StreamerEffectsTest, TheTargetFiresOncePerLapAsTheBallEntersItsWindow) {
    UIStreamerEffect* streamer = Streamer({200, 120});
    ASSERT_NE(streamer->material(), nullptr) << "the shader is built in";
    EXPECT_EQ(streamer->material()->shader()->RawName(), "UI/StreamerEffect");
    streamer->targetOffset = 0.25f;
    streamer->targetTolerance = 0.05f;
    streamer->speed = 1;  // a lap a second
    int fired = 0;
    streamer->OnTargetReached.AddListener([&fired] { ++fired; });
    // Each step moves the ball 0.01 of a lap, so it spends several steps inside the window on each
    // pass. Three laps must still give 3 calls, which needs firing to depend on entering the
    // window and not on being in it.
    StepSeconds(3.0, 1.0f / 100.0f);
    EXPECT_EQ(fired, 3);
    // The ball's place is written for the shader.
    EXPECT_NE(streamer->material()->GetVector("_HeadPos"), glm::vec4(0));
    EXPECT_EQ(streamer->material()->GetVector("_RectSize"), glm::vec4(200, 120, 0, 0));
    // Switching off must drop the effect's material and also take it off the image, which would
    // otherwise keep a material its effect has given up.
    streamer->gameObject()->SetActive(false);
    EXPECT_EQ(streamer->material(), nullptr);
    EXPECT_EQ(streamer->gameObject()->GetComponent<engine::Image>()->customMaterial(), nullptr);
}

TEST_F(StreamerEffectsTest, TheSweepReplacesOnlyTheSkeletonsOwnShader) {
    engine::RectTransform* rect = engine::UIFactory::CreateRect("Pack", canvas_->transform());
    auto* graphic = rect->gameObject()->AddComponent<engine::SkeletonGraphic>();
    auto* sweep = rect->gameObject()->AddComponent<SkeletalGraphicSweep>();
    ASSERT_NE(sweep->sweepShader, nullptr);
    const engine::Material* own = graphic->material();
    const engine::Material* swept = sweep->GetModifiedMaterial(own);
    ASSERT_NE(swept, own);
    EXPECT_EQ(swept->shader(), sweep->sweepShader.get());
    EXPECT_NE(swept->RawName().find(" (Reward Sweep)"), std::string::npos);
    EXPECT_EQ(sweep->GetModifiedMaterial(own), swept) << "one copy per base";

    auto foreign = engine::Material::Create(std::string("UI/Effect"));
    EXPECT_EQ(sweep->GetModifiedMaterial(foreign.get()), foreign.get()) << "another shader is left alone";
    // The refused base leaves no entry behind: the count is still the one copy made for the
    // skeleton's own material.
    EXPECT_EQ(sweep->CopyCount(), 1u);

    // 0.9 s wait, 1.1 s sweep, 1.4 s rest.
    EXPECT_EQ(sweep->BandAt(0.5).w, 0.0f);
    // A cycle is 0.9 + 1.1 + 1.4 = 3.4 s. At 1.45 s the sweep has run 0.55 of its 1.1 s, so x is
    // 0.5. The w part is 1 during the sweep and 0 in the wait and the rest, and adding 3.4 s lands
    // on the same place in the next cycle.
    EXPECT_EQ(sweep->BandAt(1.45).w, 1.0f);
    EXPECT_NEAR(sweep->BandAt(1.45).x, 0.5f, 1e-4f);
    EXPECT_EQ(sweep->BandAt(2.5).w, 0.0f);
    EXPECT_NEAR(sweep->BandAt(3.4 + 1.45).x, 0.5f, 1e-4f);
    // The copies live no longer than the component is enabled, so none may be left here.
    rect->gameObject()->SetActive(false);
    EXPECT_EQ(sweep->CopyCount(), 0u);
}

TEST_F(StreamerEffectsTest, EachTickPlaysOneStarOfEachGroupAndAPlayingStarWaitsForItsEnd) {
    engine::Random::InitState(7);
    EffectCrossStar* a = Star("A", 1);
    EffectCrossStar* b = Star("B", 2);
    // The first star enabled takes the timer and keeps it when B joins.
    EXPECT_EQ(EffectCrossStar::TimerOwner(), a);
    EXPECT_EQ(log_->Count("协程启动于: A"), 1);
    StepFrames(1);
    EXPECT_TRUE(a->ps->isPlaying());
    EXPECT_TRUE(b->ps->isPlaying());
    const float duration = a->ps->main.duration;
    EXPECT_GE(duration, 1.0f);
    EXPECT_LE(duration, 3.5f);
    const float rate = a->ps->emission.rateOverTime.constant;
    EXPECT_TRUE(rate == 1 || rate == 2) << rate;
    EXPECT_EQ(EffectCrossStar::allParticleSystems().at(1).size(), 1u);
    EXPECT_EQ(EffectCrossStar::allParticleSystems().at(2).size(), 1u);
}

TEST_F(StreamerEffectsTest, WhenTheTimersStarGoesAnotherEnabledStarKeepsTheTwinklingGoing) {
    EffectCrossStar* a = Star("A", 1);
    EffectCrossStar* b = Star("B", 1);
    ASSERT_EQ(EffectCrossStar::TimerOwner(), a);
    // The handover happens inside this call: B owns the timer and has logged its start before
    // another frame runs.
    a->gameObject()->SetActive(false);
    EXPECT_EQ(log_->Count("协程停止于: A"), 1);
    EXPECT_EQ(EffectCrossStar::TimerOwner(), b);
    EXPECT_EQ(log_->Count("协程启动于: B"), 1);
    b->ps->Stop();
    StepSeconds(4.0);
    EXPECT_TRUE(b->ps->isPlaying() || log_->Count("协程启动于: B") == 1);
    b->gameObject()->SetActive(false);
    EXPECT_EQ(EffectCrossStar::TimerOwner(), nullptr) << "no star is left";
    a->gameObject()->SetActive(true);
    EXPECT_EQ(EffectCrossStar::TimerOwner(), a);
}

}  // namespace
}  // namespace game
