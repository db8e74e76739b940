/*
 * Keeps each event in a bounded in-memory queue behind a mutex, then logs it and passes it to the
 * shared sink, which is flushed before LogEvent returns. LoggedEvents copies that queue, oldest
 * first, and Reset empties the queue alone, without touching the sink.
 */
#include "platform/analytics/ImpressionService.h"

#include "platform/analytics/AnalyticsSink.h"

#include "engine/log/Debug.h"

#include <deque>
#include <mutex>

namespace platform {

namespace {

std::mutex g_lock;
std::deque<std::pair<std::string, ImpressionService::Parameters>> g_events;

}  // namespace

void ImpressionService::LogEvent(std::string_view eventName, const Parameters& parameters) {
    {
        // The inner block releases the lock before the log and sink calls, so g_lock is not held
        // while other modules run.
        std::lock_guard guard(g_lock);
        g_events.emplace_back(std::string(eventName), parameters);
        // Each call adds one event, so one removal restores the bound: the 1001st push drops the
        // oldest and leaves 1000.
        if (g_events.size() > kKeptEvents) g_events.pop_front();
    }
    const std::size_t count = parameters.is_object() ? parameters.size() : 0;
    engine::Debug::Log("[Impressions] Event " + std::string(eventName) + " (" + std::to_string(count) +
                       " parameters)");
    AnalyticsSink::AppendShared("impressions", eventName, parameters, Parameters::object());
    AnalyticsSink::FlushShared();
}

std::vector<std::pair<std::string, ImpressionService::Parameters>> ImpressionService::LoggedEvents() {
    std::lock_guard guard(g_lock);
    return {g_events.begin(), g_events.end()};
}

void ImpressionService::Reset() {
    std::lock_guard guard(g_lock);
    g_events.clear();
}

}  // namespace platform
