#include "engine/net/HttpDate.h"

#include <curl/curl.h>
#include <fmt/format.h>

#include <ctime>

namespace engine {

std::optional<std::chrono::sys_seconds> HttpDate::Parse(std::string_view text) {
    if (text.empty() || text.size() > 128) return std::nullopt;
    std::string copy(text);
    std::time_t t = curl_getdate(copy.c_str(), nullptr);
    if (t == static_cast<std::time_t>(-1)) return std::nullopt;
    return std::chrono::sys_seconds(std::chrono::seconds(t));
}

std::string HttpDate::Format(std::chrono::sys_seconds time) {
    std::time_t t = static_cast<std::time_t>(time.time_since_epoch().count());
    std::tm utc{};
    gmtime_r(&t, &utc);
    static const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    return fmt::format("{}, {:02d} {} {:04d} {:02d}:{:02d}:{:02d} GMT", kDays[utc.tm_wday], utc.tm_mday,
                       kMonths[utc.tm_mon], utc.tm_year + 1900, utc.tm_hour, utc.tm_min, utc.tm_sec);
}

std::string HttpDate::Now() {
    return Format(std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now()));
}

}  // namespace engine
