#include "platform/attribution/AttributionService.h"

#include "platform/analytics/AnalyticsSink.h"

#include "engine/log/Debug.h"

#include <nlohmann/json.hpp>

#include <mutex>

namespace platform {

namespace {

std::mutex g_lock;
std::vector<std::pair<std::string, AttributionService::Values>> g_events;

}  // namespace

void AttributionService::LogEvent(std::string_view eventName, const Values& values) {
    {
        std::lock_guard guard(g_lock);
        g_events.emplace_back(std::string(eventName), values);
    }
    engine::Debug::Log("[Attribution] Event " + std::string(eventName) + " (" +
                       std::to_string(values.size()) + " values)");
    nlohmann::ordered_json properties = nlohmann::ordered_json::object();
    for (const auto& [key, value] : values) properties[key] = value;
    // The attribution SDK sends at once; its stream is flushed with each event.
    AnalyticsSink::AppendShared("attribution", eventName, properties, nlohmann::ordered_json::object());
    AnalyticsSink::FlushShared();
}

const std::vector<std::pair<std::string, AttributionService::Values>>& AttributionService::LoggedEvents() {
    return g_events;
}

void AttributionService::Reset() {
    std::lock_guard guard(g_lock);
    g_events.clear();
}

}  // namespace platform
