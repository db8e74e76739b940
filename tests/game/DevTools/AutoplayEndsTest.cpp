// The developers' autoplay always comes to a result: gifts left in the box that no tap can reach end the
// run, and its time-out counts while the game clock stands still.
#include "game/DevTools/LevelAutoplay.h"

#include "tests/support/level/LevelHarness.h"

#include "engine/core/Time.h"

#include <gtest/gtest.h>

namespace game {
namespace {

class AutoplayEndsTest : public testing_support::LevelTest {
  protected:
    void Play(const LevelAutoplay::Options& tuned) {
        LevelAutoplay::Options options = tuned;
        options.enabled = true;
        options.stayAfterResult = true;  // no quit inside a test
        LevelAutoplay::Reset();
        LevelAutoplay::Install(options);
        LevelAutoplay::Attach();
        testing_support::LevelOptions level;
        level.totalModels = 18;
        level.gifts = {{1001, 6}, {1002, 6}, {1003, 6}};
        level.physics = true;
        StartLevel(level);
        ASSERT_EQ(RunToEnd(), InitialGameLoadState::Ready);
    }
    void TearDown() override {
        engine::Time::SetTimeScale(1);
        LevelAutoplay::Reset();  // disabled again for the other tests of the program
        LevelTest::TearDown();
    }
};

TEST_F(AutoplayEndsTest, GiftsNoTapCanReachEndTheRunOnceItHasWaitedItsLimit) {
    Play({});
    for (ElementPrefab* gift : Gifts()) gift->SetCanClick(false);
    StepSeconds(8);
    EXPECT_FALSE(LevelAutoplay::Result()) << "still within its limit";
    StepSeconds(4);
    ASSERT_TRUE(LevelAutoplay::Result());
    EXPECT_EQ(*LevelAutoplay::Result(), "FAIL no gift reachable");
    EXPECT_NE(LevelAutoplay::ExitCode(), 0);
}

TEST_F(AutoplayEndsTest, APauseOfPickingIsNotCountedAsWaitingForAReachableGift) {
    LevelAutoplay::Options options;
    options.stallLimitSeconds = 120;
    Play(options);
    for (ElementPrefab* gift : Gifts()) gift->SetCanClick(false);
    StepSeconds(3);                 // nothing reachable for a while before the pause
    engine::Time::SetTimeScale(0);  // the level pauses picking (a star's preview runs up to 25 s)
    StepSeconds(25);
    engine::Time::SetTimeScale(1);
    StepSeconds(2);  // and the gifts come back within reach a little after play resumes
    EXPECT_FALSE(LevelAutoplay::Result()) << "the pause was counted as idle time";
    const std::size_t before = Gifts().size();
    for (ElementPrefab* gift : Gifts()) gift->SetCanClick(true);
    StepSeconds(4);
    EXPECT_FALSE(LevelAutoplay::Result());
    EXPECT_LT(Gifts().size(), before) << "taps resumed after the pause";
}

TEST_F(AutoplayEndsTest, TheTimeOutAndTheStallLimitCountWhileTheGameClockIsStopped) {
    struct Case {
        float timeout, stall;
        const char* result;
    };
    for (const Case& c : {Case{5, 120, "FAIL time-out"}, Case{900, 5, "FAIL stalled"}}) {
        SCOPED_TRACE(c.result);
        LevelAutoplay::Options options;
        options.timeoutSeconds = c.timeout;
        options.stallLimitSeconds = c.stall;
        Play(options);
        engine::Time::SetTimeScale(0);  // a pause that stops the game (an advert, a page)
        StepSeconds(6);
        ASSERT_TRUE(LevelAutoplay::Result());
        EXPECT_EQ(*LevelAutoplay::Result(), c.result);
        engine::Time::SetTimeScale(1);
    }
}

TEST_F(AutoplayEndsTest, TheStallLimitWaitsForItsRealTimeToo) {
    // A fast run passes the unscaled limit in a few real seconds while the level waits on a worker or
    // the network: without its real time the stall is not called.
    LevelAutoplay::Options options;
    options.stallLimitSeconds = 5;
    options.stallRealSeconds = 3600;
    Play(options);
    engine::Time::SetTimeScale(0);
    StepSeconds(30);
    EXPECT_FALSE(LevelAutoplay::Result()) << "a stall called before its real time passed";
    engine::Time::SetTimeScale(1);
}

}  // namespace
}  // namespace game
