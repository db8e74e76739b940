/*
 * Checks that UTC time is taken from the system when the runtime starts, then moves by the
 * durations passed to Runtime::Step. DeviceClock::SetUtcNow replaces the current instant, and
 * later steps add to it. The fixture brackets its tests with Initialize and Shutdown, while the
 * last test makes both calls itself so it can read the clock after Shutdown.
 */
#include "engine/core/DeviceClock.h"
#include "engine/core/Runtime.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using engine::DateTime;
using engine::DateTimeKind;
using engine::DeviceClock;

double SecondsBetween(DateTime a, DateTime b) {
    return (b - a).TotalSeconds();
}

class DeviceClockTest : public ::testing::Test {
  protected:
    void SetUp() override { engine::Runtime::Initialize({}); }
    void TearDown() override { engine::Runtime::Shutdown(); }
};

TEST_F(DeviceClockTest, AStepsRuntimeStartsAtTheSystemTimeAndMovesOnlyWithTheSteps) {
    const DateTime start = DateTime::UtcNow();
    EXPECT_EQ(start.Kind(), DateTimeKind::Utc);
    // The five-second tolerance absorbs real time passing between the two reads.
    EXPECT_LT(std::abs(SecondsBetween(DateTime::SystemUtcNow(), start)), 5.0);
    EXPECT_EQ(DateTime::UtcNow(), start) << "no step, no time";
    for (int i = 0; i < 60; ++i) engine::Runtime::Step(0.5f);
    EXPECT_NEAR(SecondsBetween(start, DateTime::UtcNow()), 30.0, 1e-3);
}

TEST_F(DeviceClockTest, ASetInstantIsReadThenAdvancedByTheSteps) {
    DeviceClock::SetUtcNow(DateTime(2030, 5, 6, 23, 59, 50, DateTimeKind::Utc));
    EXPECT_EQ(DateTime::UtcNow(), DateTime(2030, 5, 6, 23, 59, 50, DateTimeKind::Utc));
    // Twenty one-second steps turn 23:59:50 into 00:00:10, so the date must roll over to 7 May.
    for (int i = 0; i < 20; ++i) engine::Runtime::Step(1.0f);
    EXPECT_EQ(DateTime::UtcNow().Date(), DateTime(2030, 5, 7, DateTimeKind::Utc)) << "past midnight";
    EXPECT_EQ(DateTime::Now(), DateTime::UtcNow().ToLocalTime()) << "local time follows the same clock";
}

TEST(DeviceClockWithoutRuntimeTest, ShutdownGivesTheSystemClockBack) {
    engine::Runtime::Initialize({});
    DeviceClock::SetUtcNow(DateTime(2001, 1, 1, DateTimeKind::Utc));
    engine::Runtime::Shutdown();
    EXPECT_LT(std::abs(SecondsBetween(DateTime::SystemUtcNow(), DateTime::UtcNow())), 5.0);
}

}  // namespace
