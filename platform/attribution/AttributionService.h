// The install-attribution service stand-in: in-app events with text values. Each event is one log line
// (name and value count) and goes to the shared AnalyticsSink's "attribution" stream, flushed at once;
// the newest are kept in memory for whoever needs to look.
#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

class AttributionService {
  public:
    using Values = std::map<std::string, std::string>;

    // The SDK's conversion-data listener, in the SDK's order of operations.
    struct ConversionListener {
        std::function<void(const std::string&)> onConversionDataSuccess;
        std::function<void(const std::string&)> onConversionDataFail;
        std::function<void(const std::string&)> onAppOpenAttribution;
        std::function<void(const std::string&)> onAppOpenAttributionFailure;
    };

    static void SetIsDebug(bool isDebug);
    // `devKey` is a secret: it is kept, never logged.
    static void InitSDK(const std::string& devKey, const std::string& appId, ConversionListener listener);
    // Delivers the conversion data given to SetConversionData (none by default) to the listener on
    // the next frame, as the SDK answers after it started.
    static void StartSDK();
    // What this installation's conversion data is (a desktop has none of its own).
    static void SetConversionData(std::optional<std::string> conversionData);
    // The SDK's own log: the tag and the text's length (the text may carry ids).
    static void Log(const std::string& tag, const std::string& text);
    // A callback text as a map; an empty map (and a warning) when it is not a JSON object.
    [[nodiscard]] static nlohmann::json ParseCallbackText(const std::string& text);
    [[nodiscard]] static bool Started();

    static constexpr std::size_t kKeptEvents = 1000;

    static void LogEvent(std::string_view eventName, const Values& values);
    // A copy of the kept events, oldest first.
    [[nodiscard]] static std::vector<std::pair<std::string, Values>> LoggedEvents();
    static void Reset();
};

}  // namespace platform
