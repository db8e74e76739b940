// A date and time in 100-ns ticks since 0001-01-01 00:00, with a kind (UTC, local or unspecified)
// that conversions, ISO 8601 texts and JSON keep. Calendar: proleptic Gregorian, years 1 to 9999.
#pragma once

#include "engine/json/TimeSpan.h"

#include <compare>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

enum class DateTimeKind { Unspecified = 0, Utc = 1, Local = 2 };

enum class DayOfWeek { Sunday = 0, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

// How parsing treats a text's zone (flags; combine with |).
enum class DateTimeStyles : unsigned {
    None = 0,               // a text with a zone becomes local time (kind Local); without one, Unspecified
    AdjustToUniversal = 1,  // a text with a zone (or an assumed one) becomes UTC (kind Utc)
    AssumeLocal = 2,        // a text without a zone is local time
    AssumeUniversal = 4,    // a text without a zone is UTC
    RoundtripKind = 8,      // "Z" gives Utc, an offset gives Local, none gives Unspecified
};
constexpr DateTimeStyles operator|(DateTimeStyles a, DateTimeStyles b) {
    return static_cast<DateTimeStyles>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr bool HasStyle(DateTimeStyles styles, DateTimeStyles flag) {
    return (static_cast<unsigned>(styles) & static_cast<unsigned>(flag)) != 0;
}

class DateTime {
  public:
    static constexpr std::int64_t MaxTicks = 3'155'378'975'999'999'999;  // 9999-12-31 23:59:59.9999999
    static constexpr std::int64_t UnixEpochTicks = 621'355'968'000'000'000;

    // The minimum value, 0001-01-01 00:00:00, Unspecified: a record's "not set" date.
    constexpr DateTime() = default;
    // Throws std::out_of_range outside 0 ... MaxTicks.
    explicit DateTime(std::int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);
    DateTime(int year, int month, int day, DateTimeKind kind = DateTimeKind::Unspecified);
    DateTime(int year, int month, int day, int hour, int minute, int second,
             DateTimeKind kind = DateTimeKind::Unspecified);
    DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond,
             DateTimeKind kind = DateTimeKind::Unspecified);

    // The device's clock. UtcNow reads the installed source, else the system clock; Now and Today
    // follow it. The runtime installs its stepped clock when real time follows the frames (tests).
    static DateTime Now();           // local, kind Local
    static DateTime UtcNow();        // kind Utc
    static DateTime Today();         // local midnight, kind Local
    static DateTime SystemUtcNow();  // the system clock itself, kind Utc
    using UtcSource = DateTime (*)();
    // nullptr restores the system clock.
    static void SetUtcSource(UtcSource source);
    static constexpr DateTime MinValue() { return {}; }
    static DateTime MaxValue() { return DateTime(MaxTicks); }
    static DateTime SpecifyKind(DateTime value, DateTimeKind kind) { return DateTime(value.ticks_, kind); }
    static bool IsLeapYear(int year);
    static int DaysInMonth(int year, int month);

    static DateTime FromUnixTimeSeconds(std::int64_t seconds);            // kind Utc
    static DateTime FromUnixTimeMilliseconds(std::int64_t milliseconds);  // kind Utc
    // The instant in Unix time; Local and Unspecified values are taken as local time.
    std::int64_t ToUnixTimeSeconds() const;
    std::int64_t ToUnixTimeMilliseconds() const;

    std::int64_t Ticks() const { return ticks_; }
    DateTimeKind Kind() const { return kind_; }
    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const { return static_cast<int>(ticks_ / TimeSpan::TicksPerHour % 24); }
    int Minute() const { return static_cast<int>(ticks_ / TimeSpan::TicksPerMinute % 60); }
    int Second() const { return static_cast<int>(ticks_ / TimeSpan::TicksPerSecond % 60); }
    int Millisecond() const { return static_cast<int>(ticks_ / TimeSpan::TicksPerMillisecond % 1000); }
    int DayOfYear() const;
    engine::DayOfWeek DayOfWeek() const {
        return static_cast<engine::DayOfWeek>((ticks_ / TimeSpan::TicksPerDay + 1) % 7);
    }
    // Midnight of the same day, same kind.
    DateTime Date() const { return DateTime(ticks_ - ticks_ % TimeSpan::TicksPerDay, kind_); }
    TimeSpan TimeOfDay() const { return TimeSpan(ticks_ % TimeSpan::TicksPerDay); }

    // All throw std::out_of_range when the result leaves years 1 to 9999; fractions round to a tick.
    DateTime Add(TimeSpan span) const { return AddTicks(span.Ticks()); }
    DateTime AddTicks(std::int64_t ticks) const;
    DateTime AddMilliseconds(double value) const;
    DateTime AddSeconds(double value) const;
    DateTime AddMinutes(double value) const;
    DateTime AddHours(double value) const;
    DateTime AddDays(double value) const;
    // The day is clamped to the target month's length (Jan 31 + 1 month = Feb 28/29).
    DateTime AddMonths(int months) const;
    DateTime AddYears(int years) const;

    DateTime operator+(TimeSpan span) const { return Add(span); }
    DateTime operator-(TimeSpan span) const { return AddTicks(-span.Ticks()); }
    // The kinds are not looked at, as with comparisons: convert first when they differ.
    TimeSpan operator-(DateTime other) const { return TimeSpan(ticks_ - other.ticks_); }
    DateTime& operator+=(TimeSpan span) { return *this = Add(span); }
    DateTime& operator-=(TimeSpan span) { return *this = *this - span; }
    bool operator==(const DateTime& other) const { return ticks_ == other.ticks_; }
    std::strong_ordering operator<=>(const DateTime& other) const { return ticks_ <=> other.ticks_; }

    // Utc stays; Local and Unspecified are taken as local time and converted.
    DateTime ToUniversalTime() const;
    // Local stays; Utc and Unspecified are taken as UTC and converted.
    DateTime ToLocalTime() const;
    // The local zone's offset from UTC at this instant (taken as UTC unless the kind is Local).
    TimeSpan LocalUtcOffset() const;

    // "O": "2024-01-02T03:04:05.1234567Z" (Utc), "...+08:00" (Local), no suffix (Unspecified).
    std::string ToIsoString() const;
    // Invariant culture. Standard formats: "O"/"o", "s", "u", "R"/"r", "d", "D", "t", "T", "g", "G",
    // "M", "Y"; otherwise custom patterns: yyyy yy MM M MMM MMMM dd d ddd dddd HH H hh h mm m ss s
    // f..fffffff F..FFFFFFF tt t K z zz zzz, 'literal' "literal" \c, ':' and '/' as they are.
    std::string ToString(std::string_view format) const;
    // "G": "MM/dd/yyyy HH:mm:ss".
    std::string ToString() const { return ToString("G"); }

    // The common forms: ISO 8601 ("2024-01-02", "2024-01-02T03:04:05.1234567Z", "2024-01-02 03:04:05",
    // "+08:00"/"+0800" offsets), "2024/01/02 03:04:05", "01/02/2024 03:04:05 PM", and the HTTP date
    // "Tue, 02 Jan 2024 03:04:05 GMT".
    static std::optional<DateTime> TryParse(std::string_view text,
                                            DateTimeStyles styles = DateTimeStyles::None);
    // Throws std::invalid_argument naming the text.
    static DateTime Parse(std::string_view text, DateTimeStyles styles = DateTimeStyles::None);
    // The text must match the format (standard or custom, as ToString takes) exactly.
    static std::optional<DateTime> TryParseExact(std::string_view text, std::string_view format,
                                                 DateTimeStyles styles = DateTimeStyles::None);
    static DateTime ParseExact(std::string_view text, std::string_view format,
                               DateTimeStyles styles = DateTimeStyles::None);

  private:
    std::int64_t ticks_ = 0;
    DateTimeKind kind_ = DateTimeKind::Unspecified;
};

// Writes the ISO 8601 text, for logs and test messages.
std::ostream& operator<<(std::ostream& out, const DateTime& value);

}  // namespace engine
