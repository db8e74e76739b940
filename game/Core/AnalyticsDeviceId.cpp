/*
 * Forwards a request for the id to one replaceable process-wide function, and turns a throw from
 * it into a logged warning and an empty answer, so callers need no handler for it.
 */
#include "game/Core/AnalyticsDeviceId.h"

#include "engine/log/Debug.h"

namespace game {

namespace {
AnalyticsDeviceId::Source g_source;
}

std::optional<std::string> AnalyticsDeviceId::Get() {
    if (!g_source) return std::nullopt;
    try {
        return g_source();
    } catch (...) {
        engine::Debug::LogWarning("[AnalyticsDeviceId] reading the device id failed: " +
                                  engine::DescribeException(std::current_exception()));
        return std::nullopt;
    }
}

bool AnalyticsDeviceId::HasSource() {
    return static_cast<bool>(g_source);
}

void AnalyticsDeviceId::SetSource(Source source) {
    g_source = std::move(source);
}

}  // namespace game
