/*
 * Converts between a 64-bit count of 100-ns ticks and calendar dates, clock times, time zones and
 * texts. The stored count is always the wall time for the value's kind, so calendar fields come
 * straight from it and only the zone helpers consult the platform's local zone. Writing expands a
 * one-letter format to a pattern and walks it run by run. Parsing goes the other way in two
 * stages: a scanner fills a Fields record from the text, then Build checks ranges and applies the
 * zone and style rules. The one piece of shared mutable state is the atomic clock source that
 * UtcNow reads.
 */
#include "engine/json/DateTime.h"

#include <fmt/format.h>

#include <ostream>

#include <algorithm>
#include <atomic>
#include <array>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <stdexcept>

namespace engine {
namespace {

// Short names for the tick units used throughout; dividing a tick count by kTicksPerDay gives the
// day number, and the remainder is the time of day.
constexpr std::int64_t kTicksPerDay = TimeSpan::TicksPerDay;
constexpr std::int64_t kTicksPerSecond = TimeSpan::TicksPerSecond;
constexpr std::int64_t kDaysTo1970 = 719'162;  // days from 0001-01-01 to 1970-01-01

// Indexed by the DayOfWeek value, so Sunday must stay first. The first three letters double as the
// short form in both writing and parsing.
constexpr std::array<const char*, 7> kDayNames = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                  "Thursday", "Friday", "Saturday"};
// Indexed by month minus one; MonthFromName turns the index back into 1 to 12.
constexpr std::array<const char*, 12> kMonthNames = {"January",   "February", "March",    "April",
                                                     "May",       "June",     "July",     "August",
                                                     "September", "October",  "November", "December"};

// Days since 0001-01-01 of a proleptic Gregorian date (after H. Hinnant's civil-date algorithms).
std::int64_t DaysFromCivil(int y, int m, int d) {
    // January and February are counted as months of the year before, which puts the leap day at
    // the very end of the counted year. Month lengths before it then never depend on leap years.
    y -= m <= 2;
    const int era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // With March as month 0, (153 * month + 2) / 5 is the number of days before that month: April
    // gives 155 / 5 = 31, May gives 308 / 5 = 61.
    const unsigned doy =
        (153 * static_cast<unsigned>(m + (m > 2 ? -3 : 9)) + 2) / 5 + static_cast<unsigned>(d) - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era is 400 years, or 146097 days. The two constants together subtract 306, the days from
    // 0000-03-01 to 0001-01-01, so 0001-01-01 gives day 0. For 2024-03-01: 5 * 146097 + 8766 - 306
    // = 738945.
    return static_cast<std::int64_t>(era) * 146097 + static_cast<std::int64_t>(doe) - 719468 + kDaysTo1970;
}

// A broken-down date with the month from 1 to 12 and the day from 1.
struct Civil {
    int year, month, day;
};

// The inverse of DaysFromCivil, working on the same March-based year. Day 738945 becomes 739251
// after the shift, which is era 5 and day 8766 of it, hence year 24 of the era, day 0, and so
// 2024-03-01.
Civil CivilFromDays(std::int64_t days) {
    std::int64_t z = days - kDaysTo1970 + 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    // Takes out the leap days so that a plain division by 365 gives the year. The last term
    // matters on the final day of an era: 146096 - 100 + 4 - 1 = 145999 gives year 399, where
    // 146000 would give 400.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int y = static_cast<int>(yoe) + static_cast<int>(era) * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    // January and February were counted with the previous year, so the calendar year is one higher
    // for them.
    return {y + (m <= 2), static_cast<int>(m), static_cast<int>(d)};
}

// Guards the class invariant that ticks lie in 0 to MaxTicks; AddTicks and the Unix conversions
// rely on it to subtract without overflow.
void CheckTicks(std::int64_t ticks) {
    if (ticks < 0 || ticks > DateTime::MaxTicks) {
        throw std::out_of_range("DateTime out of range (years 1 to 9999)");
    }
}

// Validates before converting, because DaysFromCivil accepts nonsense without complaint. The month
// test stands ahead of the DaysInMonth call, which would otherwise throw with a less telling
// message.
std::int64_t DateToTicks(int year, int month, int day) {
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 ||
        day > DateTime::DaysInMonth(year, month)) {
        throw std::out_of_range(fmt::format("invalid date {:04}-{:02}-{:02}", year, month, day));
    }
    return DaysFromCivil(year, month, day) * kTicksPerDay;
}

// Seconds stop at 59, so a leap second such as 23:59:60 is refused; when parsing, Build turns that
// refusal into an empty result.
std::int64_t TimeToTicks(int hour, int minute, int second) {
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) {
        throw std::out_of_range(fmt::format("invalid time {:02}:{:02}:{:02}", hour, minute, second));
    }
    return (hour * 3600LL + minute * 60LL + second) * kTicksPerSecond;
}

