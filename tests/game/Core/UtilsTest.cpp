/*
 * Checks the helpers of Utils: the server clock, day and week bounds, countdown texts, JSON in
 * both directions and random samples that keep their order. The clock is shared by the whole
 * program, so tests that depend on it set or reset it first, and those that depend on the local
 * day also fix the time zone for their own duration. Many tests run a table of inputs against
 * exact results. Failures are checked twice, by the answer the caller gets and by the line that
 * reaches the log, which is caught by the runtime fixture or by a sink the test adds and removes
 * itself.
 */
#include "game/Core/Utils.h"

#include "tests/support/RuntimeFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

using engine::DateTime;
using engine::DateTimeKind;
using game::Utils;

// Left out, the time of day is midnight. The kind is set to Utc so that no conversion from local
// time comes into the expected values.
DateTime Utc(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    return DateTime(y, mo, d, h, mi, s, DateTimeKind::Utc);
}

// Runs the test in a fixed local zone, restoring the previous one afterwards.
class LocalZone {
  public:
    explicit LocalZone(const char* tz) {
        // The old value is copied into a string at once, because the pointer from getenv may not
        // survive the setenv that follows.
        if (const char* old = std::getenv("TZ")) old_ = old;
        setenv("TZ", tz, 1);
        // Makes the C library read TZ again; without it the conversions could go on in the former
        // zone.
        tzset();
    }
    ~LocalZone() {
        // The optional keeps apart a TZ that was not set, which is removed again, and one that had
        // a value, which is put back.
        if (old_)
            setenv("TZ", old_->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

  private:
    std::optional<std::string> old_;
};

class ServerClockTest : public testing_support::RuntimeTest {};

TEST_F(ServerClockTest, StartsAtTheDeviceUtcTimeAndRunsOnBetweenResponses) {
    // Drops a time that an earlier test may have set, since the clock outlives the test.
    Utils::ResetServerClock();
    DateTime before = DateTime::UtcNow();
    DateTime first = Utils::ServerDateTime();
    // The clock may lie up to one second behind the device time read just before it.
    EXPECT_GE(first.Ticks() + engine::TimeSpan::TicksPerSecond, before.Ticks());
    EXPECT_EQ(first.Kind(), DateTimeKind::Utc);

    Utils::SetServerDateTime(Utc(2026, 3, 14, 10, 0, 0));
    EXPECT_EQ(Utils::ServerDateTime(), Utc(2026, 3, 14, 10, 0, 0));
    StepFrames(180, 0.5f);  // an hour and a half of a session without responses
    // 180 frames of 0.5 s are 90 s, so 10:00:00 has become 10:01:30.
    EXPECT_EQ(Utils::ServerDateTime(), Utc(2026, 3, 14, 10, 1, 30));

    // A response with an earlier "Date" still wins, and the clock runs on from there.
    Utils::SetServerDateTime(Utc(2026, 3, 14, 9, 0, 0));
    EXPECT_EQ(Utils::ServerDateTime(), Utc(2026, 3, 14, 9, 0, 0));
    StepFrames(4, 0.5f);
    // Four frames of 0.5 s add 2 s to the earlier time, not to the one it replaced.
    EXPECT_EQ(Utils::ServerDateTime(), Utc(2026, 3, 14, 9, 0, 2));
    EXPECT_EQ(Utils::ServerDateTime().Kind(), DateTimeKind::Utc);
}

TEST_F(ServerClockTest, ALocalTimeIsStoredAsUtc) {
    // In a POSIX TZ text the sign is reversed: -8 means eight hours ahead of UTC. So 18:00 local
    // is stored as 10:00 UTC.
    LocalZone zone("CST-8");
    Utils::SetServerDateTime(DateTime(2026, 3, 14, 18, 0, 0, DateTimeKind::Local));
    EXPECT_EQ(Utils::ServerDateTime(), Utc(2026, 3, 14, 10, 0, 0));
}

TEST_F(ServerClockTest, SignInRoundIdFollowsTheLocalDay) {
    LocalZone zone("CST-8");  // UTC+8
    struct Case {
        DateTime server;
        const char* round;
    };
    // A round is named after its first day: the 1st for local days 1 to 14, the 15th from then to
    // the end of the month. Eight hours are added before the day is taken, so 16:00 UTC on March
    // 14 is midnight of the 15th and opens the second round. 17:00 UTC on December 31 is already
    // January 1 of the next year.
    const Case cases[] = {
        {Utc(2026, 3, 1, 0, 0, 0), "20260301"},
        {Utc(2026, 3, 14, 10, 0, 0), "20260301"},  // 14th 18:00 local
        {Utc(2026, 3, 14, 16, 0, 0), "20260315"},  // already the 15th locally
        {Utc(2026, 3, 15, 12, 0, 0), "20260315"},
        {Utc(2026, 3, 31, 15, 59, 59), "20260315"},  // 23:59:59 local on the 31st
        {Utc(2026, 3, 31, 16, 0, 0), "20260401"},    // April locally
        {Utc(2026, 12, 31, 17, 0, 0), "20270101"},
    };
    for (const Case& c : cases) {
        Utils::SetServerDateTime(c.server);
        EXPECT_EQ(Utils::GenerateSignInRoundId(), c.round) << c.server;
    }
}

TEST(UtilsDatesTest, WeeksStartOnMondayAndDaysEndAtTheLastSecond) {
    struct Case {
        DateTime now;
        DateTime weekStart;
    };
    const Case cases[] = {
        {Utc(2026, 3, 15, 23, 59, 59), Utc(2026, 3, 9)},  // Sunday: six days back
        {Utc(2026, 3, 16, 0, 0, 0), Utc(2026, 3, 16)},    // Monday: today
        {Utc(2026, 3, 18, 12, 0, 0), Utc(2026, 3, 16)},   // Wednesday
        {Utc(2026, 1, 3, 8, 0, 0), Utc(2025, 12, 29)},    // across a year
    };
    for (const Case& c : cases) {
        DateTime start, end;
        Utils::GetWeekOf(c.now, start, end);
        EXPECT_EQ(start, c.weekStart) << c.now;
        EXPECT_EQ(start.DayOfWeek(), engine::DayOfWeek::Monday);
        // The week ends one tick before the next Monday. A start on March 9 gives the last tick of
        // Sunday the 15th.
        EXPECT_EQ(end, c.weekStart.AddDays(7).AddTicks(-1)) << c.now;
        EXPECT_EQ(end.DayOfWeek(), engine::DayOfWeek::Sunday);
        EXPECT_EQ(start.Kind(), DateTimeKind::Utc);
    }
    DateTime dayStart, dayEnd;
    Utils::GetDayOf(Utc(2026, 3, 15, 13, 14, 15), dayStart, dayEnd);
    EXPECT_EQ(dayStart, Utc(2026, 3, 15));
    // The day ends on the whole second 23:59:59, not on the last tick as the week does, so the two
    // ends must not be mixed up in comparisons.
    EXPECT_EQ(dayEnd, Utc(2026, 3, 15, 23, 59, 59));

    // The device's clock, not the server's.
    Utils::SetServerDateTime(Utc(2001, 1, 1));
    // The server clock was just set to 2001, so an answer taken from it would show at once.
    Utils::GetThisDay(dayStart, dayEnd);
    EXPECT_EQ(dayStart, DateTime::SpecifyKind(DateTime::UtcNow().Date(), DateTimeKind::Utc));
}

TEST(UtilsDatesTest, CalendarDateComparison) {
    DateTime late = Utc(2026, 3, 15, 23, 0, 0);
    DateTime early = Utc(2026, 3, 15, 1, 0, 0);
    EXPECT_TRUE(Utils::IsDate1GreaterThanOrEqualToDate2(early, late, true));  // same day, time ignored
    // The last argument says whether the same calendar day counts as true. Here 23:00 is later
    // than 01:00, but the day is the same and equality is not asked for.
    EXPECT_FALSE(Utils::IsDate1GreaterThanOrEqualToDate2(late, early, false));
    EXPECT_TRUE(Utils::IsDate1GreaterThanOrEqualToDate2(Utc(2026, 3, 16), late, false));
    // One second before midnight still belongs to the 14th, so it is less than the 15th even
    // though equality would count.
    EXPECT_FALSE(Utils::IsDate1GreaterThanOrEqualToDate2(Utc(2026, 3, 14, 23, 59, 59), early, true));
}

TEST(UtilsCountdownTest, TimeDifference2Forms) {
    struct Case {
        const char* start;
        const char* end;
        bool handle;
        const char* text;
    };
    // With the flag false all four parts are written, zeros included. With it true the text is
    // shortened: from one day on only days and hours remain, and below a day the days are dropped.
    // An end before the start gives 0 in both forms, while equal times still give the four parts.
    // Two bare dates a day apart run from midnight to 23:59:59 of the second, hence 1Days 23h.
    const Case cases[] = {
        {"2026-03-14 10:00:00", "2026-03-15 12:03:04", false, "1Days 2h 3m 4s"},
        {"2026-03-14 10:00:00", "2026-03-15 12:03:04", true, "1Days 2h"},
        {"2026-03-14 10:00:00", "2026-03-16 15:00:00", true, "2Days 5h"},
        {"2026-03-14 10:00:00", "2026-03-14 12:03:04", true, "2h 3m 4s"},
        {"2026-03-14 10:00:00", "2026-03-14 10:00:00", false, "0Days 0h 0m 0s"},
        {"2026-03-14 10:00:00", "2026-03-14 09:00:00", false, "0"},
        {"2026-03-14 10:00:00", "2026-03-14 09:00:00", true, "0"},
        {"2026-03-14 10:00:00", "2026-03-14", false, "0Days 13h 59m 59s"},  // a bare end counts to 23:59:59
        {"2026-03-14", "2026-03-14 01:00:00", false, "0Days 1h 0m 0s"},     // a bare start from midnight
        {"2026-03-14", "2026-03-15", true, "1Days 23h"},
        {"not a date", "2026-03-14 01:00:00", false, "format error"},
        {"2026-03-14 10:00:00", "2026/03/14 11:00:00", false, "format error"},
        {"", "2026-03-14 01:00:00", true, "format error"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Utils::GetTimeDifference2(c.start, c.end, Utils::format, c.handle), c.text)
            << c.start << " -> " << c.end;
    }
}

// Needs no engine runtime, only the log. The sink is taken out again after each test, so it does
// not go on collecting the lines of later ones.
class TimeDifference3Test : public ::testing::Test {
  protected:
    void SetUp() override { engine::Debug::AddSink(log_); }
    void TearDown() override { engine::Debug::RemoveSink(log_); }
    std::shared_ptr<engine::CaptureSink> log_ = std::make_shared<engine::CaptureSink>();
};

TEST_F(TimeDifference3Test, SecondsMissingTextsAndUnreadableOnes) {
    // An hour and 30 seconds are 3630 s. The sign follows the order of the arguments, so the
    // swapped call on the next line is negative.
    EXPECT_EQ(Utils::GetTimeDifference3("2026-03-14 10:00:00", "2026-03-14 11:00:30"), 3630);
    EXPECT_EQ(Utils::GetTimeDifference3("2026-03-14 11:00:30", "2026-03-14 10:00:00"), -3630);
    // The real difference is 1.1 s.
    EXPECT_EQ(Utils::GetTimeDifference3("2026-03-14 10:00:00.900", "2026-03-14 10:00:02"), 1);  // truncated
    EXPECT_TRUE(
        log_->Contains("GetTimeDifference3: startTime: 2026-03-14 10:00:00, endTime: 2026-03-14 11:00:30"));

    // A missing text answers -1 without an error line, while an unreadable one further down
    // answers 0 and logs one.
    EXPECT_EQ(Utils::GetTimeDifference3("", "2026-03-14 10:00:00"), -1);
    EXPECT_EQ(Utils::GetTimeDifference3("2026-03-14 10:00:00", ""), -1);
    EXPECT_EQ(log_->Count("GetTimeDifference3: Error:"), 0);

    EXPECT_EQ(Utils::GetTimeDifference3("yesterday", "2026-03-14 10:00:00"), 0);
    EXPECT_EQ(log_->Count("GetTimeDifference3: Error:", engine::LogLevel::Error), 1);
}

// ---- JSON ------------------------------------------------------------------------------------------

struct Prize {
    // The defaults differ from zero and from an empty text, so a member that kept its default can
    // be told from one that was cleared.
    int Count = 3;
    std::string Key = "coin";
    std::vector<int> Tags;
};
ENGINE_JSON_RECORD(Prize, Count, Key, Tags)

struct Explosive {
    // Throws while the record is being written, which lets the test see what ToJson does with an
    // exception from a member.
    int Value() const { throw std::runtime_error("cannot write"); }
};
// Written by hand in place of the macro, because the member is a getter that can be written but
// not read back.
inline engine::json::RecordInfo<Explosive> JsonMembers(engine::json::Tag<Explosive>) {
    return engine::json::Members<Explosive>("Explosive", engine::json::ReadOnly("Value", &Explosive::Value));
}

TEST_F(TimeDifference3Test, JsonWritesOneLineAndReadsLeniently) {
    EXPECT_EQ(Utils::ToJson(Prize{5, "gem", {1, 2}}), R"({"Count":5,"Key":"gem","Tags":[1,2]})");

    // The unknown member Other is passed over without an error.
    auto read = Utils::ParseAs1<Prize>(R"({"count":"7","KEY":null,"Other":1})");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->Count, 7);     // case-insensitive name, numeric text
    EXPECT_EQ(read->Key, "coin");  // null keeps the default
    EXPECT_FALSE(Utils::ParseAs1<Prize>("null"));
    // Text that breaks off and a value of the wrong type both throw, so callers have to catch,
    // whereas null just answers with no value.
    EXPECT_THROW((void)Utils::ParseAs1<Prize>(R"({"Count":)"), engine::json::JsonException);
    EXPECT_THROW((void)Utils::ParseAs1<Prize>(R"({"Count":"many"})"), engine::json::JsonException);

    // No text at all is also answered with no value, but it logs an error. The count of 1 shows
    // that the null text before it did not.
    EXPECT_FALSE(Utils::ParseAs1<Prize>(std::nullopt));
    EXPECT_EQ(log_->Count("1 error: has error", engine::LogLevel::Error), 1);

    // The exception does not leave ToJson: the caller gets an empty text, and the log line names
    // the type and the message.
    EXPECT_EQ(Utils::ToJson(Explosive{}), "");
    EXPECT_EQ(log_->Count("[Utils] ToJson error: std::runtime_error: cannot write", engine::LogLevel::Error),
              1);
}

// ---- Ordered random sample ------------------------------------------------------------------------

TEST(RandomTakeKeepOrderTest, KeepsSourceOrderAndDistinctItems) {
    const std::vector<int> source = {10, 20, 30, 40, 50, 60, 70};
    for (int round = 0; round < 200; ++round) {
        auto taken = Utils::ListHelper::RandomTakeKeepOrder(source, 4);
        ASSERT_EQ(taken.size(), 4u);
        EXPECT_TRUE(std::is_sorted(taken.begin(), taken.end()));  // the source is ascending
        EXPECT_EQ(std::set<int>(taken.begin(), taken.end()).size(), 4u);
    }
    // Asking for more than there is gives the whole source in its order; zero or a negative number
    // gives an empty list.
    EXPECT_EQ(Utils::ListHelper::RandomTakeKeepOrder(source, 99), source);
    EXPECT_TRUE(Utils::ListHelper::RandomTakeKeepOrder(source, 0).empty());
    EXPECT_TRUE(Utils::ListHelper::RandomTakeKeepOrder(source, -3).empty());
    EXPECT_TRUE(Utils::ListHelper::RandomTakeKeepOrder(std::vector<int>{}, 2).empty());
    const std::vector<std::string> words = {"d", "b", "a", "c"};
    EXPECT_EQ(Utils::ListHelper::RandomTakeKeepOrder(words, 4), words);  // source order, not sorted
}

TEST(RandomTakeKeepOrderTest, EverySubsetIsEquallyLikely) {
    const std::vector<int> source = {0, 1, 2, 3};
    std::map<std::vector<int>, int> counts;
    constexpr int kRounds = 6000;
    // Since a sample keeps the source order, each pair has one spelling, {0,2} and never {2,0}.
    // Four items taken two at a time therefore give 6 keys and not 12, and 6000 rounds give about
    // 1000 for each.
    for (int i = 0; i < kRounds; ++i) ++counts[Utils::ListHelper::RandomTakeKeepOrder(source, 2)];
    ASSERT_EQ(counts.size(), 6u);
    for (const auto& [subset, count] : counts) {
        // 1000 expected each; the bound is about seven standard deviations.
        EXPECT_NEAR(count, 1000, 200) << ::testing::PrintToString(subset);
    }
}

}  // namespace

