/*
 * Holds the state of a simulated attribution SDK and a bounded queue of events. InitSDK stores the
 * listener and SetConversionData the answer; both must come before StartSDK, which reads them once
 * and posts the answer to the main thread. LogEvent works apart from that start-up state: it
 * queues, logs and forwards an event whether or not the SDK was started.
 */
#include "platform/attribution/AttributionService.h"

#include "platform/analytics/AnalyticsSink.h"

#include "engine/async/Scheduler.h"
#include "engine/log/Debug.h"

#include <nlohmann/json.hpp>

#include <deque>
#include <mutex>

namespace platform {

namespace {

std::mutex g_lock;
std::deque<std::pair<std::string, AttributionService::Values>> g_events;

struct Sdk {
    bool debug = false;
    bool started = false;
    std::string devKey;
    std::string appId;
    AttributionService::ConversionListener listener;
    std::optional<std::string> conversionData;
};

// The function-local static is built on first use, so the state does not depend on the
// initialisation order of other globals.
Sdk& S() {
    static Sdk sdk;
    return sdk;
}

}  // namespace

void AttributionService::SetIsDebug(bool isDebug) {
    S().debug = isDebug;
}

void AttributionService::InitSDK(const std::string& devKey, const std::string& appId,
                                 ConversionListener listener) {
    S().devKey = devKey;
    S().appId = appId;
    S().listener = std::move(listener);
    // Only whether the key is set reaches the log. The debug state shown is the one at this
    // moment, so SetIsDebug has to come first to be reflected.
    engine::Debug::Log(std::string("[Attribution] Initialised (developer key ") +
                       (devKey.empty() ? "missing" : "set") + ", debug " + (S().debug ? "on" : "off") + ")");
}

void AttributionService::StartSDK() {
    S().started = true;
    engine::Debug::Log("[Attribution] Started");
    // Without conversion data the listener hears nothing, not even through onConversionDataFail.
    // Data set after this point waits for another StartSDK.
    if (!S().conversionData) return;
    std::string data = *S().conversionData;
    auto onSuccess = S().listener.onConversionDataSuccess;
    if (!onSuccess) return;
    // The lambda owns copies of the callback and the text, so a Reset or a second InitSDK before
    // it runs cannot change or invalidate what it delivers.
    engine::MainThread::Post([onSuccess, data] { onSuccess(data); });
}

void AttributionService::SetConversionData(std::optional<std::string> conversionData) {
    S().conversionData = std::move(conversionData);
}

void AttributionService::Log(const std::string& tag, const std::string& text) {
    engine::Debug::Log("[Attribution] " + tag + " (" + std::to_string(text.size()) + " characters)");
}

nlohmann::json AttributionService::ParseCallbackText(const std::string& text) {
    // The false argument turns parse exceptions off: malformed text yields a discarded value,
    // which the next check catches together with valid JSON of another kind, such as [1,2].
    nlohmann::json map = nlohmann::json::parse(text, nullptr, false);
    if (map.is_discarded() || !map.is_object()) {
        engine::Debug::LogWarning("[Attribution] A callback text is not a JSON object");
        return nlohmann::json::object();
    }
    return map;
}

bool AttributionService::Started() {
    return S().started;
}

void AttributionService::LogEvent(std::string_view eventName, const Values& values) {
    {
        std::lock_guard guard(g_lock);
        g_events.emplace_back(std::string(eventName), values);
        if (g_events.size() > kKeptEvents) g_events.pop_front();
    }
    engine::Debug::Log("[Attribution] Event " + std::string(eventName) + " (" +
                       std::to_string(values.size()) + " values)");
    nlohmann::ordered_json properties = nlohmann::ordered_json::object();
    // Values is a sorted map, so the properties are inserted in key order whatever order the
    // caller used.
    for (const auto& [key, value] : values) properties[key] = value;
    // The attribution SDK sends at once; its stream is flushed with each event.
    AnalyticsSink::AppendShared("attribution", eventName, properties, nlohmann::ordered_json::object());
    AnalyticsSink::FlushShared();
}

std::vector<std::pair<std::string, AttributionService::Values>> AttributionService::LoggedEvents() {
    std::lock_guard guard(g_lock);
    return {g_events.begin(), g_events.end()};
}

void AttributionService::Reset() {
    std::lock_guard guard(g_lock);
    g_events.clear();
    S() = Sdk{};
}

}  // namespace platform
