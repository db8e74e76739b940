// Named profiling scopes: passes counted and timed per name, markers of one name sharing a total.
#include "engine/log/ProfilerMarker.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(ProfilerMarkerTest, EachPassCountsOnceUnderItsNameAndTheTotalsReset) {
    ProfilerMarker::ResetAll();
    const ProfilerMarker a("Test.Pass");
    const ProfilerMarker same("Test.Pass");
    {
        const auto scope = a.Auto();
        volatile double x = 0;
        for (int i = 0; i < 20000; ++i) x = x + i;
    }
    { const auto scope = same.Auto(); }
    const ProfilerMarker::Stats s = ProfilerMarker::Get("Test.Pass");
    EXPECT_EQ(s.count, 2);
    EXPECT_GT(s.totalMs, 0);
    EXPECT_GE(s.totalMs, s.maxMs);
    EXPECT_EQ(ProfilerMarker::Get("Test.Never").count, 0);
    ProfilerMarker::ResetAll();
    EXPECT_EQ(ProfilerMarker::Get("Test.Pass").count, 0);
}

}  // namespace
}  // namespace engine
