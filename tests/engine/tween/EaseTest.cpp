/*
 * Checks the pure value functions behind tweening: easing curves, keyed animation curves and
 * colour gradients. Each test evaluates a function at chosen times and compares the result with
 * numbers worked out by hand, including times outside the key range and objects without keys.
 * Nothing here needs a running engine, so the tests use no fixture and share no state.
 */
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Gradient.h"

#include <gtest/gtest.h>

#include <algorithm>

using engine::Ease;
using engine::EaseCurve;

namespace {

struct EaseCase {
    Ease ease;
    float t;
    float expected;
};

TEST(EaseTest, KnownValues) {
    // The values follow from the usual formulas. OutQuad at 0.5 is 1 - 0.5 * 0.5 = 0.75.
    // OutElastic at 0.1 is 1 + 2^-1 * sin(30 degrees) = 1.25, and InElastic at 0.9 mirrors it as 1
    // - 1.25 = -0.25.
    const EaseCase cases[] = {
        {Ease::Linear, 0.25f, 0.25f},      {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},      {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},  {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},    {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::InQuart, 0.5f, 0.0625f},    {Ease::InOutQuart, 0.25f, 0.03125f},
        {Ease::InQuint, 0.5f, 0.03125f},   {Ease::OutQuint, 0.5f, 0.96875f},
        {Ease::InSine, 0.5f, 0.2928932f},  {Ease::OutSine, 0.5f, 0.7071068f},
        {Ease::InOutSine, 0.5f, 0.5f},     {Ease::InExpo, 0.5f, 0.03125f},
        {Ease::OutExpo, 0.5f, 0.96875f},   {Ease::InCirc, 0.5f, 0.1339746f},
        {Ease::OutCirc, 0.5f, 0.8660254f}, {Ease::InBack, 0.5f, -0.0876975f},
        {Ease::OutBack, 0.5f, 1.0876975f}, {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::InBounce, 0.5f, 0.234375f}, {Ease::InOutBounce, 0.25f, 0.1171875f},
        {Ease::OutElastic, 0.1f, 1.25f},   {Ease::InElastic, 0.9f, -0.25f},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(EaseCurve::Evaluate(c.ease, c.t), c.expected, 1e-4f)
            << "ease " << static_cast<int>(c.ease);
    }
}

TEST(EaseTest, EveryEaseStartsAtZeroAndEndsAtOne) {
    // Walks the enum by number, so it covers just the values from Linear to InOutBounce and needs
    // them to be contiguous. An ease added outside that range is not tested here.
    for (int e = static_cast<int>(Ease::Linear); e <= static_cast<int>(Ease::InOutBounce); ++e) {
        EXPECT_NEAR(EaseCurve::Evaluate(static_cast<Ease>(e), 0.0f), 0.0f, 1e-5f) << e;
        EXPECT_NEAR(EaseCurve::Evaluate(static_cast<Ease>(e), 1.0f), 1.0f, 1e-5f) << e;
    }
}

TEST(EaseTest, OutBackOvershootsByTenPercentAndFollowsItsParameter) {
    float peak = 0, peakStronger = 0;
    for (int i = 0; i <= 1000; ++i) {
        float t = i / 1000.0f;
        peak = std::max(peak, EaseCurve::Evaluate(Ease::OutBack, t));
        // The third argument is the overshoot; the call above leaves it at its default.
        peakStronger = std::max(peakStronger, EaseCurve::Evaluate(Ease::OutBack, t, 3.0f));
    }
    EXPECT_NEAR(peak, 1.0998f, 1e-3f);
    EXPECT_GT(peakStronger, peak + 0.1f);
    // No overshoot parameter: plain cubic-like arrival.
    EXPECT_NEAR(EaseCurve::Evaluate(Ease::OutBack, 0.5f, 0.0f), 0.875f, 1e-5f);
}

TEST(AnimationCurveTest, HermiteKeysAndClamping) {
    auto linear = engine::AnimationCurve::Linear(0, 0, 2, 4);
    EXPECT_NEAR(linear.Evaluate(0.5f), 1.0f, 1e-5f);
    EXPECT_NEAR(linear.Evaluate(-1.0f), 0.0f, 1e-5f);
    EXPECT_NEAR(linear.Evaluate(3.0f), 4.0f, 1e-5f);

    auto easeInOut = engine::AnimationCurve::EaseInOut(0, 1, 1, 0.12f);
    EXPECT_NEAR(easeInOut.Evaluate(0.5f), (1 + 0.12f) / 2, 1e-5f);
    // A straight line from 1 to 0.12 would be at 0.912 here. The curve falls, so a slow start
    // means staying above that.
    EXPECT_GT(easeInOut.Evaluate(0.1f), 1 - (1 - 0.12f) * 0.1f);  // slow at the start
    EXPECT_NEAR(easeInOut.Evaluate(1.0f), 0.12f, 1e-6f);

    engine::AnimationCurve empty;
    EXPECT_EQ(empty.Evaluate(0.3f), 0.0f);
    engine::AnimationCurve keys;
    // Added in the wrong order on purpose of the check below: keys are kept sorted by time,
    // whatever the order of the AddKey calls.
    keys.AddKey(1.0f, 5.0f);
    keys.AddKey(0.0f, 1.0f);
    ASSERT_EQ(keys.length(), 2);
    EXPECT_EQ(keys.keys()[0].time, 0.0f);
    EXPECT_NEAR(keys.Evaluate(0.5f), 3.0f, 1e-5f);  // flat tangents meet halfway
}

TEST(GradientTest, BlendedAndFixedKeys) {
    // Colour keys and alpha keys are separate lists with their own times, and each is blended on
    // its own.
    engine::Gradient g({{engine::Color(1, 0, 0), 0.0f}, {engine::Color(0, 0, 1), 1.0f}},
                       {{0.9f, 0.0f}, {0.0f, 1.0f}});
    engine::Color mid = g.Evaluate(0.5f);
    EXPECT_NEAR(mid.r, 0.5f, 1e-5f);
    EXPECT_NEAR(mid.b, 0.5f, 1e-5f);
    EXPECT_NEAR(mid.a, 0.45f, 1e-5f);
    EXPECT_NEAR(g.Evaluate(2.0f).a, 0.0f, 1e-6f);
    g.SetMode(engine::GradientMode::Fixed);
    // Fixed mode doesn't blend. Between two keys the later one applies, so 0.5 already gives the
    // blue of the key at 1.0.
    EXPECT_EQ(g.Evaluate(0.5f).b, 1.0f);
    EXPECT_EQ(engine::Gradient().Evaluate(0.3f), engine::Color::white());
}

}  // namespace
