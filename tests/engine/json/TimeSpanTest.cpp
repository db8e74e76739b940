/*
 * Checks that spans built from components, from the From functions or from raw ticks agree with
 * each other, and that text written by ToString comes back from TryParse as the same value.
 * Malformed text, and text past the signed 64-bit tick count, must give nullopt instead of a
 * wrapped or clamped span. The tests share no state and can run in any order.
 */
#include "engine/json/TimeSpan.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using engine::TimeSpan;

TEST(TimeSpanTest, ComponentsTotalsAndText) {
    TimeSpan span(1, 2, 3, 4, 500);
    EXPECT_EQ(span.Days(), 1);
    EXPECT_EQ(span.Hours(), 2);
    EXPECT_EQ(span.Minutes(), 3);
    EXPECT_EQ(span.Seconds(), 4);
    EXPECT_EQ(span.Milliseconds(), 500);
    // 1 day, 2 hours, 3 minutes and 4.5 seconds: 86400 + 7200 + 180 + 4.5 = 93784.5.
    EXPECT_DOUBLE_EQ(span.TotalSeconds(), 93784.5);
    EXPECT_DOUBLE_EQ(span.TotalMinutes(), 93784.5 / 60);
    EXPECT_EQ(span.ToString(), "1.02:03:04.5000000");
    EXPECT_EQ((-span).ToString(), "-1.02:03:04.5000000");
    EXPECT_EQ((-span).Hours(), -2);
    EXPECT_EQ((-span).Duration(), span);
    EXPECT_EQ(TimeSpan(0, 0, 30).ToString(), "00:00:30");
    EXPECT_EQ(TimeSpan::FromSeconds(1.5) + TimeSpan::FromMilliseconds(500), TimeSpan::FromSeconds(2));
    EXPECT_EQ(TimeSpan::FromDays(0.5), TimeSpan(12, 0, 0));
    EXPECT_EQ(TimeSpan::FromHours(-1).Ticks(), -TimeSpan::TicksPerHour);
    EXPECT_LT(TimeSpan::FromMinutes(1), TimeSpan::FromSeconds(61));
}

TEST(TimeSpanTest, ParsesItsOwnText) {
    for (TimeSpan span : {TimeSpan(), TimeSpan(1, 2, 3, 4, 500), -TimeSpan(0, 0, 0, 1, 1), TimeSpan(7),
                          TimeSpan(23, 59, 59)}) {
        EXPECT_EQ(TimeSpan::TryParse(span.ToString()), span) << span.ToString();
    }
    EXPECT_EQ(TimeSpan::TryParse("01:30"), TimeSpan(1, 30, 0));
    for (const char* bad : {"", "1", "24:00:00", "00:60:00", "1.2.3", "00:00:00.", "aa:bb"}) {
        EXPECT_EQ(TimeSpan::TryParse(bad), std::nullopt) << bad;
    }
}

TEST(TimeSpanTest, TextBeyondTheRangeIsNoSpanAndTheEndsReadBack) {
    const TimeSpan largest(std::numeric_limits<std::int64_t>::max());
    const TimeSpan smallest(std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(largest.ToString(), "10675199.02:48:05.4775807");
    EXPECT_EQ(smallest.ToString(), "-10675199.02:48:05.4775808");
    EXPECT_EQ(TimeSpan::TryParse(largest.ToString()), largest);
    EXPECT_EQ(TimeSpan::TryParse(smallest.ToString()), smallest);
    // The negative end reaches one tick further than the positive one, so a fraction of .4775808
    // is in range only with the minus sign. The first two texts lie a single tick outside.
    for (const char* beyond : {"10675199.02:48:05.4775808", "-10675199.02:48:05.4775809", "99999999.23:59:59",
                               "-99999999.23:59:59.9999999"}) {
        EXPECT_EQ(TimeSpan::TryParse(beyond), std::nullopt) << beyond;
    }
}

}  // namespace