// Offset of the local zone from UTC, in seconds, at a UTC instant.
std::int64_t LocalOffsetSecondsAtUtc(std::int64_t utcTicks) {
    // Integer division rounds toward zero, so before 1970 a partial second has to be moved down by
    // one: one tick before the epoch divides to 0 but belongs to second -1.
    std::int64_t seconds = (utcTicks - DateTime::UnixEpochTicks) / kTicksPerSecond;
    if (utcTicks < DateTime::UnixEpochTicks && (utcTicks - DateTime::UnixEpochTicks) % kTicksPerSecond != 0) {
        --seconds;
    }
    std::time_t t = static_cast<std::time_t>(seconds);
    std::tm local{};
    // An instant the platform can't break down counts as having no offset, so conversions treat
    // local time there as UTC instead of failing.
    if (localtime_r(&t, &local) == nullptr) return 0;
    return local.tm_gmtoff;
}

// Clamps instead of throwing, so the minimum value converts even in a zone west of UTC: 0001-01-01
// 00:00 UTC at -5 h would be before the calendar and stays at tick 0.
std::int64_t UtcToLocalTicks(std::int64_t utcTicks) {
    std::int64_t local = utcTicks + LocalOffsetSecondsAtUtc(utcTicks) * kTicksPerSecond;
    return std::clamp<std::int64_t>(local, 0, DateTime::MaxTicks);
}

// The offset depends on the UTC instant, which is what is being sought, so the wall time itself
// serves as the first guess.
std::int64_t LocalToUtcTicks(std::int64_t localTicks) {
    // The offset at the guessed instant; a second look settles wall times next to a DST change.
    std::int64_t offset = LocalOffsetSecondsAtUtc(localTicks);
    std::int64_t utc = localTicks - offset * kTicksPerSecond;
    std::int64_t again = LocalOffsetSecondsAtUtc(utc);
    // Example with summer time +2 h ending at 01:00 UTC: wall time 01:30 that day, read as UTC,
    // finds +1 h and gives 00:30 UTC. The offset there is still +2 h, so the result becomes 23:30
    // UTC the day before, which is right.
    if (again != offset) utc = localTicks - again * kTicksPerSecond;
    return std::clamp<std::int64_t>(utc, 0, DateTime::MaxTicks);
}

// The sign is split off first so that hours and minutes are both taken from a positive number:
// -19800 gives "-05:30". Seconds of an offset are dropped.
std::string OffsetText(std::int64_t offsetSeconds, bool colon, bool minutes) {
    char sign = offsetSeconds < 0 ? '-' : '+';
    std::int64_t magnitude = offsetSeconds < 0 ? -offsetSeconds : offsetSeconds;
    std::int64_t h = magnitude / 3600, m = magnitude / 60 % 60;
    if (!minutes) return fmt::format("{}{:02}", sign, h);
    return colon ? fmt::format("{}{:02}:{:02}", sign, h, m) : fmt::format("{}{:02}{:02}", sign, h, m);
}

// One digit at least for a single-letter field, two for a doubled one.
std::string Pad(int value, std::size_t letters) {
    return letters == 1 ? std::to_string(value) : fmt::format("{:02}", value);
}

// The custom pattern behind a one-letter standard format; the format itself when it is custom.
std::string_view ExpandStandard(std::string_view format) {
    if (format.size() != 1) return format;
    switch (format[0]) {
        case 'O':
        case 'o':
            return "yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'fffffffK";
        case 's':
            return "yyyy'-'MM'-'dd'T'HH':'mm':'ss";
        case 'u':
            return "yyyy'-'MM'-'dd HH':'mm':'ss'Z'";
        case 'R':
        case 'r':
            return "ddd, dd MMM yyyy HH':'mm':'ss 'GMT'";
        case 'd':
            return "MM/dd/yyyy";
        case 'D':
            return "dddd, dd MMMM yyyy";
        case 't':
            return "HH:mm";
        case 'T':
            return "HH:mm:ss";
        case 'g':
            return "MM/dd/yyyy HH:mm";
        case 'G':
            return "MM/dd/yyyy HH:mm:ss";
        case 'M':
        case 'm':
            return "MMMM dd";
        case 'Y':
        case 'y':
            return "yyyy MMMM";
        default:
            return format;
    }
}

// The index must be inside the format. The result is at least 1, which is what keeps the pattern
// loops moving forward.
std::size_t RunLength(std::string_view format, std::size_t i) {
    std::size_t n = 1;
    while (i + n < format.size() && format[i + n] == format[i]) ++n;
    return n;
}

}  // namespace

DateTime::DateTime(std::int64_t ticks, DateTimeKind kind) : ticks_(ticks), kind_(kind) {
    CheckTicks(ticks);
}

DateTime::DateTime(int year, int month, int day, DateTimeKind kind)
    : ticks_(DateToTicks(year, month, day)), kind_(kind) {}

// No CheckTicks is needed: a valid date plus at most 23:59:59 can't pass MaxTicks.
DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, DateTimeKind kind)
    : ticks_(DateToTicks(year, month, day) + TimeToTicks(hour, minute, second)), kind_(kind) {}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond,
                   DateTimeKind kind)
    : DateTime(year, month, day, hour, minute, second, kind) {
    if (millisecond < 0 || millisecond > 999) throw std::out_of_range("invalid millisecond");
    // Up to 999 ms stays inside the second already set, so the sum remains in range even at
    // 9999-12-31 23:59:59.
    ticks_ += millisecond * TimeSpan::TicksPerMillisecond;
}

namespace {
// Set once at start-up (or by a test's runtime) and read from any thread.
std::atomic<DateTime::UtcSource> g_utcSource{nullptr};
}  // namespace

