// The pause registry: timers stop while any owner holds a pause; game time freezes while some owner
// holds Full, saved once and given back once, and a scale someone else set meanwhile is kept.
#include "game/Onboarding/GameplayPause.h"

#include "engine/core/Time.h"
#include "tests/support/RuntimeFixture.h"

#include <gtest/gtest.h>

namespace game {
namespace {

// Checks how pauses held by several owners combine, and what becomes of the engine's time scale.
// The registry and the scale are both global, so they are reset before and after each test. Owners
// are told apart by address alone.
class GameplayPauseTest : public testing_support::RuntimeTest {
  protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        GameplayPause::Reset();
        engine::Time::SetTimeScale(1);
    }
    void TearDown() override {
        GameplayPause::Reset();
        engine::Time::SetTimeScale(1);
        RuntimeTest::TearDown();
    }
    // Two separate members give two distinct addresses to register; their values are never used.
    const int a_ = 0, b_ = 0;
};

TEST_F(GameplayPauseTest, ReleasingTheFullOwnerRestoresTimeWhileTimersStayPaused) {
    // A scale other than 1 tells giving back the saved value apart from resetting to normal speed.
    engine::Time::SetTimeScale(0.8f);
    GameplayPause::Set(&a_, OnboardingPause::Full);
    GameplayPause::Set(&b_, OnboardingPause::Timers);
    EXPECT_EQ(engine::Time::timeScale(), 0);
    EXPECT_TRUE(GameplayPause::FullPaused());
    GameplayPause::Release(&a_);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.8f);
    EXPECT_FALSE(GameplayPause::FullPaused());
    EXPECT_TRUE(GameplayPause::TimersPaused());
    GameplayPause::Release(&b_);
    EXPECT_FALSE(GameplayPause::TimersPaused());
}

TEST_F(GameplayPauseTest, AnOwnerIsStoredOnceWithItsLatestMode) {
    GameplayPause::Set(&a_, OnboardingPause::Timers);
    GameplayPause::Set(&a_, OnboardingPause::Full);
    EXPECT_EQ(engine::Time::timeScale(), 0);
    // Stepping down from Full to Timers gives time back at once, although the owner stays
    // registered.
    GameplayPause::Set(&a_, OnboardingPause::Timers);
    EXPECT_EQ(engine::Time::timeScale(), 1);
    EXPECT_TRUE(GameplayPause::TimersPaused());
    GameplayPause::Release(&a_);
    EXPECT_FALSE(GameplayPause::TimersPaused()) << "one release frees it";
}

TEST_F(GameplayPauseTest, TimeStaysFrozenUntilTheLastFullOwnerAndKeepsAScaleSetMeanwhile) {
    engine::Time::SetTimeScale(0.5f);
    GameplayPause::Set(&a_, OnboardingPause::Full);
    // Setting 0 during a freeze does not count as a foreign change. The second Full owner must not
    // save this 0 either, or the last release would leave time frozen instead of returning 0.5.
    engine::Time::SetTimeScale(0);
    GameplayPause::Set(&b_, OnboardingPause::Full);
    GameplayPause::Release(&a_);
    EXPECT_EQ(engine::Time::timeScale(), 0);
    GameplayPause::Release(&b_);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.5f) << "the scale saved when the first froze time";

    GameplayPause::Set(&a_, OnboardingPause::Full);
    engine::Time::SetTimeScale(0.25f);  // another system changes it while frozen
    // The scale is 0.25 rather than 0 at this point, so the saved 0.5 is dropped instead of
    // written back.
    GameplayPause::Release(&a_);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.25f);

    GameplayPause::Release(&b_);  // never registered
    EXPECT_FALSE(GameplayPause::TimersPaused());
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.25f);
}

}  // namespace
}  // namespace game
