// The install-attribution service stand-in: in-app events with text values. A desktop has no
// attribution; each event is one log line and is kept in memory for whoever needs to look.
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
