/*
 * Checks the DateTime type: calendar parts, arithmetic, Unix time, zone conversion, formatting and
 * parsing. A value is a count of 100 ns ticks from 0001-01-01 plus a kind (UTC, local or
 * unspecified). Equality looks at the ticks alone, so tests that care about the kind check it
 * separately. Local results depend on the process's TZ variable; the fixture therefore sets a
 * fixed zone before each test and puts the old one back afterwards.
 */
#include "engine/json/DateTime.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string_view>

namespace {

using engine::DateTime;
using engine::DateTimeKind;
using engine::DateTimeStyles;
using engine::DayOfWeek;
using engine::TimeSpan;

// Runs a test in a fixed local zone: "CST-8" is UTC+8 all year, "EST5EDT,..." has daylight saving.
class DateTimeTest : public ::testing::Test {
  protected:
    void SetUp() override { UseZone("CST-8"); }
    // An unset TZ is not the same as an empty one, so it is removed again instead of being set to
    // "". The C library keeps the zone it last read, hence the tzset after the change.
    void TearDown() override {
        if (saved_)
            ::setenv("TZ", saved_->c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }
    // May be called several times in one test. Only the first call saves the surrounding TZ; a
    // later one would otherwise save the test's own zone and TearDown would restore that. The
    // value is copied into a string because setenv can invalidate the pointer from getenv.
    void UseZone(const char* tz) {
        if (!captured_) {
            const char* current = std::getenv("TZ");
            if (current) saved_ = current;
            captured_ = true;
        }
        ::setenv("TZ", tz, 1);
        ::tzset();
    }
    // Needed beside saved_, because an empty saved_ can mean either that nothing was captured yet
    // or that TZ was not set at all.
    bool captured_ = false;
    std::optional<std::string> saved_;
};

TEST_F(DateTimeTest, CalendarComponents) {
    DateTime d(2024, 2, 29, 13, 45, 30, 250, DateTimeKind::Utc);
    EXPECT_EQ(d.Year(), 2024);
    EXPECT_EQ(d.Month(), 2);
    EXPECT_EQ(d.Day(), 29);
    EXPECT_EQ(d.Hour(), 13);
    EXPECT_EQ(d.Minute(), 45);
    EXPECT_EQ(d.Second(), 30);
    EXPECT_EQ(d.Millisecond(), 250);
    // 31 days of January plus 29 of February.
    EXPECT_EQ(d.DayOfYear(), 60);
    EXPECT_EQ(d.DayOfWeek(), DayOfWeek::Thursday);
    EXPECT_EQ(d.Date(), DateTime(2024, 2, 29));
    // Checked on its own: the comparison above passes for any kind, as the value on its right is
    // unspecified.
    EXPECT_EQ(d.Date().Kind(), DateTimeKind::Utc);
    EXPECT_EQ(d.TimeOfDay(), TimeSpan(0, 13, 45, 30, 250));

    // The default value is tick 0, midnight at the start of 0001-01-01, which the next line shows
    // to be a Monday.
    EXPECT_EQ(DateTime().Ticks(), 0);
    EXPECT_EQ(DateTime(1, 1, 1).DayOfWeek(), DayOfWeek::Monday);
    EXPECT_EQ(DateTime(1970, 1, 1).Ticks(), DateTime::UnixEpochTicks);
    EXPECT_EQ(DateTime::MaxValue().Year(), 9999);
    EXPECT_EQ(DateTime(2024, 1, 7).DayOfWeek(), DayOfWeek::Sunday);
    EXPECT_EQ(DateTime(2024, 1, 8).DayOfWeek(), DayOfWeek::Monday);
    EXPECT_TRUE(DateTime::IsLeapYear(2000));
    // Divisible by 100 but not by 400, unlike 2000.
    EXPECT_FALSE(DateTime::IsLeapYear(1900));
    EXPECT_EQ(DateTime::DaysInMonth(2023, 2), 28);
    EXPECT_THROW(DateTime(2023, 2, 29), std::out_of_range);
    EXPECT_THROW(DateTime(2023, 1, 1, 24, 0, 0), std::out_of_range);
    // The constructor with one argument takes ticks, and nothing exists before tick 0.
    EXPECT_THROW(DateTime(-1), std::out_of_range);
}

TEST_F(DateTimeTest, ArithmeticAndDifferences) {
    DateTime start(2024, 1, 31, 23, 59, 59, DateTimeKind::Utc);
    EXPECT_EQ(start.AddSeconds(1), DateTime(2024, 2, 1));
    EXPECT_EQ(start.AddSeconds(1).Kind(), DateTimeKind::Utc);
    // Goes back over the year's start: 31 January less 31 days is 31 December 2023.
    EXPECT_EQ(start.AddDays(-31).Month(), 12);
    // A day the target month lacks becomes that month's last day, with the time of day kept: 31
    // January plus one month gives 29 February 2024, plus thirteen gives 28 February 2025.
    EXPECT_EQ(start.AddMonths(1), DateTime(2024, 2, 29, 23, 59, 59));
    EXPECT_EQ(start.AddMonths(13), DateTime(2025, 2, 28, 23, 59, 59));
    EXPECT_EQ(DateTime(2024, 2, 29).AddYears(1), DateTime(2025, 2, 28));
    EXPECT_EQ(start.AddHours(1.5), DateTime(2024, 2, 1, 1, 29, 59));
    // Fractions are not rounded to whole milliseconds: half a millisecond is 5000 ticks of 100 ns.
    EXPECT_EQ(start.AddMilliseconds(0.5).Ticks() - start.Ticks(), 5000);
    EXPECT_EQ(start.AddMinutes(-60), DateTime(2024, 1, 31, 22, 59, 59));
    EXPECT_EQ(start + TimeSpan::FromDays(1), DateTime(2024, 2, 1, 23, 59, 59));
    // Leaving the range throws at both ends and never wraps or clamps; a month step into year
    // 10000 does the same.
    EXPECT_THROW((void)DateTime::MaxValue().AddTicks(1), std::out_of_range);
    EXPECT_THROW((void)DateTime().AddDays(-1), std::out_of_range);
    EXPECT_THROW((void)DateTime(9999, 12, 1).AddMonths(1), std::out_of_range);

    TimeSpan span = DateTime(2024, 1, 3, 4, 5, 6) - DateTime(2024, 1, 2);
    EXPECT_EQ(span.Days(), 1);
    EXPECT_EQ(span.Hours(), 4);
    EXPECT_EQ(span.Minutes(), 5);
    EXPECT_EQ(span.Seconds(), 6);
    // The parts above are what is left after the larger units, while the Total functions express
    // the whole span in one unit, here one day, four hours, five minutes and six seconds.
    EXPECT_DOUBLE_EQ(span.TotalSeconds(), 86400 + 4 * 3600 + 5 * 60 + 6);
    EXPECT_DOUBLE_EQ(span.TotalDays(), span.TotalHours() / 24);
    EXPECT_LT(DateTime(2024, 1, 2), DateTime(2024, 1, 3));
    // Comparisons look at ticks only, as the platform's dates do.
    EXPECT_EQ(DateTime(2024, 1, 2, 0, 0, 0, DateTimeKind::Utc),
              DateTime(2024, 1, 2, 0, 0, 0, DateTimeKind::Local));
}

TEST_F(DateTimeTest, UnixTime) {
    EXPECT_EQ(DateTime::FromUnixTimeSeconds(0), DateTime(1970, 1, 1));
    EXPECT_EQ(DateTime::FromUnixTimeSeconds(0).Kind(), DateTimeKind::Utc);
    EXPECT_EQ(DateTime::FromUnixTimeMilliseconds(1'704'164'645'123).ToIsoString(),
              "2024-01-02T03:04:05.1230000Z");
    DateTime utc(2024, 1, 2, 3, 4, 5, 678, DateTimeKind::Utc);
    EXPECT_EQ(utc.ToUnixTimeSeconds(), 1'704'164'645);
    EXPECT_EQ(utc.ToUnixTimeMilliseconds(), 1'704'164'645'678);
    // Local and unspecified values are local time: here eight hours ahead of UTC.
    EXPECT_EQ(DateTime(2024, 1, 2, 11, 4, 5, DateTimeKind::Local).ToUnixTimeSeconds(), 1'704'164'645);
    // Seconds are rounded down, not towards zero: half a second before the epoch is -0.5 and gives
    // -1. Plain integer division would give 0 and place the value after the epoch.
    EXPECT_EQ(DateTime(1969, 12, 31, 23, 59, 59, 500, DateTimeKind::Utc).ToUnixTimeSeconds(), -1);
    EXPECT_EQ(DateTime(1969, 12, 31, 23, 59, 59, 500, DateTimeKind::Utc).ToUnixTimeMilliseconds(), -500);
    auto now = DateTime::UtcNow();
    EXPECT_EQ(now.Kind(), DateTimeKind::Utc);
    // The two clocks are read one after the other, so a small difference is allowed.
    EXPECT_NEAR(static_cast<double>(now.ToUnixTimeSeconds()), static_cast<double>(std::time(nullptr)), 2.0);
}

TEST_F(DateTimeTest, ConvertsBetweenUtcAndLocalTime) {
    DateTime utc(2024, 1, 1, 20, 0, 0, DateTimeKind::Utc);
    DateTime local = utc.ToLocalTime();
    EXPECT_EQ(local.Kind(), DateTimeKind::Local);
    // 20:00 plus eight hours passes midnight, so the date moves as well.
    EXPECT_EQ(local, DateTime(2024, 1, 2, 4, 0, 0));
    EXPECT_EQ(local.ToUniversalTime(), utc);
    EXPECT_EQ(local.ToUniversalTime().Kind(), DateTimeKind::Utc);
    // Converting a value to the kind it already has changes nothing; the offset must not be
    // applied twice.
    EXPECT_EQ(local.ToLocalTime(), local);
    EXPECT_EQ(utc.ToUniversalTime(), utc);
    // Unspecified counts as local when going to UTC, and as UTC when going to local.
    DateTime unspecified(2024, 1, 1, 20, 0, 0);
    // The same clock reading moves in opposite directions: 20:00 - 8 h = 12:00 towards UTC, and
    // 20:00 + 8 h = 04:00 the next day towards local.
    EXPECT_EQ(unspecified.ToUniversalTime(), DateTime(2024, 1, 1, 12, 0, 0));
    EXPECT_EQ(unspecified.ToLocalTime(), DateTime(2024, 1, 2, 4, 0, 0));
    EXPECT_EQ(local.LocalUtcOffset(), TimeSpan(8, 0, 0));
    EXPECT_EQ(DateTime::Now().Kind(), DateTimeKind::Local);

    // Daylight saving here runs from the second Sunday in March to the first Sunday in November,
    // so July is four hours behind UTC and January five. The offset has to come from the date
    // converted, not from today's.
    UseZone("EST5EDT,M3.2.0,M11.1.0");
    EXPECT_EQ(DateTime(2024, 7, 1, 12, 0, 0, DateTimeKind::Utc).ToLocalTime(), DateTime(2024, 7, 1, 8, 0, 0));
    EXPECT_EQ(DateTime(2024, 1, 1, 12, 0, 0, DateTimeKind::Utc).ToLocalTime(), DateTime(2024, 1, 1, 7, 0, 0));
    EXPECT_EQ(DateTime(2024, 7, 1, 8, 0, 0, DateTimeKind::Local).ToUniversalTime(),
              DateTime(2024, 7, 1, 12, 0, 0));
    EXPECT_EQ(DateTime(2024, 7, 1, 8, 0, 0, DateTimeKind::Local).ToString("zzz"), "-04:00");
}

TEST_F(DateTimeTest, FormatsWithPatterns) {
    // 42 ms plus 3456 ticks makes a fraction of .0423456, with a different digit in nearly every
    // place, so cut or shifted digits show up in the results below.
    DateTime utc = DateTime(2025, 3, 4, 8, 5, 2, 42, DateTimeKind::Utc).AddTicks(3456);
    DateTime local = DateTime(2025, 3, 4, 20, 5, 2, DateTimeKind::Local);
    DateTime plain(2025, 3, 4, 0, 5, 2);
    // A pattern of one letter names a whole standard format, so "d" alone is a short date but a
    // day number inside a longer pattern. Lower-case f prints a fixed count of digits and cuts
    // without rounding, while F drops trailing zeros and, if nothing remains, the point too. On
    // the 12-hour clock hour 0 prints as 12 and hour 20 as 08. K depends on the kind: Z for UTC,
    // the offset for local, nothing for unspecified. Quotes and backslashes keep letters from
    // being read as fields.
    const std::tuple<DateTime, const char*, const char*> cases[] = {
        {utc, "yyyy-MM-dd HH:mm:ss", "2025-03-04 08:05:02"},
        {utc, "yyyy-MM-dd", "2025-03-04"},
        {utc, "yyyyMMdd", "20250304"},
        {utc, "yyyyMMddHHmmss", "20250304080502"},
        {utc, "yyyyMMdd_HHmmss", "20250304_080502"},
        {utc, "yyyyMMdd_HHmmss_fff", "20250304_080502_042"},
        {utc, "yyyyMMddHHmmssfff", "20250304080502042"},
        {utc, "O", "2025-03-04T08:05:02.0423456Z"},
        {local, "o", "2025-03-04T20:05:02.0000000+08:00"},
        {plain, "O", "2025-03-04T00:05:02.0000000"},
        {utc, "s", "2025-03-04T08:05:02"},
        {utc, "u", "2025-03-04 08:05:02Z"},
        {utc, "R", "Tue, 04 Mar 2025 08:05:02 GMT"},
        {utc, "G", "03/04/2025 08:05:02"},
        {utc, "d", "03/04/2025"},
        {utc, "dddd, MMMM d, yy", "Tuesday, March 4, 25"},
        {plain, "h:mm tt", "12:05 AM"},
        {local, "hh:mm t", "08:05 P"},
        {utc, "HH:mm:ss.FFFFFFF", "08:05:02.0423456"},
        {plain, "HH:mm:ss.FFF", "00:05:02"},
        {utc, "ss.ff", "02.04"},
        {utc, "K", "Z"},
        {local, "zzz", "+08:00"},
        {local, "zz", "+08"},
        {utc, "zzz", "+00:00"},
        {plain, "K", ""},
        {utc, "'Day' d 'of' MMM", "Day 4 of Mar"},
        {utc, "\\H\\H HH", "HH 08"},
        {utc, "M/d/yyyy", "3/4/2025"},
    };
    for (const auto& [value, format, expected] : cases) {
        EXPECT_EQ(value.ToString(format), expected) << format;
    }
}

TEST_F(DateTimeTest, ParsesTheCommonForms) {
    // The ticks of expected are compared on their own and the kind has its own field, since the
    // dates in the table are written without a kind.
    struct Case {
        const char* text;
        DateTimeStyles styles;
        DateTime expected;
        DateTimeKind kind;
    };
    const auto R = DateTimeStyles::RoundtripKind;
    const auto U = DateTimeStyles::AdjustToUniversal;
    const auto N = DateTimeStyles::None;
    // A text with an offset is first an instant and then turned into the kind asked for:
    // 03:04:05+02:00 is 01:04:05 UTC and so 09:04:05 in the UTC+8 zone, while 03:04:05-0130
    // adjusted to UTC is 04:34:05. A text without an offset keeps its clock reading and stays
    // unspecified unless an Assume style gives it a kind. Slashed dates that start with the month
    // read as month/day/year, and fraction digits beyond the seventh are cut.
    const Case cases[] = {
        {"2024-01-02T03:04:05.1234567Z", R, DateTime(2024, 1, 2, 3, 4, 5).AddTicks(1234567),
         DateTimeKind::Utc},
        {"2024-01-02T03:04:05Z", N, DateTime(2024, 1, 2, 11, 4, 5), DateTimeKind::Local},
        {"2024-01-02T03:04:05Z", U, DateTime(2024, 1, 2, 3, 4, 5), DateTimeKind::Utc},
        {"2024-01-02T03:04:05+02:00", R, DateTime(2024, 1, 2, 9, 4, 5), DateTimeKind::Local},
        {"2024-01-02T03:04:05-0130", U, DateTime(2024, 1, 2, 4, 34, 5), DateTimeKind::Utc},
        {"2024-01-02T03:04:05.123456789Z", R, DateTime(2024, 1, 2, 3, 4, 5).AddTicks(1234567),
         DateTimeKind::Utc},
        {"2024-01-02T03:04", N, DateTime(2024, 1, 2, 3, 4, 0), DateTimeKind::Unspecified},
        {"2024-01-02 03:04:05", N, DateTime(2024, 1, 2, 3, 4, 5), DateTimeKind::Unspecified},
        {"  2024-01-02  ", N, DateTime(2024, 1, 2), DateTimeKind::Unspecified},
        {"2024/1/2 3:04:05", N, DateTime(2024, 1, 2, 3, 4, 5), DateTimeKind::Unspecified},
        {"01/02/2024 03:04:05 PM", N, DateTime(2024, 1, 2, 15, 4, 5), DateTimeKind::Unspecified},
        {"1/2/2024 12:00:00 AM", N, DateTime(2024, 1, 2), DateTimeKind::Unspecified},
        {"Tue, 02 Jan 2024 03:04:05 GMT", U, DateTime(2024, 1, 2, 3, 4, 5), DateTimeKind::Utc},
        {"Tue, 02 Jan 2024 03:04:05 GMT", N, DateTime(2024, 1, 2, 11, 4, 5), DateTimeKind::Local},
        {"2 January 2024 03:04:05 +0000", U, DateTime(2024, 1, 2, 3, 4, 5), DateTimeKind::Utc},
        {"2024-01-02 03:04:05", DateTimeStyles::AssumeUniversal | U, DateTime(2024, 1, 2, 3, 4, 5),
         DateTimeKind::Utc},
        {"2024-01-02 03:04:05", DateTimeStyles::AssumeLocal, DateTime(2024, 1, 2, 3, 4, 5),
         DateTimeKind::Local},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto parsed = DateTime::TryParse(c.text, c.styles);
        ASSERT_TRUE(parsed.has_value());
        EXPECT_EQ(parsed->Ticks(), c.expected.Ticks()) << parsed->ToIsoString();
        EXPECT_EQ(parsed->Kind(), c.kind);
    }
    // Besides plain nonsense these include well-formed texts with impossible values, such as 30
    // February, hour 25 or month 13, a good date with text after it, and an hour without minutes.
    for (const char* bad :
         {"", "abc", "2024-13-01", "2024-02-30", "2024-01-02T25:00:00", "2024-01-02 03:04:05 xyz",
          "2024-01-02T03:04:05+25:00", "13/13/2024", "Foo, 02 Jan 2024", "2024-01-02T03"}) {
        EXPECT_EQ(DateTime::TryParse(bad), std::nullopt) << bad;
    }
    EXPECT_THROW(DateTime::Parse("soon"), std::invalid_argument);
}

TEST_F(DateTimeTest, IsoTextRoundTripsEveryKind) {
    // A last digit of 1 and a fraction of seven nines would expose any loss or rounding of ticks.
    // The other two values are the first and last of the calendar.
    for (DateTime value : {DateTime(2024, 1, 2, 3, 4, 5, DateTimeKind::Utc).AddTicks(1),
                           DateTime(2024, 6, 30, 23, 59, 59, DateTimeKind::Local).AddTicks(9999999),
                           DateTime(1, 1, 1), DateTime::MaxValue()}) {
        std::string text = value.ToIsoString();
        auto back = DateTime::TryParse(text, DateTimeStyles::RoundtripKind);
        ASSERT_TRUE(back.has_value()) << text;
        EXPECT_EQ(back->Ticks(), value.Ticks()) << text;
        EXPECT_EQ(back->Kind(), value.Kind()) << text;
        // The ISO text must also fit the strict "O" pattern, so writer, free parser and exact
        // parser agree on one form.
        EXPECT_EQ(DateTime::ParseExact(text, "O", DateTimeStyles::RoundtripKind).Kind(), value.Kind())
            << text;
    }
}

TEST_F(DateTimeTest, LocalTimesAtTheEndsOfTheCalendarReadBackAsWritten) {
    // Their offset puts the instant just outside years 1 to 9999; a record holding one must still read.
    struct Case {
        const char* zone;
        DateTime value;
        const char* text;
    };
    // In UTC the first case would be 16:00 on the day before 0001-01-01, the second 20:30 on that
    // same day, and the third almost 05:00 on the first day of year 10000. None of these can be
    // held as a DateTime, so the local clock reading has to come back without relying on one.
    for (const Case& c :
         {Case{"CST-8", DateTime(0, DateTimeKind::Local), "0001-01-01T00:00:00.0000000+08:00"},
          Case{"IST-5:30", DateTime(1, 1, 1, 2, 0, 0, DateTimeKind::Local),
               "0001-01-01T02:00:00.0000000+05:30"},
          Case{"EST5EDT,M3.2.0,M11.1.0", DateTime(DateTime::MaxTicks, DateTimeKind::Local),
               "9999-12-31T23:59:59.9999999-05:00"}}) {
        SCOPED_TRACE(c.text);
        UseZone(c.zone);
        EXPECT_EQ(c.value.ToIsoString(), c.text);
        auto back = DateTime::TryParse(c.text, DateTimeStyles::RoundtripKind);
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(back->Ticks(), c.value.Ticks());
        EXPECT_EQ(back->Kind(), DateTimeKind::Local);
    }
    // An instant outside the range is still nothing where it is asked for as UTC.
    EXPECT_FALSE(DateTime::TryParse("0001-01-01T00:00:00+08:00", DateTimeStyles::AdjustToUniversal));
}

TEST_F(DateTimeTest, ParsesExactly) {
    // Shared by the bad cases below, where every separator and digit count must match.
    const char* format = "yyyy-MM-dd HH:mm:ss";
    EXPECT_EQ(DateTime::ParseExact("2024-01-02 03:04:05", format), DateTime(2024, 1, 2, 3, 4, 5));
    EXPECT_EQ(DateTime::ParseExact("20240102", "yyyyMMdd"), DateTime(2024, 1, 2));
    // Here the pattern puts the day first, yy turns 24 into 2024, and the single letters H and m
    // accept one digit.
    EXPECT_EQ(DateTime::ParseExact("02/01/24 9:5", "dd/MM/yy H:m"), DateTime(2024, 1, 2, 9, 5, 0));
    // PM adds twelve hours: 7 + 12 = 19.
    EXPECT_EQ(DateTime::ParseExact("07:30 PM", "hh:mm tt").Hour(), 19);
    // K consumes the Z, and RoundtripKind keeps the UTC kind instead of converting to local time.
    EXPECT_EQ(
        DateTime::ParseExact("2024-01-02 03:04:05Z", format + std::string("K"), DateTimeStyles::RoundtripKind)
            .Kind(),
        DateTimeKind::Utc);
    // Each differs from the pattern in one respect: missing fields, a one-digit month for MM, a T
    // for the space, or extra characters at either end. 2024-02-30 fits the pattern and fails only
    // because the day does not exist.
    for (const char* bad : {"2024-01-02", "2024-01-02 03:04", "2024-1-02 03:04:05", "2024-01-02T03:04:05",
                            "2024-01-02 03:04:05 ", "2024-02-30 00:00:00", "x2024-01-02 03:04:05"}) {
        EXPECT_EQ(DateTime::TryParseExact(bad, format), std::nullopt) << bad;
    }
    EXPECT_THROW(DateTime::ParseExact("2024", format), std::invalid_argument);
}

// A NUL in the pattern is a literal like any other: it matches a NUL of the text, never the end of it
// (which once read on past the end and threw out of the Try form).
TEST_F(DateTimeTest, ParsesExactlyANulOfThePatternOnlyAgainstANulOfTheText) {
    using namespace std::string_view_literals;
    // The text is split into two literals because "\001" would be read as one octal escape instead
    // of a NUL followed by 01. The sv suffix keeps the length, which a conversion from a plain C
    // string would end at the NUL. A day missing from the pattern becomes 1.
    EXPECT_EQ(DateTime::TryParseExact("2024\0"sv
                                      "01"sv,
                                      "yyyy\0MM"sv),
              DateTime(2024, 1, 1));
    // In each pattern a NUL stands where the text has already ended, alone, repeated, quoted or
    // followed by more fields. The four sizes differ (5, 8, 10 and 9), so printing the size tells
    // which pattern failed.
    for (std::string_view format : {"yyyy\0"sv, "yyyy\0MMM"sv, "yyyy\0\0\0ddd"sv, "yyyy'\0'MM"sv}) {
        EXPECT_EQ(DateTime::TryParseExact("2024", format), std::nullopt) << format.size();
        EXPECT_EQ(DateTime::TryParseExact("", format), std::nullopt) << format.size();
    }
}

}  // namespace
