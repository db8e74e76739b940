// The second analytics service stand-in, which takes one event, "ad_impression", with its parameters.
// Each event is one log line and goes to the shared AnalyticsSink's "impressions" stream, flushed at
// once; the newest are kept in memory for tests and the developer tools.
#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

class ImpressionService {
  public:
    using Parameters = nlohmann::ordered_json;

    static constexpr std::size_t kKeptEvents = 1000;

    static void LogEvent(std::string_view eventName, const Parameters& parameters);
    [[nodiscard]] static std::vector<std::pair<std::string, Parameters>> LoggedEvents();
    static void Reset();
};

}  // namespace platform
