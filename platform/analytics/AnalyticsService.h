// The analytics service stand-in: events with properties, flush, super properties attached to every
// event, and the service's device id. Each tracked event is one log line (its name and key count), goes
// to the shared AnalyticsSink's "events" stream, and the newest of them are kept in memory for whoever
// needs to look (the developer tools, tests); a flush sends the sink's outbox to the services. Safe to
// call from any thread.
#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class AnalyticsService {
  public:
    using Properties = nlohmann::ordered_json;

    struct TrackedEvent {
        std::string name;
        Properties properties;       // as given
        Properties superProperties;  // in force when it was tracked
    };

    // An empty instance name is the default instance, the only one there is.
    static void Track(std::string_view eventName, const Properties& properties,
                      std::string_view instanceName = "");
    static void Flush(std::string_view instanceName = "");
    // Replaces the super properties key by key; keys not in `properties` stay.
    static void SetSuperProperties(const Properties& properties, std::string_view instanceName = "");
    [[nodiscard]] static Properties SuperProperties();

    // The id the service knows this installation by: made once and kept in a file of the service's
    // own beside the persistent data folder; none when that file cannot be read or written.
    [[nodiscard]] static std::optional<std::string> DeviceId();

    // How many of the newest events are kept: a long run does not grow with its events.
    static constexpr std::size_t kKeptEvents = 1000;
    // A copy of the kept events, oldest first.
    [[nodiscard]] static std::vector<TrackedEvent> TrackedEvents();
    [[nodiscard]] static int FlushCount();
    // Forgets events, flushes and super properties (tests; a new process).
    static void Reset();
};

}  // namespace platform
