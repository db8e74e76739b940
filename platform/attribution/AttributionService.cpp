#include "platform/attribution/AttributionService.h"

#include "engine/log/Debug.h"

#include <mutex>

namespace platform {

namespace {

std::mutex g_lock;
std::vector<std::pair<std::string, AttributionService::Values>> g_events;

}  // namespace

void AttributionService::LogEvent(std::string_view eventName, const Values& values) {
    std::lock_guard guard(g_lock);
    g_events.emplace_back(std::string(eventName), values);
    engine::Debug::Log("[Attribution] Event " + std::string(eventName) + " (" +
                       std::to_string(values.size()) + " values)");
}

const std::vector<std::pair<std::string, AttributionService::Values>>& AttributionService::LoggedEvents() {
    return g_events;
}

void AttributionService::Reset() {
    std::lock_guard guard(g_lock);
    g_events.clear();
}

}  // namespace platform
