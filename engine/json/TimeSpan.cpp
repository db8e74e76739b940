/*
 * Turns tick counts into text and back, and builds spans from fractional units. The From functions
 * all go through one helper that rounds and checks the range. ToString and TryParse mirror each
 * other, down to the most negative tick count, which has no positive counterpart in 64 bits and so
 * gets its own handling in both.
 */
#include "engine/json/TimeSpan.h"

#include <fmt/format.h>

#include <ostream>

#include <cmath>
#include <limits>
#include <stdexcept>

namespace engine {
namespace {

TimeSpan FromUnits(double value, std::int64_t ticksPerUnit) {
    double ticks = std::round(value * static_cast<double>(ticksPerUnit));
    // The limit sits just under the 64-bit maximum of about 9.223e18, so the cast below is
    // defined. NaN and infinity are refused here too.
    if (!std::isfinite(ticks) || std::fabs(ticks) >= 9.2e18) throw std::overflow_error("TimeSpan overflow");
    return TimeSpan(static_cast<std::int64_t>(ticks));
}

}  // namespace

TimeSpan TimeSpan::FromDays(double days) {
    return FromUnits(days, TicksPerDay);
}
TimeSpan TimeSpan::FromHours(double hours) {
    return FromUnits(hours, TicksPerHour);
}
TimeSpan TimeSpan::FromMinutes(double minutes) {
    return FromUnits(minutes, TicksPerMinute);
}
TimeSpan TimeSpan::FromSeconds(double seconds) {
    return FromUnits(seconds, TicksPerSecond);
}
TimeSpan TimeSpan::FromMilliseconds(double milliseconds) {
    return FromUnits(milliseconds, TicksPerMillisecond);
}

std::string TimeSpan::ToString() const {
    // Adding one before negating keeps the smallest value from overflowing: -1 gives 0 + 1 = 1.
    std::uint64_t magnitude =
        ticks_ < 0 ? static_cast<std::uint64_t>(-(ticks_ + 1)) + 1 : static_cast<std::uint64_t>(ticks_);
    std::string text = ticks_ < 0 ? "-" : "";
    std::uint64_t days = magnitude / TicksPerDay;
    std::uint64_t rest = magnitude % TicksPerDay;
    if (days > 0) text += fmt::format("{}.", days);
    text += fmt::format("{:02}:{:02}:{:02}", rest / TicksPerHour, rest / TicksPerMinute % 60,
                        rest / TicksPerSecond % 60);
    // Seven digits keep leading zeros: 5 ticks read ".0000005", and a whole second has no
    // fraction.
    if (rest % TicksPerSecond != 0) text += fmt::format(".{:07}", rest % TicksPerSecond);
    return text;
}

std::optional<TimeSpan> TimeSpan::TryParse(std::string_view text) {
    std::size_t i = 0;
    // Stops after maxDigits without failing. A surplus digit is caught by whatever is expected
    // next: in "1:02:345" the seconds take 34 and the leftover 5 fails the end check.
    auto number = [&](std::int64_t& value, std::size_t maxDigits) {
        std::size_t start = i;
        value = 0;
        while (i < text.size() && i - start < maxDigits && text[i] >= '0' && text[i] <= '9') {
            value = value * 10 + (text[i++] - '0');
        }
        return i > start;
    };
    bool negative = i < text.size() && text[i] == '-';
    if (negative) ++i;
    std::int64_t first = 0, days = 0, hours = 0, minutes = 0, seconds = 0, fraction = 0;
    // This number is days if a dot follows, otherwise hours, so up to eight digits are taken and
    // the hour range is checked later.
    if (!number(first, 8)) return std::nullopt;
    if (i < text.size() && text[i] == '.') {
        ++i;
        days = first;
        if (!number(hours, 2)) return std::nullopt;
    } else {
        hours = first;
    }
    if (i >= text.size() || text[i++] != ':' || !number(minutes, 2)) return std::nullopt;
    if (i < text.size() && text[i] == ':') {
        ++i;
        if (!number(seconds, 2)) return std::nullopt;
        if (i < text.size() && text[i] == '.') {
            ++i;
            std::size_t start = i;
            if (!number(fraction, 7)) return std::nullopt;
            // Pads to seven digits, so ".5" becomes 5000000 ticks, not 5.
            for (std::size_t digits = i - start; digits < 7; ++digits) fraction *= 10;
        }
    }
    if (i != text.size() || hours > 23 || minutes > 59 || seconds > 59) return std::nullopt;
    // Eight digits of days reach past the range: the sum is taken wide and held to it. The negative side
    // goes one tick further, as far as ToString writes the smallest span.
    using Wide = unsigned __int128;
    const Wide magnitude = static_cast<Wide>(days) * TicksPerDay + static_cast<Wide>(hours) * TicksPerHour +
                           static_cast<Wide>(minutes) * TicksPerMinute +
                           static_cast<Wide>(seconds) * TicksPerSecond + static_cast<Wide>(fraction);
    const Wide largest = static_cast<Wide>(std::numeric_limits<std::int64_t>::max());
    if (magnitude > largest + (negative ? 1 : 0)) return std::nullopt;
    // Reached only for negative input, since the check above refuses this magnitude otherwise.
    // Negating it as a signed value would overflow.
    if (magnitude == largest + 1) return TimeSpan(std::numeric_limits<std::int64_t>::min());
    const auto ticks = static_cast<std::int64_t>(magnitude);
    return TimeSpan(negative ? -ticks : ticks);
}

std::ostream& operator<<(std::ostream& out, TimeSpan value) {
    return out << value.ToString();
}

}  // namespace engine
