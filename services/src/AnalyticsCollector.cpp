#include "services/src/AnalyticsCollector.h"

#include "engine/log/Debug.h"
#include "services/src/ServicesServer.h"

#include <fmt/format.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cstdlib>

namespace services {

namespace fs = std::filesystem;

namespace {

constexpr std::array<const char*, 3> kStreams = {"events", "attribution", "impressions"};

bool KnownStream(const std::string& stream) {
    for (const char* s : kStreams)
        if (stream == s) return true;
    return false;
}

AnalyticsCollector::Answer Fault(std::string line) {
    engine::Debug::LogWarning("[AnalyticsCollector] Refused a batch: " + line);
    return {400, std::move(line)};
}

bool AppendAll(const fs::path& file, const std::string& text) {
    int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    std::size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    ::close(fd);
    return done == text.size();
}

}  // namespace

fs::path AnalyticsCollector::DefaultFolder() {
    fs::path base;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        base = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home)
        base = fs::path(home) / ".local" / "share";
    else
        base = fs::temp_directory_path();
    return base / "zephrin-services" / "analytics";
}

AnalyticsCollector::Answer AnalyticsCollector::Accept(const std::string& body, const fs::path& folder) {
    if (folder.empty()) return {503, "analytics folder not set"};
    if (body.size() > kMaxBodyBytes) return Fault(fmt::format("body over {} bytes", kMaxBodyBytes));
    nlohmann::ordered_json request = nlohmann::ordered_json::parse(body, nullptr, false);
    if (request.is_discarded()) return Fault("body is not JSON");
    if (!request.is_object()) return Fault("body is not a JSON object");
    auto stream = request.find("stream");
    if (stream == request.end() || !stream->is_string()) return Fault("\"stream\" is missing or not text");
    if (!KnownStream(stream->get<std::string>())) return Fault("unknown stream");
    auto device = request.find("device");
    if (device == request.end() || !device->is_string()) return Fault("\"device\" is missing or not text");
    auto events = request.find("events");
    if (events == request.end() || !events->is_array()) return Fault("\"events\" is missing or not a list");
    if (events->size() > kMaxEvents) return Fault(fmt::format("over {} events", kMaxEvents));
    std::string lines;
    for (const auto& event : *events) {
        if (!event.is_object()) return Fault("an event is not a JSON object");
        auto name = event.find("name");
        if (name == event.end() || !name->is_string() || name->get<std::string>().empty())
            return Fault("an event has no name");
        nlohmann::ordered_json line = nlohmann::ordered_json::object();
        line["device"] = *device;
        for (const auto& [key, value] : event.items()) line[key] = value;
        lines += line.dump() + "\n";
    }
    const std::string streamName = stream->get<std::string>();
    {
        std::lock_guard lock(mutex_);
        std::error_code ec;
        fs::create_directories(folder, ec);
        if (!events->empty() && !AppendAll(folder / (streamName + ".jsonl"), lines)) {
            engine::Debug::LogError("[AnalyticsCollector] Cannot write to " + folder.string());
            return {500, "cannot store the events"};
        }
    }
    engine::Debug::Log(fmt::format("[AnalyticsCollector] Stream {}: {} events", streamName, events->size()));
    return {200, nlohmann::json{{"accepted", events->size()}}.dump()};
}

void AnalyticsCollector::Register(httplib::Server& server, const ServicesServer& host) {
    server.Post("/analytics/events", [this, &host](const httplib::Request& req, httplib::Response& res) {
        Answer answer = Accept(req.body, host.analyticsDir());
        res.status = answer.status;
        res.set_content(answer.body, answer.status == 200 ? "application/json" : "text/plain; charset=utf-8");
    });
}

}  // namespace services
