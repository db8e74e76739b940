// Scripted taps taken in turn: each waits for the game (its own line, then its seconds of game time)
// however slowly the frames come, and nothing logged before the tap before it counts.
#include "engine/app/TapScript.h"

#include "engine/log/Debug.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>

namespace engine {
namespace {

ScriptedTap Tap(int x, double seconds, const char* afterLog = "") {
    ScriptedTap tap;
    tap.x = x;
    tap.seconds = seconds;
    tap.afterLog = afterLog;
    return tap;
}

// Frames of `dt` game seconds until a tap comes (at most `frames` of them); its x, or -1.
int StepUntilTap(TapScript& script, double dt, int frames = 1000) {
    for (int i = 0; i < frames; ++i) {
        if (const std::optional<ScriptedTap> tap = script.Next()) return tap->x;
        script.Advance(dt);
    }
    return -1;
}

TEST(TapScriptTest, TakenInTurnEachTapWaitsForItsLineAndThenItsGameSeconds) {
    RunOptions o;
    o.tapsInTurn = true;
    o.tapsAfterLog = "[Home] settled";
    o.taps = {Tap(1, 0.5), Tap(2, 1.0, "page open"), Tap(3, 1.0)};
    TapScript script(o, std::chrono::steady_clock::now());

    Debug::Log("page open");  // before the taps start and before tap 1: never counts for tap 2
    EXPECT_EQ(StepUntilTap(script, 0.1, 50), -1) << "no tap before the start line";
    Debug::Log("[Home] settled");
    // Slow frames (a loaded machine) still step game time: 0.5 s is five frames of 0.1 s.
    int frames = 0;
    std::optional<ScriptedTap> tap;
    while (!(tap = script.Next())) {
        script.Advance(0.1);
        ASSERT_LT(++frames, 100);
    }
    EXPECT_EQ(tap->x, 1);
    EXPECT_GE(frames, 5);
    EXPECT_LE(frames, 6);

    EXPECT_EQ(StepUntilTap(script, 0.5, 40), -1) << "tap 2 waits for its line, however long";
    Debug::Log("[Pages] page open: SETTING");
    frames = 0;
    while (!(tap = script.Next())) {
        script.Advance(1.0 / 60);
        ASSERT_LT(++frames, 1000);
    }
    EXPECT_EQ(tap->x, 2);
    EXPECT_NEAR(frames, 60, 1) << "one game second after the line";

    EXPECT_FALSE(script.Done());
    EXPECT_EQ(StepUntilTap(script, 0.25), 3);  // no line of its own: a second after tap 2
    EXPECT_TRUE(script.Done());
    EXPECT_FALSE(script.Next().has_value());
}

TEST(TapScriptTest, ByDefaultTheSecondsAreRealTimeFromTheStart) {
    RunOptions o;
    o.taps = {Tap(1, 0), Tap(2, 3600)};
    TapScript script(o, std::chrono::steady_clock::now());
    EXPECT_EQ(StepUntilTap(script, 0), 1);
    EXPECT_EQ(StepUntilTap(script, 10, 100), -1) << "game time does not bring a real-time tap";
}

}  // namespace
}  // namespace engine
