#include "platform/analytics/AnalyticsService.h"

#include "engine/core/Application.h"
#include "engine/crypto/Guid.h"
#include "engine/log/Debug.h"

#include <filesystem>
#include <fstream>
#include <mutex>

namespace platform {

namespace {

struct State {
    std::mutex lock;
    AnalyticsService::Properties superProperties = AnalyticsService::Properties::object();
    std::vector<AnalyticsService::TrackedEvent> events;
    int flushes = 0;
};

State& S() {
    static State state;
    return state;
}

constexpr const char* kDeviceIdFile = "analytics-device-id";

}  // namespace

void AnalyticsService::Track(std::string_view eventName, const Properties& properties, std::string_view) {
    std::lock_guard guard(S().lock);
    S().events.push_back({std::string(eventName), properties, S().superProperties});
    engine::Debug::Log("[Analytics] Track " + std::string(eventName) + " " + properties.dump());
}

void AnalyticsService::Flush(std::string_view) {
    std::lock_guard guard(S().lock);
    ++S().flushes;
}

void AnalyticsService::SetSuperProperties(const Properties& properties, std::string_view) {
    std::lock_guard guard(S().lock);
    if (!properties.is_object()) return;
    for (const auto& [key, value] : properties.items()) S().superProperties[key] = value;
}

const AnalyticsService::Properties& AnalyticsService::SuperProperties() {
    return S().superProperties;
}

std::optional<std::string> AnalyticsService::DeviceId() {
    try {
        const std::string& root = engine::Application::dataRoot();
        if (root.empty()) return std::nullopt;
        std::filesystem::path file = std::filesystem::path(root) / kDeviceIdFile;
        std::string id;
        if (std::ifstream in(file); in && std::getline(in, id) && !id.empty()) return id;
        id = engine::Guid::NewGuid().ToString("N");
        std::filesystem::create_directories(file.parent_path());
        std::ofstream out(file, std::ios::trunc);
        out << id << '\n';
        out.flush();
        if (!out) throw std::runtime_error("cannot write " + file.string());
        return id;
    } catch (const std::exception& e) {
        engine::Debug::LogWarning(std::string("[Analytics] No device id: ") + e.what());
        return std::nullopt;
    }
}

const std::vector<AnalyticsService::TrackedEvent>& AnalyticsService::TrackedEvents() {
    return S().events;
}

int AnalyticsService::FlushCount() {
    return S().flushes;
}

void AnalyticsService::Reset() {
    std::lock_guard guard(S().lock);
    S().superProperties = Properties::object();
    S().events.clear();
    S().flushes = 0;
}

}  // namespace platform
