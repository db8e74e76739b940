/*
 * Keeps recent events, super properties and a flush count in one mutex-guarded record, and passes
 * tracked events and flushes on to the shared sink. Track pairs an event with the super properties
 * in force at that moment, so SetSuperProperties has to run before the events it should mark. The
 * device id takes a separate path: it is read from a file under the data root, or made and stored
 * there when no valid one is found.
 */
#include "platform/analytics/AnalyticsService.h"

#include "platform/analytics/AnalyticsSink.h"

#include "engine/core/Application.h"
#include "engine/crypto/Guid.h"
#include "engine/log/Debug.h"

#include <algorithm>
#include <deque>
#include <filesystem>
#include <fstream>
#include <mutex>

namespace platform {

namespace {

struct State {
    std::mutex lock;
    AnalyticsService::Properties superProperties = AnalyticsService::Properties::object();
    std::deque<AnalyticsService::TrackedEvent> events;
    int flushes = 0;
};

// Built on the first call, so code that runs during static initialisation can use it too.
State& S() {
    static State state;
    return state;
}

constexpr const char* kDeviceIdFile = "analytics-device-id";

}  // namespace

void AnalyticsService::Track(std::string_view eventName, const Properties& properties, std::string_view) {
    Properties superProperties;
    {
        std::lock_guard guard(S().lock);
        S().events.push_back({std::string(eventName), properties, S().superProperties});
        // Trimmed after the push: the 1001st event makes the size 1001, and the oldest one goes.
        if (S().events.size() > kKeptEvents) S().events.pop_front();
        // Copied under the same lock as the push, so the sink gets exactly the set kept with the
        // event, and its file write runs without holding this lock.
        superProperties = S().superProperties;
    }
    // Values may name the player: the line gives the event and its size only.
    const std::size_t keys = properties.is_object() ? properties.size() : 0;
    engine::Debug::Log("[Analytics] Track " + std::string(eventName) + " (" + std::to_string(keys) +
                       " keys)");
    AnalyticsSink::AppendShared("events", eventName, properties, superProperties);
}

void AnalyticsService::Flush(std::string_view) {
    {
        std::lock_guard guard(S().lock);
        // Counts calls, including those made while no shared sink is open.
        ++S().flushes;
    }
    AnalyticsSink::FlushShared();
}

void AnalyticsService::SetSuperProperties(const Properties& properties, std::string_view) {
    std::lock_guard guard(S().lock);
    if (!properties.is_object()) return;
    // A merge of top-level keys: {"a":1,"b":2} then {"b":3} gives {"a":1,"b":3}. A null value is
    // stored as null and does not remove its key.
    for (const auto& [key, value] : properties.items()) S().superProperties[key] = value;
}

AnalyticsService::Properties AnalyticsService::SuperProperties() {
    std::lock_guard guard(S().lock);
    return S().superProperties;
}

namespace {

// The ids this service makes: a GUID as 32 lower-case hexadecimal digits.
bool IsDeviceId(const std::string& id) {
    return id.size() == 32 && std::all_of(id.begin(), id.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

// Replaces the file whole (temporary file, then rename), so a crash never leaves half an id.
void WriteDeviceId(const std::filesystem::path& file, const std::string& id) {
    std::filesystem::create_directories(file.parent_path());
    std::filesystem::path temp = file;
    temp += ".tmp";
    std::error_code ec;
    {
        std::ofstream out(temp, std::ios::trunc);
        out << id << '\n';
        // Flushed before the check, since an error met only in the destructor would go unseen and
        // the rename would install a bad file.
        out.flush();
        if (!out) ec = std::make_error_code(std::errc::io_error);
    }
    if (!ec) std::filesystem::rename(temp, file, ec);
    if (ec) {
        // A separate code, so the cleanup cannot overwrite the error reported below.
        std::error_code ignored;
        std::filesystem::remove(temp, ignored);
        throw std::runtime_error("cannot write " + file.string() + ": " + ec.message());
    }
}

}  // namespace

std::optional<std::string> AnalyticsService::DeviceId() {
    const std::string& root = engine::Application::dataRoot();
    if (root.empty()) return std::nullopt;
    const std::filesystem::path file = std::filesystem::path(root) / kDeviceIdFile;
    std::error_code ec;
    // Looks at the link itself, so a dangling symlink counts as present and gets the warning.
    bool present = std::filesystem::exists(std::filesystem::symlink_status(file, ec));
    if (present) {
        std::string id;
        std::ifstream in(file);
        if (in && std::getline(in, id) && IsDeviceId(id)) return id;
        // The file may hold anything: say so without printing it.
        engine::Debug::LogWarning("[Analytics] The device id in " + file.string() +
                                  " is unreadable or malformed; replacing it with a new one");
    }
    // An id that could not be stored still serves the whole run.
    static std::string unstoredRoot;
    static std::string unstoredId;
    // The root is not empty here, so the initial empty value never matches. Tested after the file,
    // so a valid stored id wins.
    if (unstoredRoot == root) return unstoredId;
    std::string id = engine::Guid::NewGuid().ToString("N");
    try {
        WriteDeviceId(file, id);
    } catch (const std::exception& e) {
        engine::Debug::LogWarning(std::string("[Analytics] Cannot store the device id: ") + e.what());
        unstoredRoot = root;
        unstoredId = id;
    }
    return id;
}

std::vector<AnalyticsService::TrackedEvent> AnalyticsService::TrackedEvents() {
    std::lock_guard guard(S().lock);
    return {S().events.begin(), S().events.end()};
}

int AnalyticsService::FlushCount() {
    std::lock_guard guard(S().lock);
    return S().flushes;
}

void AnalyticsService::Reset() {
    std::lock_guard guard(S().lock);
    // Memory only: the device id file and the sink's files stay.
    S().superProperties = Properties::object();
    S().events.clear();
    S().flushes = 0;
}

}  // namespace platform
