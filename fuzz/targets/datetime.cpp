// Dates and times as records, configuration files and the services' Date header give them: DateTime
// texts in every style, exact formats, time spans and HTTP dates. A text either gives nothing or a value
// in range that writes out as text reading back to the same value.
//
// Input: one byte of styles, one of zone, a format line, then the text.
#include "fuzz/support/FuzzCheck.h"
#include "fuzz/support/FuzzInput.h"

#include "engine/json/DateTime.h"
#include "engine/json/TimeSpan.h"
#include "engine/net/HttpDate.h"

#include <array>
#include <cstdlib>
#include <ctime>
#include <string>
#include <string_view>

namespace {

using engine::DateTime;
using engine::DateTimeKind;
using engine::DateTimeStyles;

struct Zone {
    const char* tz;
    bool fixed;  // no daylight saving: every local wall time is one instant
};

// POSIX rules rather than zone files: the same offsets on every machine, no local mean time for year 1.
constexpr std::array<Zone, 5> kZones = {{{"UTC0", true},
                                         {"CST-8", true},
                                         {"IST-5:30", true},
                                         {"SST11", true},
                                         {"EST5EDT,M3.2.0,M11.1.0", false}}};

constexpr std::array<std::string_view, 14> kStandardFormats = {"O", "o", "s", "u", "R", "r", "d",
                                                               "D", "t", "T", "g", "G", "M", "Y"};

const char* KindName(DateTimeKind kind) {
    switch (kind) {
        case DateTimeKind::Utc:
            return "Utc";
        case DateTimeKind::Local:
            return "Local";
        default:
            return "Unspecified";
    }
}

void CheckValue(const DateTime& value, std::string_view text, const Zone& zone) {
    FUZZ_CHECK(value.Ticks() >= 0 && value.Ticks() <= DateTime::MaxTicks, "'{}' read as {} ticks", text,
               value.Ticks());
    const std::string iso = value.ToIsoString();
    const auto again = DateTime::TryParse(iso, DateTimeStyles::RoundtripKind);
    FUZZ_CHECK(again.has_value(), "'{}' was written as '{}', which does not read back", text, iso);
    FUZZ_CHECK(again->Kind() == value.Kind(), "'{}' ({}) was written as '{}', which reads back {}", text,
               KindName(value.Kind()), iso, KindName(again->Kind()));
    // A local wall time inside a daylight-saving change has no single offset to write.
    if (value.Kind() != DateTimeKind::Local || zone.fixed)
        FUZZ_CHECK(again->Ticks() == value.Ticks(), "'{}' was written as '{}', which reads back as {}", text,
                   iso, again->ToIsoString());
    const auto exact = DateTime::TryParseExact(iso, "O", DateTimeStyles::RoundtripKind);
    FUZZ_CHECK(exact && exact->Ticks() == again->Ticks(), "'{}' does not read back in its own format 'O'",
               iso);
    for (std::string_view format : kStandardFormats) (void)value.ToString(format);
    (void)value.ToUniversalTime();
    (void)value.ToLocalTime();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::FuzzInput input(data, size);
    const auto styles = static_cast<DateTimeStyles>(input.Byte() & 15);
    const Zone& zone = kZones[input.Pick(kZones.size())];
    ::setenv("TZ", zone.tz, 1);
    ::tzset();
    const std::string_view format = input.Field();
    const std::string_view text = input.Rest();

    if (auto value = DateTime::TryParse(text, styles)) CheckValue(*value, text, zone);
    if (auto value = DateTime::TryParseExact(text, format, styles)) {
        CheckValue(*value, text, zone);
        // A format is the program's own, but no pattern may read past its end.
        try {
            (void)value->ToString(format);
        } catch (const std::exception&) {
        }
    }

    if (auto span = engine::TimeSpan::TryParse(text)) {
        const std::string written = span->ToString();
        const auto again = engine::TimeSpan::TryParse(written);
        FUZZ_CHECK(again && again->Ticks() == span->Ticks(),
                   "the time span '{}' was written as '{}', which reads "
                   "back as {}",
                   text, written, again ? again->ToString() : "nothing");
    }

    if (auto instant = engine::HttpDate::Parse(text)) {
        const std::string written = engine::HttpDate::Format(*instant);
        const auto again = engine::HttpDate::Parse(written);
        FUZZ_CHECK(again && *again == *instant, "the HTTP date '{}' was written as '{}', which reads back {}",
                   text, written, again ? engine::HttpDate::Format(*again) : "as nothing");
    }
    return 0;
}
