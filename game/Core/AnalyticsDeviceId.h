// Where the player records get the analytics service's device id. The analytics stand-in is wired in
// when it starts; until then there is none, as while the service is not tracking.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace game {

class AnalyticsDeviceId {
  public:
    AnalyticsDeviceId() = delete;

    using Source = std::function<std::optional<std::string>()>;

    // None without a source, while the source answers none, and when it throws.
    [[nodiscard]] static std::optional<std::string> Get();
    static void SetSource(Source source);
    [[nodiscard]] static bool HasSource();
};

}  // namespace game
