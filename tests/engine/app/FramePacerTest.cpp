/*
 * Feeds made-up time points to a FramePacer and checks the time it answers for the next frame, so
 * nothing here sleeps or reads a clock. The pacer keeps its cadence between calls, so the calls
 * within a test depend on their order.
 */
#include "engine/app/FramePacer.h"

#include <gtest/gtest.h>

namespace {

using engine::FramePacer;
using Clock = FramePacer::Clock;
using std::chrono::milliseconds;

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

TEST(FramePacerTest, UnpacedWithoutATargetOrWithVerticalSync) {
    FramePacer pacer;
    const Clock::time_point t{};
    EXPECT_EQ(pacer.NextFrameAt(t, 0, 0), t);
    EXPECT_EQ(pacer.NextFrameAt(t, -1, 0), t);
    EXPECT_EQ(pacer.NextFrameAt(t, 30, 1), t);
}

TEST(FramePacerTest, KeepsACadenceAtTheTargetAndCatchesUpALateFrame) {
    FramePacer pacer;
    Clock::time_point t{};
    // Frames that take 5 ms wait out their 1/30 s slot.
    Clock::time_point slot = pacer.NextFrameAt(t, 30, 0);
    EXPECT_NEAR(Ms(slot - t), 33.33, 0.01);
    slot = pacer.NextFrameAt(slot + milliseconds(5), 30, 0);
    // The second slot is 2/30 s from the start, so the 5 ms of work is taken out of the wait, not
    // added to it.
    EXPECT_NEAR(Ms(slot - Clock::time_point{}), 66.67, 0.01);
    // A 50 ms frame overruns its slot: no wait, and the next slot stays on the cadence.
    const Clock::time_point late = slot + milliseconds(50);
    // The call comes at 66.67 + 50 = 116.67 ms, past the slot at 100 ms.
    Clock::time_point next = pacer.NextFrameAt(late, 30, 0);
    EXPECT_EQ(next, late);
    next = pacer.NextFrameAt(late + milliseconds(1), 30, 0);
    EXPECT_NEAR(Ms(next - Clock::time_point{}), 133.33, 0.01);
}

TEST(FramePacerTest, AStallStartsANewCadenceInsteadOfRushing) {
    FramePacer pacer;
    Clock::time_point t{};
    (void)pacer.NextFrameAt(t, 60, 0);
    // Two seconds at 60 frames per second are about 120 missed slots, and the next wait is again
    // one whole slot.
    const Clock::time_point stalled = t + milliseconds(2000);
    EXPECT_EQ(pacer.NextFrameAt(stalled, 60, 0), stalled);
    const Clock::time_point after = pacer.NextFrameAt(stalled + milliseconds(1), 60, 0);
    EXPECT_NEAR(Ms(after - stalled), 16.67, 0.01);
}

}  // namespace