namespace {

// A record that holds another of its own kind, so a test can build nesting of any depth, or a
// loop.
struct Chain {
    std::shared_ptr<Chain> Next;
};
ENGINE_JSON_RECORD(Chain, Next)

TEST(UtilsJsonTest, AWriteThatFailsAnswersAnEmptyTextWithAnErrorLine) {
    auto capture = std::make_shared<engine::CaptureSink>();
    engine::Debug::AddSink(capture);
    auto head = std::make_shared<Chain>();
    std::shared_ptr<Chain> at = head;
    // Each step hangs a new link on the last one and moves to it, so the head ends up with a
    // thousand links nested below it, which the writer is expected to give up on.
    for (int i = 0; i < 1000; ++i) at = at->Next = std::make_shared<Chain>();
    EXPECT_EQ(game::Utils::ToJson(*head), "");
    EXPECT_EQ(capture->Count("[Utils] ToJson error: ", engine::LogLevel::Error), 1);
    // A loop is no failure: the back reference is left out.
    auto a = std::make_shared<Chain>();
    a->Next = std::make_shared<Chain>();
    a->Next->Next = a;
    // The second link points back to the first, so its Next is left out and it is written as an
    // empty object.
    EXPECT_EQ(game::Utils::ToJson(*a), R"({"Next":{}})");
    // Opens the loop again; otherwise the two links would hold each other and never be freed.
    a->Next->Next.reset();
    // After this the long chain is taken apart from its head, one link at a time, so that the
    // destructors do not nest a thousand deep.
    engine::Debug::RemoveSink(capture);
    while (head->Next) head = std::move(head->Next);
}

}  // namespace
