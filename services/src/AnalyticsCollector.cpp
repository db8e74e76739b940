/*
 * Takes batches of events posted as JSON, checks them whole and appends the new ones as lines to
 * one file per stream. The route handler passes the body to Accept, which under one mutex drops
 * ids seen before, builds the lines in memory, appends them and then remembers their ids. Those
 * ids are filled from the stream's file at its first use and kept in memory from then on, so file
 * and memory must change under the same lock.
 */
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
#include <fstream>

namespace services {

namespace fs = std::filesystem;

namespace {

// The stream's name becomes part of a file name, so this list also bounds which files a request
// can reach.
constexpr std::array<const char*, 3> kStreams = {"events", "attribution", "impressions"};

bool KnownStream(const std::string& stream) {
    for (const char* s : kStreams)
        if (stream == s) return true;
    return false;
}

// The client's answer and the log get the same line, so the text must name the fault without
// quoting a property's value.
AnalyticsCollector::Answer Fault(std::string line) {
    engine::Debug::LogWarning("[AnalyticsCollector] Refused a batch: " + line);
    return {400, std::move(line)};
}

// O_APPEND puts each write at the file's current end, and a new file is open to its owner alone.
// The result is true only when the whole text was taken.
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

// Empty variables count as unset; with neither of them the events go under the system's temporary
// folder.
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

void AnalyticsCollector::KnownIds::Add(std::string id) {
    // The set answers lookups and the queue knows the oldest, so both must hold the same ids. A
    // repeat changes neither and keeps its old place.
    if (!ids.insert(id).second) return;
    order.push_back(std::move(id));
    if (order.size() > kRememberedIds) {
        // Id number 100001 pushes out the first. The set goes first, because it needs the text
        // that pop_front destroys.
        ids.erase(order.front());
        order.pop_front();
    }
}

// Call it with mutex_ held. The reference stays good while other streams are added, as map
// elements do not move.
AnalyticsCollector::KnownIds& AnalyticsCollector::IdsOf(const fs::path& file) {
    auto [it, fresh] = known_.try_emplace(file.string());
    KnownIds& known = it->second;
    if (!fresh) return known;
    known.file = file;
    // What an earlier run of the services kept counts too: a client may send again after a restart.
    std::ifstream in(file);
    std::size_t read = 0;
    for (std::string text; std::getline(in, text);) {
        // Parsing without exceptions turns a damaged line into a discarded value, which is skipped
        // while the rest of the file is still read.
        nlohmann::json line = nlohmann::json::parse(text, nullptr, false);
        if (!line.is_object()) continue;
        auto id = line.find("id");
        if (id != line.end() && id->is_string()) known.Add(id->get<std::string>());
        // Lines without an id count too, so the two numbers in the log may differ.
        ++read;
    }
    if (read)
        engine::Debug::Log(fmt::format("[AnalyticsCollector] {} ids known from {} lines of {}",
                                       known.ids.size(), read, file.filename().string()));
    return known;
}

AnalyticsCollector::Answer AnalyticsCollector::Accept(const std::string& body, const fs::path& folder) {
    if (folder.empty()) return {503, "analytics folder not set"};
    if (body.size() > kMaxBodyBytes) return Fault(fmt::format("body over {} bytes", kMaxBodyBytes));
    // The ordered type keeps the members in the order the client sent them, and so do the stored
    // lines.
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
    // Every event is checked before the first is stored: with a fault in the third, the first two
    // are not kept either.
    for (const auto& event : *events) {
        if (!event.is_object()) return Fault("an event is not a JSON object");
        auto name = event.find("name");
        if (name == event.end() || !name->is_string() || name->get<std::string>().empty())
            return Fault("an event has no name");
        auto id = event.find("id");
        if (id != event.end() &&
            (!id->is_string() || id->get<std::string>().empty() || id->get<std::string>().size() > 64))
            return Fault("an event id is not text of 1 to 64 characters");
    }
    const std::string streamName = stream->get<std::string>();
    std::size_t repeats = 0;
    {
        // Held from the lookup until the ids are remembered; otherwise two sends of one batch at
        // the same time could both find its ids new. The checks above touch just the request and
        // need no lock.
        std::lock_guard lock(mutex_);
        std::error_code ec;
        fs::create_directories(folder, ec);
        const fs::path file = folder / (streamName + ".jsonl");
        KnownIds& known = IdsOf(file);
        std::string lines;
        std::vector<std::string> added;
        // The known ids do not include this batch's yet, so repeats inside it need their own set:
        // a, b, a gives two lines and one repeat.
        std::unordered_set<std::string> inBatch;
        for (const auto& event : *events) {
            auto id = event.find("id");
            if (id != event.end()) {
                const std::string& text = id->get_ref<const std::string&>();
                if (known.Has(text) || !inBatch.insert(text).second) {
                    ++repeats;  // taken before: answered as accepted, not written again
                    continue;
                }
                added.push_back(text);
            }
            // The id right after the device, so that it reads first when the file is read back.
            nlohmann::ordered_json line = nlohmann::ordered_json::object();
            line["device"] = *device;
            if (id != event.end()) line["id"] = *id;
            for (const auto& [key, value] : event.items())
                if (key != "id") line[key] = value;
            // dump escapes line breaks inside texts, so an event stays on one line.
            lines += line.dump() + "\n";
        }
        // A batch of nothing but repeats has no lines to write and still gets its 200.
        if (!lines.empty() && !AppendAll(file, lines)) {
            engine::Debug::LogError("[AnalyticsCollector] Cannot write to " + folder.string());
            return {500, "cannot store the events"};
        }
        // Remembered only after the write; done earlier, a retry after a 500 would count as
        // already kept and its events would be lost.
        for (std::string& id : added) known.Add(std::move(id));
    }
    engine::Debug::Log(
        repeats ? fmt::format("[AnalyticsCollector] Stream {}: {} events, {} already kept", streamName,
                              events->size(), repeats)
                : fmt::format("[AnalyticsCollector] Stream {}: {} events", streamName, events->size()));
    // Repeats are included: five events with two already kept answer 5.
    return {200, nlohmann::json{{"accepted", events->size()}}.dump()};
}

void AnalyticsCollector::Register(httplib::Server& server, const ServicesServer& host) {
    // The handler holds the collector and the host by reference, so both must outlive its use by
    // the server.
    server.Post("/analytics/events", [this, &host](const httplib::Request& req, httplib::Response& res) {
        Answer answer = Accept(req.body, host.analyticsDir());
        res.status = answer.status;
        res.set_content(answer.body, answer.status == 200 ? "application/json" : "text/plain; charset=utf-8");
    });
}

}  // namespace services
