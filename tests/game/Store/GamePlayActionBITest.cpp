// Play analytics: the session's opening report, heartbeats on game time, the closing report; the
// attempt counters of chapters and sections.
#include "game/Store/GamePlayActionBIManager.h"

#include "engine/core/Time.h"
#include "platform/analytics/AnalyticsService.h"
#include "tests/support/RuntimeFixture.h"

#include <gtest/gtest.h>

namespace game {
namespace {

using Properties = platform::AnalyticsService::Properties;

// Drives the manager directly and judges it by the events AnalyticsService has tracked. Time moves
// only through the runtime fixture's stepping, so heartbeats fall due at exact, repeatable
// moments.
class GamePlayActionBITest : public testing_support::RuntimeTest {
  protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        platform::AnalyticsService::Reset();
        // Fetched after the base set-up and after the event list is cleared. The fixture only
        // borrows the pointer and does not delete it.
        manager_ = GamePlayActionBIManager::Instance();
    }
    void TearDown() override {
        // The time scale is global, and an ASSERT that stops the heartbeat test while it is 0
        // would skip that test's own restore, so it is put back here as well.
        engine::Time::SetTimeScale(1);
        RuntimeTest::TearDown();
    }

    // Picks events by exact name and copies their properties, so index n is the n-th event of that
    // name in sending order, and a result kept by a test does not change as more events arrive.
    std::vector<Properties> Sent(const std::string& name) const {
        std::vector<Properties> sent;
        for (const auto& e : platform::AnalyticsService::TrackedEvents())
            if (e.name == name) sent.push_back(e.properties);
        return sent;
    }

    GamePlayActionBIManager* manager_ = nullptr;
};

// The rows run in order on one manager, and each relies on the counters left by the rows before
// it, so a row cannot be moved or run alone. Entering chapter 0 of "p1" three times makes its
// completions report 0, 1 and 2; entering chapter 1, or chapter 1 of "p2", brings the count back
// to 0. Revives count apart from this: 1, then 2, carried by the section's end and dropped by
// NextLevelSection.
TEST_F(GamePlayActionBITest, AttemptsCountPerChapterAndARevivePerSection) {
    struct Step {
        const char* what;
        std::function<void(GamePlayActionBIManager&)> run;
        const char* action;
        int attempts;
    };
    // A ChapterEnter itself always reports 0; the chapter's attempts show in its ChapterCompleted.
    const Step steps[] = {
        {"first entry", [](auto& m) { m.EnterChapter("p1", 0, 0, 5); }, "ChapterEnter", 0},
        {"its end", [](auto& m) { m.CompleteChapter(0, 0); }, "ChapterCompleted", 0},
        {"same chapter again", [](auto& m) { m.EnterChapter("p1", 0, 0, 5); }, "ChapterEnter", 0},
        {"its end counts one attempt", [](auto& m) { m.CompleteChapter(0, 0); }, "ChapterCompleted", 1},
        {"and again", [](auto& m) { m.EnterChapter("p1", 0, 0, 5); }, "ChapterEnter", 0},
        {"two attempts", [](auto& m) { m.CompleteChapter(0, 0); }, "ChapterCompleted", 2},
        {"another chapter", [](auto& m) { m.EnterChapter("p1", 1, 0, 5); }, "ChapterEnter", 0},
        {"starts at 0", [](auto& m) { m.CompleteChapter(0, 0); }, "ChapterCompleted", 0},
        {"the same chapter of another pack", [](auto& m) { m.EnterChapter("p2", 1, 0, 5); }, "ChapterEnter",
         0},
        {"starts at 0 too", [](auto& m) { m.CompleteChapter(0, 0); }, "ChapterCompleted", 0},
        {"a revive", [](auto& m) { m.ResurrectionLevelSection("Coin"); }, "LevelResurrection", 1},
        {"a second revive", [](auto& m) { m.ResurrectionLevelSection("Ads"); }, "LevelResurrection", 2},
        {"the section's end carries them", [](auto& m) { m.CompleteLevelSection(0, 0); },
         "LevelSectionCompleted", 2},
        {"the next section starts at 0", [](auto& m) { m.NextLevelSection(1); }, "LevelSectionNext", 0},
        {"a revive in it", [](auto& m) { m.ResurrectionLevelSection("Ads"); }, "LevelResurrection", 1},
        {"its failure carries it", [](auto& m) { m.FailedLevel(0, 0); }, "LevelFailed", 1},
    };
    // Each step is judged by the newest event, so the GameProgressEvent has to be the last thing a
    // manager call sends.
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.run(*manager_);
        const auto last = platform::AnalyticsService::TrackedEvents().back();
        ASSERT_EQ(last.name, "GameProgressEvent");
        EXPECT_EQ(last.properties.at("play_action"), s.action);
        EXPECT_EQ(last.properties.at("attempt_count"), s.attempts);
    }
    // Without a session the steps still report; nothing else is counted.
    EXPECT_EQ(manager_->CurrentSession(), nullptr);
}