DateTime DateTime::SystemUtcNow() {
    auto since = std::chrono::system_clock::now().time_since_epoch();
    // Nanoseconds divided by 100 are ticks; anything finer than 100 ns is cut off.
    auto ticks = std::chrono::duration_cast<std::chrono::nanoseconds>(since).count() / 100;
    return DateTime(UnixEpochTicks + ticks, DateTimeKind::Utc);
}

DateTime DateTime::UtcNow() {
    // The pointer is loaded once, so the test and the call see the same source even if another
    // thread swaps it in between. An installed source must return a value of kind Utc, since it is
    // passed on unchecked, and must read SystemUtcNow rather than UtcNow, which would call the
    // source again without end.
    if (UtcSource source = g_utcSource.load(std::memory_order_acquire)) return source();
    return SystemUtcNow();
}

void DateTime::SetUtcSource(UtcSource source) {
    // The release store pairs with the acquire load in UtcNow: whatever the installing thread
    // wrote before this call is visible to a thread that picks up the new source.
    g_utcSource.store(source, std::memory_order_release);
}

DateTime DateTime::Now() {
    return UtcNow().ToLocalTime();
}
DateTime DateTime::Today() {
    return Now().Date();
}

bool DateTime::IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// Checks the month, which indexes the table, but not the year; callers keep that within 1 to 9999.
int DateTime::DaysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) throw std::out_of_range("invalid month");
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

DateTime DateTime::FromUnixTimeSeconds(std::int64_t seconds) {
    // The limits are 0001-01-01 00:00:00 and 9999-12-31 23:59:59 in Unix seconds. Testing them
    // before the multiplication keeps it from overflowing.
    if (seconds < -62'135'596'800LL || seconds > 253'402'300'799LL)
        throw std::out_of_range("Unix time out of range");
    return DateTime(UnixEpochTicks + seconds * kTicksPerSecond, DateTimeKind::Utc);
}

DateTime DateTime::FromUnixTimeMilliseconds(std::int64_t milliseconds) {
    // The same limits in milliseconds, with the upper one reaching the last millisecond of 9999.
    if (milliseconds < -62'135'596'800'000LL || milliseconds > 253'402'300'799'999LL) {
        throw std::out_of_range("Unix time out of range");
    }
    return DateTime(UnixEpochTicks + milliseconds * TimeSpan::TicksPerMillisecond, DateTimeKind::Utc);
}

std::int64_t DateTime::ToUnixTimeSeconds() const {
    std::int64_t ticks = ToUniversalTime().ticks_ - UnixEpochTicks;
    // Rounds toward the past on both sides of 1970, so a second always covers the ticks that
    // follow it. At 1.5 s before the epoch, -15,000,000 ticks give -((15,000,000 + 9,999,999) /
    // 10,000,000) = -2, not -1.
    return ticks >= 0 ? ticks / kTicksPerSecond : -((-ticks + kTicksPerSecond - 1) / kTicksPerSecond);
}

std::int64_t DateTime::ToUnixTimeMilliseconds() const {
    constexpr std::int64_t k = TimeSpan::TicksPerMillisecond;
    std::int64_t ticks = ToUniversalTime().ticks_ - UnixEpochTicks;
    // Rounds down as ToUnixTimeSeconds does, here to a whole millisecond.
    return ticks >= 0 ? ticks / k : -((-ticks + k - 1) / k);
}

int DateTime::Year() const {
    return CivilFromDays(ticks_ / kTicksPerDay).year;
}
int DateTime::Month() const {
    return CivilFromDays(ticks_ / kTicksPerDay).month;
}
int DateTime::Day() const {
    return CivilFromDays(ticks_ / kTicksPerDay).day;
}
int DateTime::DayOfYear() const {
    std::int64_t days = ticks_ / kTicksPerDay;
    // The distance from January 1 of the same year, counted from 1: 2024-03-01 is day 738945 and
    // 2024-01-01 is day 738885, which gives 61.
    return static_cast<int>(days - DaysFromCivil(CivilFromDays(days).year, 1, 1)) + 1;
}

DateTime DateTime::AddTicks(std::int64_t ticks) const {
    // Compares against the room left instead of adding first, as the sum could overflow. With
    // ticks_ in 0 to MaxTicks, neither the subtraction nor the negation can.
    if ((ticks > 0 && ticks > MaxTicks - ticks_) || (ticks < 0 && ticks < -ticks_)) {
        throw std::out_of_range("DateTime arithmetic left years 1 to 9999");
    }
    return DateTime(ticks_ + ticks, kind_);
}

namespace {
// Rounds to the nearest tick, so 1.5 seconds is exactly 15,000,000. Above 2^53 ticks, about 28
// years, a double can no longer hold every tick; AddTicks is the exact route for such spans.
std::int64_t ScaledTicks(double value, std::int64_t scale) {
    double ticks = std::round(value * static_cast<double>(scale));
    // Must come before the cast, because converting NaN or a value too large for the integer type
    // is undefined. This is only a coarse bound; AddTicks makes the exact check against the date.
    if (!std::isfinite(ticks) || std::fabs(ticks) > static_cast<double>(DateTime::MaxTicks)) {
        throw std::out_of_range("DateTime arithmetic left years 1 to 9999");
    }
    return static_cast<std::int64_t>(ticks);
}
}  // namespace

