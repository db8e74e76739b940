/*
 * Implements the server clock, the calendar ranges built on UTC days, and the countdown texts. One
 * ServerClock, guarded by its own mutex, holds a base time and the runtime reading at which it was
 * known; a read adds the time elapsed since. The sign-in round id reads that clock, while
 * GetThisWeek and GetThisDay take the device's UTC time and pass it to GetWeekOf and GetDayOf.
 */
#include "game/Core/Utils.h"

#include "engine/core/Time.h"

#include <fmt/format.h>

#include <cmath>
#include <limits>
#include <mutex>

namespace game {

namespace {

using engine::DateTime;
using engine::DateTimeKind;
using engine::TimeSpan;

// The clock is the last known server time plus the monotonic time since it was known. The runtime's
// real-time clock is monotonic (and steps with the frames in tests); a restart of the runtime moves
// it back, which only re-anchors the reading.
struct ServerClock {
    std::mutex mutex;
    bool started = false;
    DateTime base;
    // The runtime reading, in seconds, that belongs to base. The two are set together: base
    // 12:00:00 with anchor 100 reads 12:00:30 when the runtime stands at 130.
    double anchor = 0;

    DateTime Read() {
        std::lock_guard lock(mutex);
        double now = engine::Time::realtimeSinceStartup();
        if (!started) {
            base = DateTime::UtcNow();
            anchor = now;
            started = true;
        }
        // A smaller reading would make the elapsed time negative. Moving the anchor makes this
        // read answer base itself, and the clock runs on from there.
        if (now < anchor) {
            anchor = now;
        }
        try {
            return base.AddSeconds(now - anchor);
        } catch (...) {
            // Past the last instant a date can hold; the network refuses such dates, a test may set one.
            return DateTime::SpecifyKind(DateTime::MaxValue(), DateTimeKind::Utc);
        }
    }

    void Reset() {
        std::lock_guard lock(mutex);
        // Clearing the flag is enough, since the next Read sets both base and anchor again.
        started = false;
    }

    void Set(DateTime value) {
        std::lock_guard lock(mutex);
        // A local time is converted; a time of unspecified kind is taken as UTC already, with its
        // digits unchanged.
        base = value.Kind() == DateTimeKind::Local ? value.ToUniversalTime()
                                                   : DateTime::SpecifyKind(value, DateTimeKind::Utc);
        anchor = engine::Time::realtimeSinceStartup();
        started = true;
    }
};

ServerClock& Clock() {
    static ServerClock clock;
    return clock;
}

std::string Remove(std::string text, char c) {
    std::erase(text, c);
    return text;
}

}  // namespace

DateTime Utils::ServerDateTime() {
    return Clock().Read();
}

void Utils::SetServerDateTime(DateTime value) {
    Clock().Set(value);
}

void Utils::ResetServerClock() {
    Clock().Reset();
}

std::string Utils::GenerateSignInRoundId() {
    DateTime local = ServerDateTime().ToLocalTime();
    // Day 14 gives the 1st and day 15 gives the 15th, so every day of one half of the month yields
    // the same id.
    DateTime start(local.Year(), local.Month(), local.Day() <= 14 ? 1 : 15);
    return Remove(start.ToString(format_ymd), '-');
}

void Utils::GetWeekOf(DateTime utcNow, DateTime& weekStart, DateTime& weekEnd) {
    DateTime today = DateTime::SpecifyKind(utcNow.Date(), DateTimeKind::Utc);
    // Days since Monday, with Sunday counted as 0: Monday gives (1 + 6) % 7 = 0, Sunday gives (0 +
    // 6) % 7 = 6.
    int sinceMonday = (static_cast<int>(today.DayOfWeek()) + 6) % 7;
    weekStart = today.AddDays(-sinceMonday);
    weekEnd = weekStart.AddDays(7).AddTicks(-1);
}

void Utils::GetDayOf(DateTime utcNow, DateTime& dayStart, DateTime& dayEnd) {
    dayStart = DateTime::SpecifyKind(utcNow.Date(), DateTimeKind::Utc);
    // The day ends on a whole second, 23:59:59, unlike the week, which runs to its last tick.
    dayEnd = dayStart.AddDays(1).AddSeconds(-1);
}

void Utils::GetThisWeek(DateTime& weekStart, DateTime& weekEnd) {
    GetWeekOf(DateTime::UtcNow(), weekStart, weekEnd);
}

void Utils::GetThisDay(DateTime& dayStart, DateTime& dayEnd) {
    GetDayOf(DateTime::UtcNow(), dayStart, dayEnd);
}

bool Utils::IsDate1GreaterThanOrEqualToDate2(DateTime date1, DateTime date2, bool isContainsSameDay) {
    return isContainsSameDay ? date1.Date() >= date2.Date() : date1.Date() > date2.Date();
}

std::string Utils::GetTimeDifference2(std::string_view startTime, std::string_view endTime,
                                      std::string_view format, bool isNeedHandleTime) {
    std::string start(startTime);
    std::string end(endTime);
    // Ten characters is the length of "yyyy-MM-dd". The same bare date given twice therefore spans
    // 23h 59m 59s, not zero.
    if (start.size() == 10) start += " 00:00:00";
    if (end.size() == 10) end += " 23:59:59";
    auto from = DateTime::TryParseExact(start, format);
    auto to = DateTime::TryParseExact(end, format);
    if (!from || !to) return "format error";
    TimeSpan span = *to - *from;
    if (span < TimeSpan::Zero()) return "0";
    if (!isNeedHandleTime) {
        // Hours, minutes and seconds are what remains after whole days. A span of 26 hours, 3
        // minutes and 4 seconds gives "1Days 2h 3m 4s" here, and "1Days 2h" with isNeedHandleTime.
        return fmt::format("{}Days {}h {}m {}s", span.Days(), span.Hours(), span.Minutes(), span.Seconds());
    }
    if (span.Days() >= 1) return fmt::format("{}Days {}h", span.Days(), span.Hours());
    return fmt::format("{}h {}m {}s", span.Hours(), span.Minutes(), span.Seconds());
}

int Utils::GetTimeDifference3(std::string_view startTime, std::string_view endTime) {
    engine::Debug::Log(fmt::format("GetTimeDifference3: startTime: {}, endTime: {}", startTime, endTime));
    if (startTime.empty() || endTime.empty()) return -1;
    try {
        DateTime from = DateTime::Parse(startTime);
        DateTime to = DateTime::Parse(endTime);
        // Drops the fraction towards zero, so 1.9 becomes 1 and -1.9 becomes -1; an end before the
        // start gives a negative count. The clamp has to come before the cast, as converting an
        // out-of-range double to int is undefined.
        double seconds = std::trunc((to - from).TotalSeconds());
        // Spans beyond the int range (centuries) saturate instead of overflowing.
        seconds = std::clamp(seconds, static_cast<double>(std::numeric_limits<int>::min()),
                             static_cast<double>(std::numeric_limits<int>::max()));
        return static_cast<int>(seconds);
    } catch (...) {
        engine::Debug::LogError("GetTimeDifference3: Error: " +
                                engine::DescribeException(std::current_exception()));
        return 0;
    }
}

void Utils::LogNullParseText() {
    engine::Debug::LogError(fmt::format("{0} error:{1} has error", 1, ""));
}

}  // namespace game