// Sends one chapter entry and completion right after the opening report, then checks that the next
// GameSessionEvent carries their totals under the same session id.
TEST_F(GamePlayActionBITest, TheHeartbeatRepeatsIdAndTotalsWithItsOwnStartAndStopsAtTimeScaleZero) {
    manager_->StartGameSession();
    ASSERT_EQ(Sent("GameSessionEvent").size(), 1u);  // the opening report
    const Properties opening = Sent("GameSessionEvent")[0];
    EXPECT_FALSE(opening.contains("exit_reason"));
    manager_->EnterChapter("p1", 2, 3, 4);
    manager_->CompleteChapter(50, 1);

    // In half-second steps, 29 s still leaves the opening report alone. Another 1.5 s makes 30.5 s
    // and passes the 30 s mark once, so exactly one heartbeat is added.
    StepSeconds(29.0, 0.5f);
    EXPECT_EQ(Sent("GameSessionEvent").size(), 1u);
    StepSeconds(1.5, 0.5f);
    ASSERT_EQ(Sent("GameSessionEvent").size(), 2u);
    const Properties beat = Sent("GameSessionEvent")[1];
    EXPECT_EQ(beat.at("session_id"), opening.at("session_id"));
    EXPECT_NE(beat.at("session_start_time"), opening.at("session_start_time"));  // the heartbeat's own time
    // 30.5 s have been stepped by now, but the report is expected to say 30.
    EXPECT_EQ(beat.at("total_play_time_seconds"), 30);
    EXPECT_EQ(beat.at("last_package_id"), "p1");
    EXPECT_EQ(beat.at("last_chapter_id"), 2);
    EXPECT_EQ(beat.at("chapters_attempted"), 1);
    EXPECT_EQ(beat.at("chapters_completed"), 1);
    EXPECT_EQ(beat.at("total_score"), 50);
    EXPECT_EQ(beat.at("total_stars_earned"), 1);
    EXPECT_FALSE(beat.contains("exit_reason"));

    // 90 s would hold three heartbeats at normal speed. The 30 s stepped after the scale is
    // restored must add just one, which also shows that the frozen time is not made up later.
    engine::Time::SetTimeScale(0);
    StepSeconds(90.0, 0.5f);
    EXPECT_EQ(Sent("GameSessionEvent").size(), 2u);  // frozen game time: no heartbeat
    engine::Time::SetTimeScale(1);
    StepSeconds(30.0, 0.5f);
    EXPECT_EQ(Sent("GameSessionEvent").size(), 3u);
}

TEST_F(GamePlayActionBITest, ExitGameClosesTheSessionOnceAndWithoutOneOnlyStopsTheHeartbeat) {
    manager_->ExitGame("OnApplicationQuit");  // no session: nothing sent
    EXPECT_TRUE(Sent("GameSessionEvent").empty());

    manager_->StartGameSession();
    const std::string firstId = Sent("GameSessionEvent")[0].at("session_id");
    // The second start sends its own opening report under a new id. A total of two events shows
    // that no closing report went out for the first session.
    manager_->StartGameSession();  // replaces the open session without closing it
    ASSERT_EQ(Sent("GameSessionEvent").size(), 2u);
    EXPECT_NE(Sent("GameSessionEvent")[1].at("session_id"), firstId);
    // 12 s is short of the 30 s heartbeat, so the third event can only be the closing report, and
    // its total counts from the second start.
    StepSeconds(12.0, 0.5f);
    manager_->ExitGame("OnApplicationQuit");
    ASSERT_EQ(Sent("GameSessionEvent").size(), 3u);
    const Properties closing = Sent("GameSessionEvent")[2];
    EXPECT_EQ(closing.at("session_id"), Sent("GameSessionEvent")[1].at("session_id"));
    EXPECT_EQ(closing.at("exit_reason"), "OnApplicationQuit");
    EXPECT_EQ(closing.at("total_play_time_seconds"), 12);
    EXPECT_TRUE(closing.contains("session_end_weekday"));
    EXPECT_FALSE(manager_->HeartbeatRunning());

    // The session is already closed, so a second exit sends nothing. 61 s would have held two
    // heartbeats if the timer were still running.
    manager_->ExitGame("OnApplicationQuit");
    StepSeconds(61.0, 0.5f);
    EXPECT_EQ(Sent("GameSessionEvent").size(), 3u);  // closed once; no heartbeat after it
}

}  // namespace
}  // namespace game