DateTime DateTime::AddMilliseconds(double value) const {
    return AddTicks(ScaledTicks(value, TimeSpan::TicksPerMillisecond));
}
DateTime DateTime::AddSeconds(double value) const {
    return AddTicks(ScaledTicks(value, kTicksPerSecond));
}
DateTime DateTime::AddMinutes(double value) const {
    return AddTicks(ScaledTicks(value, TimeSpan::TicksPerMinute));
}
DateTime DateTime::AddHours(double value) const {
    return AddTicks(ScaledTicks(value, TimeSpan::TicksPerHour));
}
DateTime DateTime::AddDays(double value) const {
    return AddTicks(ScaledTicks(value, kTicksPerDay));
}

DateTime DateTime::AddMonths(int months) const {
    Civil c = CivilFromDays(ticks_ / kTicksPerDay);
    // Counts months from year 0, so carries and borrows between years fall out of the division.
    // January 2024 plus 1 is 24289, giving year 2024 and month 2; minus 1 is 24287, giving year
    // 2023 and month 12.
    std::int64_t total = static_cast<std::int64_t>(c.year) * 12 + (c.month - 1) + months;
    std::int64_t year = total / 12, month = total % 12 + 1;
    // Also protects the next line: a negative total would leave a remainder that is no valid
    // month.
    if (year < 1 || year > 9999) throw std::out_of_range("DateTime arithmetic left years 1 to 9999");
    // Because of the clamp, adding and then subtracting months may not return to the start:
    // 2024-01-31 goes to 02-29 and back to 01-29.
    int day = std::min(c.day, DaysInMonth(static_cast<int>(year), static_cast<int>(month)));
    return DateTime(DateToTicks(static_cast<int>(year), static_cast<int>(month), day) + ticks_ % kTicksPerDay,
                    kind_);
}

DateTime DateTime::AddYears(int years) const {
    // Bounds the count so that the multiplication by 12 can't overflow an int; AddMonths then
    // checks the real result. February 29 lands on February 28 when the target year is not a leap
    // year.
    if (years < -10000 || years > 10000) throw std::out_of_range("DateTime arithmetic left years 1 to 9999");
    return AddMonths(years * 12);
}

// Near the ends of the calendar the result is clamped, not refused, so converting there and back
// may not restore the value.
DateTime DateTime::ToUniversalTime() const {
    if (kind_ == DateTimeKind::Utc) return *this;
    return DateTime(LocalToUtcTicks(ticks_), DateTimeKind::Utc);
}

DateTime DateTime::ToLocalTime() const {
    if (kind_ == DateTimeKind::Local) return *this;
    return DateTime(UtcToLocalTicks(ticks_), DateTimeKind::Local);
}

TimeSpan DateTime::LocalUtcOffset() const {
    // An Unspecified value is looked up as if it were UTC here, although ToUniversalTime takes it
    // as local time.
    std::int64_t utc = kind_ == DateTimeKind::Local ? LocalToUtcTicks(ticks_) : ticks_;
    return TimeSpan(LocalOffsetSecondsAtUtc(utc) * kTicksPerSecond);
}

std::string DateTime::ToIsoString() const {
    // Every stored date goes through here: written directly rather than through the pattern engine.
    Civil c = CivilFromDays(ticks_ / kTicksPerDay);
    // The longest text is 27 characters plus the terminator, as the year has at most four digits;
    // the zone is appended to the string afterwards.
    char buffer[40];
    int n =
        std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d.%07lld", c.year, c.month, c.day,
                      Hour(), Minute(), Second(), static_cast<long long>(ticks_ % kTicksPerSecond));
    std::string text(buffer, static_cast<std::size_t>(n));
    if (kind_ == DateTimeKind::Utc)
        text += 'Z';
    else if (kind_ == DateTimeKind::Local)
        text += OffsetText(LocalUtcOffset().Ticks() / kTicksPerSecond, true, true);
    return text;
}

