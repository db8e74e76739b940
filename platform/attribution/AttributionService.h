// The install-attribution service stand-in: in-app events with text values. Each event is one log line
// (name and value count), is kept in memory for whoever needs to look and goes to the shared
// AnalyticsSink's "attribution" stream, flushed at once.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

class AttributionService {
  public:
    using Values = std::map<std::string, std::string>;

    static void LogEvent(std::string_view eventName, const Values& values);
    [[nodiscard]] static const std::vector<std::pair<std::string, Values>>& LoggedEvents();
    static void Reset();
};

}  // namespace platform
