// The level clock on the HUD of the level scene: its display, what holds it still, the end one frame
// after the time went below zero, and the resume after its own time-out (a revive) that must not end the
// level again at once.
#include "tests/support/level/LevelHarness.h"

#include "game/Core/Cache.h"
#include "game/Level/Dock/Clock.h"
#include "game/Onboarding/GameplayPause.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

#include "game/UI/Layers/Pages.h"

#include <gtest/gtest.h>

namespace game {
namespace {

// Minutes and seconds are cut, not rounded: 599.5 gives 9 minutes and 59 seconds, and 0.4 shows as
// zero. A negative time is held at "00:00", and minutes do not roll over into hours, so 3600 reads
// "60:00".
TEST(ClockFormat, FloorsMinutesAndSeconds) {
    struct Case {
        float seconds;
        const char* text;
    };
    for (const Case& c : {Case{600, "10:00"}, Case{599.5f, "09:59"}, Case{59.9f, "00:59"}, Case{60, "01:00"},
                          Case{0.4f, "00:00"}, Case{-3, "00:00"}, Case{3600, "60:00"}})
        EXPECT_EQ(Clock::FormatTime(c.seconds), c.text) << c.seconds;
}

class ClockTest : public testing_support::LevelTest {
  protected:
    void SetUp() override {
        LevelTest::SetUp();
        EventManager::OnGameOver.Subscribe(onGameOver_);
        testing_support::LevelOptions options;
        options.totalModels = 6;
        options.gifts = {{1001, 3}, {1002, 3}};
        StartLevel(options);
        ASSERT_EQ(RunToEnd(), InitialGameLoadState::Ready);
        clock_ = engine::GameObject::FindObjectOfType<Clock>();
        ASSERT_NE(clock_, nullptr);
        Step(100);  // past the start wait
    }
    // The pause holds and the time scale are static state that outlives the fixture, so a test
    // that fails halfway through a hold would otherwise leave the next one standing still.
    void TearDown() override {
        EventManager::OnGameOver.Unsubscribe(onGameOver_);
        GameplayPause::Reset();
        engine::Time::SetTimeScale(1);
        LevelTest::TearDown();
    }
    std::string Label() const { return clock_->timertmp->text(); }
    // Turns seconds into frames at 60 per second, rounded to the nearest: 60.5 s is 3630 steps.
    void Seconds(float s) { Step(static_cast<int>(std::lround(s * 60))); }

    Clock* clock_ = nullptr;
    std::vector<bool> gameOvers_;
    // Kept as a member because Unsubscribe must be given the same delegate that was subscribed.
    engine::Delegate<void(bool)> onGameOver_ = [this](bool isFinal) { gameOvers_.push_back(isFinal); };
};

TEST_F(ClockTest, CountsDownOnGameTimeAndResumesAfterItsStartWait) {
    EXPECT_TRUE(LogHas("继续游戏"));
    clock_->remainingTime = 600;
    // 600 - 60.5 leaves about 539.5 s, shown as 08:59. The extra half second keeps the result away
    // from a whole second, where small float errors could change the label.
    Seconds(60.5f);
    EXPECT_EQ(Label(), "08:59");
}

TEST_F(ClockTest, StandsStillWhilePausedHeldOrWon) {
    clock_->remainingTime = 300;
    Step();
    const std::string shown = Label();
    const int panel = 0;
    // The address of the local names who paused, and the resume has to pass the same one.
    EventManager::PauseClock(&panel);
    Seconds(30);
    EXPECT_EQ(Label(), shown) << "a pause screen open for 30 s";
    EventManager::ResumeClock(&panel);
    const float resumed = clock_->remainingTime;
    EXPECT_NEAR(resumed, 300, 0.05f) << "a resume while counting adds nothing";

    const int owner = 0;
    GameplayPause::Set(&owner, OnboardingPause::Timers);
    Seconds(5);
    EXPECT_FLOAT_EQ(clock_->remainingTime, resumed);
    GameplayPause::Release(&owner);

    engine::Time::SetTimeScale(0);
    Seconds(5);
    EXPECT_FLOAT_EQ(clock_->remainingTime, resumed) << "game time scaled to zero";
    engine::Time::SetTimeScale(1);

    Cache::Game_cache::game_status = "WIN";
    // Half a second left and three seconds stepped: a clock that still ran would have passed zero.
    clock_->remainingTime = 0.5f;
    Seconds(3);
    EXPECT_FLOAT_EQ(clock_->remainingTime, 0.5f) << "a won level's clock never turns it into a loss";
    EXPECT_TRUE(gameOvers_.empty());
}

TEST_F(ClockTest, TimeOutEndsTheLevelOnceOnTheFrameAfterItWentBelowZero) {
    EventManager::timeout = false;
    // Half a frame is left, about 0.008 s, so one step of 1/60 s takes it just below zero and the
    // next one raises the game over.
    clock_->remainingTime = 1.0f / 60.0f * 0.5f;
    Step();  // below zero now
    EXPECT_TRUE(gameOvers_.empty());
    Step();
    EXPECT_EQ(gameOvers_, std::vector<bool>{false});
    EXPECT_TRUE(EventManager::timeout);
    EXPECT_EQ(Label(), "00:00");
    EXPECT_FALSE(clock_->isRunning);
    Seconds(3);
    EXPECT_EQ(gameOvers_.size(), 1u);
}

TEST_F(ClockTest, AResumeAfterItsOwnTimeOutGivesAMinuteAndDoesNotEndAgain) {
    clock_->remainingTime = 0.001f;
    Step(2);
    ASSERT_EQ(gameOvers_.size(), 1u);
    // The revive panel resumes the clock (its own pause goes with it when the scene carries it).
    if (Pages* pages = Pages::Instance(); pages && pages->IsLayerActive(LAYERS::GameoverPanel))
        pages->Hide(LAYERS::GameoverPanel, true);
    // The time-out has been used up by the game over, so this resume sets a fresh 60 s. After 2 s
    // the clock reads 58, and the second resume below must not add another minute.
    EventManager::ResumeClock(this);
    EXPECT_FLOAT_EQ(clock_->remainingTime, 60);
    Seconds(2);
    EXPECT_EQ(gameOvers_.size(), 1u);
    EXPECT_NEAR(clock_->remainingTime, 58, 0.05f);
    EventManager::ResumeClock(this);
    EXPECT_NEAR(clock_->remainingTime, 58, 0.05f) << "only once per time-out";
}

}  // namespace
}  // namespace game