std::string DateTime::ToString(std::string_view requested) const {
    // The round-trip format skips the pattern loop. TryParseExact has no such shortcut and does
    // use the expanded pattern, so the two must describe the same text.
    if (requested == "O" || requested == "o") return ToIsoString();
    std::string_view format = ExpandStandard(requested);
    Civil c = CivilFromDays(ticks_ / kTicksPerDay);
    std::int64_t fraction = ticks_ % kTicksPerSecond;
    std::string out;
    out.reserve(format.size() + 16);
    // Handles one run of equal characters per pass. Quotes, backslash and '%' set the index
    // themselves and continue, bypassing the step at the bottom. ScanExact reads the same letters
    // back, so a change to one switch usually needs its counterpart there.
    for (std::size_t i = 0; i < format.size();) {
        char ch = format[i];
        std::size_t n = RunLength(format, i);
        switch (ch) {
            case 'y':
                if (n <= 2) {
                    // 2005 gives "5" for y and "05" for yy.
                    out += Pad(c.year % 100, n);
                } else {
                    // The run length is a minimum width: 2024 under five letters is "02024".
                    out += fmt::format("{:0{}}", c.year, n);
                }
                break;
            case 'M':
                if (n >= 4)
                    out += kMonthNames[c.month - 1];
                else if (n == 3)
                    out += std::string_view(kMonthNames[c.month - 1]).substr(0, 3);
                else
                    out += Pad(c.month, n);
                break;
            case 'd':
                if (n >= 4)
                    out += kDayNames[static_cast<int>(DayOfWeek())];
                else if (n == 3)
                    out += std::string_view(kDayNames[static_cast<int>(DayOfWeek())]).substr(0, 3);
                else
                    out += Pad(c.day, n);
                break;
            case 'H':
                out += Pad(Hour(), n);
                break;
            case 'h': {
                int h = Hour() % 12;
                // Midnight and noon are both 12 on a 12-hour clock, where the remainder would be
                // 0.
                out += Pad(h == 0 ? 12 : h, n);
                break;
            }
            case 'm':
                out += Pad(Minute(), n);
                break;
            case 's':
                out += Pad(Second(), n);
                break;
            case 't':
                out += n == 1 ? (Hour() < 12 ? "A" : "P") : (Hour() < 12 ? "AM" : "PM");
                break;
            case 'f':
            case 'F': {
                std::size_t digits = std::min<std::size_t>(n, 7);
                // The fraction is padded to seven digits and then cut, not rounded, so it never
                // carries into the seconds: 0.1239 s under "fff" is "123".
                std::string text = fmt::format("{:07}", fraction).substr(0, digits);
                if (ch == 'F') {
                    while (!text.empty() && text.back() == '0') text.pop_back();
                    // An empty F field takes its separating dot with it.
                    if (text.empty() && !out.empty() && out.back() == '.') out.pop_back();
                }
                out += text;
                break;
            }
            case 'K':
                if (kind_ == DateTimeKind::Utc)
                    out += 'Z';
                else if (kind_ == DateTimeKind::Local)
                    out += OffsetText(LocalUtcOffset().Ticks() / kTicksPerSecond, true, true);
                break;
            case 'z': {
                std::int64_t offset =
                    kind_ == DateTimeKind::Utc ? 0 : LocalUtcOffset().Ticks() / kTicksPerSecond;
                // For +8 h: z gives "+8", zz gives "+08" and zzz gives "+08:00".
                if (n == 1) {
                    std::int64_t h = (offset < 0 ? -offset : offset) / 3600;
                    out += fmt::format("{}{}", offset < 0 ? '-' : '+', h);
                } else {
                    out += OffsetText(offset, true, n >= 3);
                }
                break;
            }
            case '\'':
            case '"': {
                // Looks for the same quote character, so the other kind may stand inside the
                // literal. An unclosed literal runs to the end of the format.
                std::size_t end = format.find(ch, i + 1);
                if (end == std::string_view::npos) end = format.size();
                out += format.substr(i + 1, end - i - 1);
                i = end + 1;
                continue;
            }
            case '\\':
                // The next character is written as it is; a lone backslash at the end writes
                // nothing.
                if (i + 1 < format.size()) out += format[i + 1];
                i += 2;
                continue;
            case '%':
                // Writes nothing itself. It makes a one-letter custom pattern possible: "%d" has
                // two characters, so ExpandStandard leaves it alone and it gives the day, while
                // "d" is the whole short date.
                i += 1;
                continue;
            default:
                out.append(n, ch);
                break;
        }
        i += n;
    }
    return out;
}

// ---- Parsing ---------------------------------------------------------------------------------

namespace {

// What a text said, before the kind rules turn it into a DateTime.
struct Fields {
    // The defaults stand for what a text leaves out: a date alone means midnight, and a pattern
    // with only a time gives a time on 0001-01-01.
    int year = 1, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    std::int64_t fraction = 0;  // ticks
    // ScanExact also uses -2 while it runs, for a 12-hour field seen without AM or PM yet, and
    // settles it to 0 before returning success.
    int pm = -1;                // -1 none, 0 AM, 1 PM
    bool hasZone = false;
    bool utcDesignator = false;  // "Z", "GMT" or "UTC"
    std::int64_t offsetSeconds = 0;
};

// A cursor over text it doesn't own. Number and Fraction leave the position alone on failure, and
// pos with Reset lets a caller try one form and go back for another.
class Scanner {
  public:
    explicit Scanner(std::string_view text) : text_(text) {}
    bool AtEnd() const { return pos_ >= text_.size(); }
    char Peek() const { return AtEnd() ? '\0' : text_[pos_]; }
    bool Accept(char c) {
        // Peek answers NUL at the end, which a NUL of the pattern must not take for a match.
        if (AtEnd() || text_[pos_] != c) return false;
        ++pos_;
        return true;
    }
    void SkipSpaces() {
        while (!AtEnd() && std::isspace(static_cast<unsigned char>(text_[pos_]))) ++pos_;
    }
    // Between min and max digits; fails (without moving) otherwise.
    bool Number(std::size_t minDigits, std::size_t maxDigits, int& value, std::size_t* count = nullptr) {
        std::size_t start = pos_;
        long long v = 0;
        while (!AtEnd() && pos_ - start < maxDigits &&
               std::isdigit(static_cast<unsigned char>(text_[pos_]))) {
            v = v * 10 + (text_[pos_++] - '0');
        }
        if (pos_ - start < minDigits) {
            pos_ = start;
            return false;
        }
        if (count) *count = pos_ - start;
        value = static_cast<int>(v);
        return true;
    }
    // Fraction digits as ticks (digits beyond the seventh are read and dropped).
    bool Fraction(std::size_t minDigits, std::size_t maxDigits, std::int64_t& ticks) {
        std::size_t start = pos_;
        std::int64_t v = 0;
        std::size_t used = 0;
        while (!AtEnd() && pos_ - start < maxDigits &&
               std::isdigit(static_cast<unsigned char>(text_[pos_]))) {
            if (used < 7) {
                v = v * 10 + (text_[pos_] - '0');
                ++used;
            }
            ++pos_;
        }
        if (pos_ - start < minDigits) {
            pos_ = start;
            return false;
        }
        while (used < 7) {
            v *= 10;
            ++used;
        }
        ticks = v;
        return true;
    }
    // Takes the longest run of letters, and returns an empty view without moving when there is
    // none.
    std::string_view Word() {
        std::size_t start = pos_;
        while (!AtEnd() && std::isalpha(static_cast<unsigned char>(text_[pos_]))) ++pos_;
        return text_.substr(start, pos_ - start);
    }
    std::size_t pos() const { return pos_; }
    void Reset(std::size_t pos) { pos_ = pos; }

  private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // The casts are needed because tolower is undefined for negative char values, which bytes
        // outside ASCII may be.
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

// Accepts the full name or exactly its first three letters; 0 means no match, including for an
// empty word.
int MonthFromName(std::string_view word) {
    for (int m = 0; m < 12; ++m) {
        std::string_view name = kMonthNames[m];
        if (EqualsIgnoreCase(word, name) || EqualsIgnoreCase(word, name.substr(0, 3))) return m + 1;
    }
    return 0;
}

// The word is only recognised, never compared with the date: the weekday follows from the date
// alone.
bool IsDayName(std::string_view word) {
    for (std::string_view name : kDayNames) {
        if (EqualsIgnoreCase(word, name) || EqualsIgnoreCase(word, name.substr(0, 3))) return true;
    }
    return false;
}

// "Z", "GMT", "UTC", "+08:00", "+0800", "+08", "-5".
bool ScanZone(Scanner& s, Fields& f) {
    std::size_t start = s.pos();
    if (s.Accept('Z') || s.Accept('z')) {
        f.hasZone = f.utcDesignator = true;
        return true;
    }
    std::string_view word = s.Word();
    if (EqualsIgnoreCase(word, "GMT") || EqualsIgnoreCase(word, "UTC")) {
        f.hasZone = f.utcDesignator = true;
        if (s.Peek() != '+' && s.Peek() != '-') return true;
        // A sign after "GMT" or "UTC" makes it an offset, so "GMT+2" is +2 h and no longer counts
        // as the plain UTC mark for RoundtripKind.
        f.utcDesignator = false;
    } else if (!word.empty()) {
        s.Reset(start);
        return false;
    }
    int sign = s.Accept('+') ? 1 : s.Accept('-') ? -1 : 0;
    if (sign == 0) {
        s.Reset(start);
        return false;
    }
    int hours = 0, minutes = 0;
    std::size_t digits = 0;
    if (!s.Number(1, 4, hours, &digits)) {
        s.Reset(start);
        return false;
    }
    // Four digits were read as one number: "+0530" gives 530, split into 5 hours and 30 minutes.
    if (digits == 4) {
        minutes = hours % 100;
        hours /= 100;
    } else if (digits <= 2 && s.Accept(':')) {
        if (!s.Number(2, 2, minutes)) return false;
    } else if (digits == 3) {
        return false;
    }
    if (hours > 14 || minutes > 59) return false;
    f.hasZone = true;
    f.utcDesignator = false;
    // The sign covers the minutes as well: "-05:30" is -19800.
    f.offsetSeconds = sign * (hours * 3600LL + minutes * 60LL);
    return true;
}

// Checks only the shape, so 99:99 passes here and is turned down by Build.
bool ScanTime(Scanner& s, Fields& f) {
    if (!s.Number(1, 2, f.hour)) return false;
    if (!s.Accept(':')) return false;
    if (!s.Number(2, 2, f.minute)) return false;
    if (s.Accept(':')) {
        if (!s.Number(2, 2, f.second)) return false;
        if (s.Accept('.') || s.Accept(',')) {
            if (!s.Fraction(1, 20, f.fraction)) return false;
        }
    }
    // The spaces and the word are given back when the word is not AM or PM, as it may be a zone
    // such as "GMT" that ScanGeneral reads next.
    std::size_t beforeMeridiem = s.pos();
    s.SkipSpaces();
    std::string_view word = s.Word();
    if (EqualsIgnoreCase(word, "AM"))
        f.pm = 0;
    else if (EqualsIgnoreCase(word, "PM"))
        f.pm = 1;
    else
        s.Reset(beforeMeridiem);
    return true;
}

// Tries three date shapes in turn, going back to the start between them, then an optional time and
// an optional zone. Text left over at the end fails the whole parse.
bool ScanGeneral(std::string_view text, Fields& f) {
    Scanner s(text);
    s.SkipSpaces();
    std::size_t start = s.pos();
    int a = 0, b = 0, c = 0;
    std::size_t digits = 0;
    bool dated = false;
    if (s.Number(4, 4, a, &digits) && (s.Peek() == '-' || s.Peek() == '/')) {
        // yyyy-MM-dd or yyyy/MM/dd
        char separator = s.Peek();
        s.Accept(separator);
        // The second separator must equal the first, so "2024-01/02" is refused.
        if (!s.Number(1, 2, b) || !s.Accept(separator) || !s.Number(1, 2, c)) return false;
        f.year = a, f.month = b, f.day = c;
        dated = true;
    } else {
        // Needed because a failed attempt may already have consumed digits, as with "02 Jan 2024",
        // where the next branch reads 2 before missing its slash.
        s.Reset(start);
        if (s.Number(1, 2, a) && s.Accept('/')) {
            // MM/dd/yyyy (the invariant culture's order)
            if (!s.Number(1, 2, b) || !s.Accept('/') || !s.Number(4, 4, c)) return false;
            f.month = a, f.day = b, f.year = c;
            dated = true;
        } else {
            s.Reset(start);
            // [ddd,] dd MMM yyyy
            std::string_view word = s.Word();
            if (!word.empty()) {
                if (!IsDayName(word)) return false;
                s.Accept(',');
                s.SkipSpaces();
            }
            if (!s.Number(1, 2, f.day)) return false;
            s.SkipSpaces();
            // The optional hyphens let "02-Jan-2024" through as well as the form with spaces.
            s.Accept('-');
            f.month = MonthFromName(s.Word());
            if (f.month == 0) return false;
            s.SkipSpaces();
            s.Accept('-');
            if (!s.Number(4, 4, f.year)) return false;
            dated = true;
        }
    }
    if (!dated) return false;
    // At the end of the text Peek gives NUL, which is not a space, so a date alone skips this
    // block. After a separator, what follows must be a time; a zone may also follow the date
    // directly, as in "2024-01-02Z".
    if (s.Accept('T') || s.Accept('t') || std::isspace(static_cast<unsigned char>(s.Peek()))) {
        s.SkipSpaces();
        if (!s.AtEnd() && !ScanTime(s, f)) return false;
    }
    s.SkipSpaces();
    if (!s.AtEnd() && !ScanZone(s, f)) return false;
    s.SkipSpaces();
    return s.AtEnd();
}

// Walks the pattern as ToString does, but consumes text instead of writing it. The format must
// already be expanded, since a lone "d" means the day here.
bool ScanExact(std::string_view text, std::string_view format, Fields& f) {
    Scanner s(text);
    for (std::size_t i = 0; i < format.size();) {
        char ch = format[i];
        std::size_t n = RunLength(format, i);
        int value = 0;
        switch (ch) {
            case 'y':
                if (n <= 2) {
                    if (!s.Number(n == 1 ? 1 : 2, 2, value)) return false;
                    // Two-digit years cover 1950 to 2049: 49 becomes 2049 and 50 becomes 1950.
                    f.year = value + (value <= 49 ? 2000 : 1900);
                } else if (!s.Number(n, std::max<std::size_t>(n, 4), f.year)) {
                    return false;
                }
                break;
            case 'M':
                if (n >= 3) {
                    f.month = MonthFromName(s.Word());
                    if (f.month == 0) return false;
                } else if (!s.Number(n, 2, f.month)) {
                    return false;
                }
                break;
            case 'd':
                if (n >= 3) {
                    if (!IsDayName(s.Word())) return false;
                } else if (!s.Number(n, 2, f.day)) {
                    return false;
                }
                break;
            case 'H':
                if (!s.Number(n, 2, f.hour)) return false;
                break;
            case 'h':
                if (!s.Number(n, 2, f.hour)) return false;
                // Changes only a negative value, so an AM or PM that came earlier in the pattern
                // is kept.
                if (f.pm < 0) f.pm = -2;  // 12-hour clock: AM unless tt says otherwise
                break;
            case 'm':
                if (!s.Number(n, 2, f.minute)) return false;
                break;
            case 's':
                if (!s.Number(n, 2, f.second)) return false;
                break;
            case 'f':
                // Lower-case f wants exactly as many digits as letters; upper-case F takes up to
                // that many, or none.
                if (!s.Fraction(n, n, f.fraction)) return false;
                break;
            case 'F':
                if (!s.Fraction(0, n, f.fraction)) return false;
                break;
            case 't': {
                std::string_view word = s.Word();
                if (EqualsIgnoreCase(word, n == 1 ? "A" : "AM"))
                    f.pm = 0;
                else if (EqualsIgnoreCase(word, n == 1 ? "P" : "PM"))
                    f.pm = 1;
                else
                    return false;
                break;
            }
            case 'K':
                // Optional: an Unspecified value writes nothing here.
                ScanZone(s, f);
                break;
            case 'z':
                if (!ScanZone(s, f)) return false;
                break;
            case '\'':
            case '"': {
                std::size_t end = format.find(ch, i + 1);
                if (end == std::string_view::npos) end = format.size();
                // Literals match case and all, and set no field: a quoted 'Z' or 'GMT' doesn't
                // count as a zone.
                for (char literal : format.substr(i + 1, end - i - 1)) {
                    if (!s.Accept(literal)) return false;
                }
                i = end + 1;
                continue;
            }
            case '\\':
                if (i + 1 < format.size() && !s.Accept(format[i + 1])) return false;
                i += 2;
                continue;
            case '%':
                i += 1;
                continue;
            default:
                for (std::size_t k = 0; k < n; ++k) {
                    const char at = s.Peek();
                    // A space in the pattern matches one whitespace character of whatever sort;
                    // other characters must be identical.
                    if (s.AtEnd() || (ch == ' ' ? !std::isspace(static_cast<unsigned char>(at)) : at != ch))
                        return false;
                    s.Accept(at);
                }
                break;
        }
        i += n;
    }
    if (f.pm == -2) f.pm = 0;
    return s.AtEnd();
}

// Turns scanned fields into a value, or nothing when they name no real date or time. A zone in the
// text takes precedence over the Assume styles, which matter only without one.
std::optional<DateTime> Build(const Fields& f, DateTimeStyles styles) {
    int hour = f.hour;
    if (f.pm >= 0) {
        if (hour < 1 || hour > 12) return std::nullopt;
        // 12 AM becomes 0, 12 PM becomes 12 and 3 PM becomes 15.
        hour = hour % 12 + (f.pm == 1 ? 12 : 0);
    }
    std::int64_t ticks;
    // The range helpers throw, while the Try functions report bad input by an empty result, so the
    // exception ends here.
    try {
        ticks = DateToTicks(f.year, f.month, f.day) + TimeToTicks(hour, f.minute, f.second) + f.fraction;
        CheckTicks(ticks);
    } catch (const std::out_of_range&) {
        return std::nullopt;
    }
    const bool toUtc = HasStyle(styles, DateTimeStyles::AdjustToUniversal);
    if (f.hasZone) {
        // The offset is local minus UTC, hence the subtraction: 03:04 at +08:00 is 19:04 UTC the
        // day before.
        const std::int64_t utc = ticks - f.offsetSeconds * kTicksPerSecond;
        const bool inRange = utc >= 0 && utc <= DateTime::MaxTicks;
        if (toUtc || (f.utcDesignator && HasStyle(styles, DateTimeStyles::RoundtripKind))) {
            // A UTC result has no clamping: an instant outside the calendar is a failed parse,
            // unlike the local case below.
            if (!inRange) return std::nullopt;
            return DateTime(utc, DateTimeKind::Utc);
        }
        if (inRange) return DateTime(utc, DateTimeKind::Utc).ToLocalTime();
        // A local time at an end of the calendar, as ToIsoString writes it with the zone's offset, has its
        // instant just outside the range while its wall time is inside: read it as the wall time, clamped
        // as ToLocalTime clamps.
        const std::int64_t edge = std::clamp<std::int64_t>(utc, 0, DateTime::MaxTicks);
        // In a zone at +8 h, "0001-01-01T00:00:00+08:00" has its instant 8 h before tick 0; adding
        // the offset found at tick 0 brings it back to 0001-01-01 00:00.
        return DateTime(std::clamp<std::int64_t>(utc + LocalOffsetSecondsAtUtc(edge) * kTicksPerSecond, 0,
                                                 DateTime::MaxTicks),
                        DateTimeKind::Local);
    }
    // Tested before AssumeLocal, so it wins if both flags are set.
    if (HasStyle(styles, DateTimeStyles::AssumeUniversal)) {
        DateTime utc(ticks, DateTimeKind::Utc);
        return toUtc ? utc : utc.ToLocalTime();
    }
    if (HasStyle(styles, DateTimeStyles::AssumeLocal)) {
        DateTime local(ticks, DateTimeKind::Local);
        return toUtc ? local.ToUniversalTime() : local;
    }
    // AdjustToUniversal alone changes nothing here: with neither a zone nor an assumption, there
    // is no instant to convert.
    return DateTime(ticks, DateTimeKind::Unspecified);
}

}  // namespace

std::optional<DateTime> DateTime::TryParse(std::string_view text, DateTimeStyles styles) {
    Fields fields;
    if (!ScanGeneral(text, fields)) return std::nullopt;
    return Build(fields, styles);
}

DateTime DateTime::Parse(std::string_view text, DateTimeStyles styles) {
    // Bad text surfaces as std::invalid_argument even when the cause was a date out of range,
    // since Build has already reduced that to an empty result.
    auto value = TryParse(text, styles);
    if (!value) throw std::invalid_argument(fmt::format("'{}' is not a recognised date and time", text));
    return *value;
}

// The standard formats "R" and "u" carry their zone as a quoted literal, so texts read with them
// come out Unspecified unless AssumeUniversal is given, whereas TryParse reads the same "GMT" or
// "Z" as a zone.
std::optional<DateTime> DateTime::TryParseExact(std::string_view text, std::string_view format,
                                                DateTimeStyles styles) {
    Fields fields;
    if (!ScanExact(text, ExpandStandard(format), fields)) return std::nullopt;
    return Build(fields, styles);
}

DateTime DateTime::ParseExact(std::string_view text, std::string_view format, DateTimeStyles styles) {
    auto value = TryParseExact(text, format, styles);
    if (!value) {
        throw std::invalid_argument(fmt::format("'{}' does not match the date format '{}'", text, format));
    }
    return *value;
}

// The text shows the kind, which operator== ignores, so two values that compare equal can print
// differently.
std::ostream& operator<<(std::ostream& out, const DateTime& value) {
    return out << value.ToIsoString();
}

}  // namespace engine
