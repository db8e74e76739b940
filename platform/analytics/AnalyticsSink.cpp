#include "platform/analytics/AnalyticsSink.h"

#include "platform/analytics/AnalyticsService.h"

#include "engine/crypto/Guid.h"
#include "engine/log/Debug.h"
#include "engine/net/HttpClient.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <fstream>

namespace platform {

namespace fs = std::filesystem;

namespace {

constexpr const char* kTag = "[AnalyticsSink] ";

double SteadySeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

std::string UtcNow() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t t = system_clock::to_time_t(now);
    const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm tm{};
    gmtime_r(&t, &tm);
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:03}Z", tm.tm_year + 1900, tm.tm_mon + 1,
                       tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(ms));
}

// Opens a file for appending, readable by the owner only; -1 when it cannot be opened.
int OpenForAppend(const fs::path& file) {
    int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd >= 0) ::fchmod(fd, 0600);  // a file made by an older build or another umask
    return fd;
}

// Each write goes to the system at once (no buffer of ours), so a crash of the game loses nothing.
bool WriteAll(int fd, std::string_view text) {
    std::size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// The collector's own words for a refusal, for a log line: its first line, printable, short.
std::string ReasonOf(const std::string& body) {
    std::string reason;
    for (char c : body) {
        if (c == '\n' || c == '\r' || reason.size() >= 120) break;
        reason += (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) ? '?' : c;
    }
    return reason.empty() ? "no reason given" : reason;
}

// The name of an outbox line's event ("?" when it cannot be read), for a log line: never its values.
std::string NameOf(const std::string& line) {
    nlohmann::json record = nlohmann::json::parse(line, nullptr, false);
    if (record.is_object()) {
        auto name = record.find("name");
        if (name != record.end() && name->is_string()) return name->get<std::string>().substr(0, 64);
    }
    return "?";
}

bool AppendToFile(const fs::path& file, std::string_view text) {
    int fd = OpenForAppend(file);
    if (fd < 0) return false;
    const bool ok = WriteAll(fd, text);
    ::close(fd);
    return ok;
}

std::mutex g_sharedLock;
std::unique_ptr<AnalyticsSink> g_shared;
std::string g_sharedUrl;

}  // namespace

bool AnalyticsSink::IsStream(std::string_view stream) {
    return std::find(std::begin(kStreams), std::end(kStreams), stream) != std::end(kStreams);
}

AnalyticsSink::AnalyticsSink(AnalyticsSinkOptions options) : options_(std::move(options)) {
    std::error_code ec;
    fs::create_directories(options_.folder, ec);
    if (ec)
        engine::Debug::LogWarning(
            fmt::format("{}Cannot create {}: {}", kTag, options_.folder.string(), ec.message()));
    else
        fs::permissions(options_.folder, fs::perms::owner_all, fs::perm_options::replace, ec);
    LoadOutbox();
    engine::HttpClientSettings settings;
    settings.maxBodyBytes = 64 * 1024;
    // Completions run on curl's worker; the sender thread waits for them itself.
    settings.dispatcher = [](std::function<void()> fn) { fn(); };
    client_ = std::make_unique<engine::HttpClient>(settings);
    sender_ = std::thread([this] { Run(); });
}

AnalyticsSink::~AnalyticsSink() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        // A request in flight completes as cancelled, which frees the sender.
        if (sending_) client_->Cancel(requestId_);
    }
    wake_.notify_all();
    if (sender_.joinable()) sender_.join();
    client_.reset();
    std::lock_guard lock(mutex_);
    if (outboxDirty_) RewriteOutbox();
    CloseFiles();
}

void AnalyticsSink::CloseFiles() {
    for (auto& [path, fd] : open_) ::close(fd);
    open_.clear();
}

// The open descriptor of a file, opened on first use and kept.
int AnalyticsSink::FileFor(const fs::path& file) {
    auto it = open_.find(file.string());
    if (it != open_.end()) return it->second;
    int fd = OpenForAppend(file);
    if (fd >= 0) open_[file.string()] = fd;
    return fd;
}

void AnalyticsSink::CloseFile(const fs::path& file) {
    auto it = open_.find(file.string());
    if (it == open_.end()) return;
    ::close(it->second);
    open_.erase(it);
}

fs::path AnalyticsSink::StreamFile(std::string_view stream) const {
    return options_.folder / (std::string(stream) + ".jsonl");
}

fs::path AnalyticsSink::OutboxFile() const {
    return options_.folder / "outbox.jsonl";
}

void AnalyticsSink::LoadOutbox() {
    std::ifstream in(OutboxFile());
    if (!in) return;
    std::string text;
    std::size_t broken = 0;
    while (std::getline(in, text)) {
        const std::size_t tab = text.find('\t');
        if (tab == std::string::npos || !IsStream(std::string_view(text).substr(0, tab)) ||
            !nlohmann::json::accept(std::string_view(text).substr(tab + 1))) {
            ++broken;  // a line cut short by a crash
            continue;
        }
        outbox_.push_back({nextSeq_++, text.substr(0, tab), text.substr(tab + 1)});
    }
    if (broken) engine::Debug::LogWarning(fmt::format("{}Skipped {} unreadable outbox lines", kTag, broken));
    if (outbox_.size() > options_.maxOutbox) {
        engine::Debug::LogWarning(fmt::format("{}Outbox over {} events; dropping the {} oldest", kTag,
                                              options_.maxOutbox, outbox_.size() - options_.maxOutbox));
        dropWarned_ = true;
        while (outbox_.size() > options_.maxOutbox) outbox_.pop_front();
    }
    if (broken || dropWarned_) RewriteOutbox();
    if (!outbox_.empty())
        engine::Debug::Log(fmt::format("{}{} undelivered events from an earlier run", kTag, outbox_.size()));
}

void AnalyticsSink::WriteLine(std::string_view stream, const std::string& line) {
    const fs::path file = StreamFile(stream);
    int fd = FileFor(file);
    struct stat st {};
    if (fd >= 0 && ::fstat(fd, &st) == 0 &&
        static_cast<std::uintmax_t>(st.st_size) + line.size() + 1 > options_.rotateBytes) {
        fs::path older = file;
        older += ".1";
        std::error_code ec;
        fs::rename(file, older, ec);
        CloseFile(file);
        fd = FileFor(file);
    }
    if ((fd < 0 || !WriteAll(fd, line + "\n")) && !writeWarned_) {
        writeWarned_ = true;  // once: a full disk would say it at every event
        engine::Debug::LogWarning(fmt::format("{}Cannot write {}", kTag, file.string()));
    }
}

void AnalyticsSink::AppendOutboxLine(const Entry& entry) {
    const int fd = FileFor(OutboxFile());
    if (fd < 0 || !WriteAll(fd, entry.stream + "\t" + entry.line + "\n")) outboxDirty_ = true;
}

// Replaces the outbox file whole, so a crash leaves the old list or the new one.
void AnalyticsSink::RewriteOutbox() {
    fs::path temp = OutboxFile();
    temp += ".tmp";
    std::string text;
    for (const Entry& e : outbox_) text += e.stream + "\t" + e.line + "\n";
    std::error_code ec;
    fs::remove(temp, ec);
    bool ok = AppendToFile(temp, text);
    if (ok) {
        fs::rename(temp, OutboxFile(), ec);
        ok = !ec;
        CloseFile(OutboxFile());  // the kept descriptor names the replaced file
    }
    outboxDirty_ = !ok;
    if (!ok) engine::Debug::LogWarning(fmt::format("{}Cannot rewrite {}", kTag, OutboxFile().string()));
}

void AnalyticsSink::Append(std::string_view stream, std::string_view name,
                           const nlohmann::ordered_json& properties,
                           const nlohmann::ordered_json& superProperties) {
    if (!IsStream(stream)) {
        engine::Debug::LogError(fmt::format("{}Unknown stream \"{}\"; event dropped", kTag, stream));
        return;
    }
    nlohmann::ordered_json record = nlohmann::ordered_json::object();
    record["name"] = name;
    record["properties"] = properties.is_object() ? properties : nlohmann::ordered_json::object();
    record["super_properties"] =
        superProperties.is_object() ? superProperties : nlohmann::ordered_json::object();
    record["time"] = UtcNow();
    record["id"] = engine::Guid::NewGuid().ToString("N");
    // Text the services cannot parse back is replaced, never sent half.
    const std::string line = record.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    std::lock_guard lock(mutex_);
    WriteLine(stream, line);
    outbox_.push_back({nextSeq_++, std::string(stream), line});
    if (outbox_.size() <= options_.maxOutbox) {
        AppendOutboxLine(outbox_.back());
        return;
    }
    // Full: a block of the oldest goes, and the file is rewritten to hold what the queue holds.
    const std::size_t block =
        std::clamp<std::size_t>(options_.dropBlock, 1, std::max<std::size_t>(options_.maxOutbox, 1));
    const std::size_t drop = std::min(outbox_.size(), std::max(block, outbox_.size() - options_.maxOutbox));
    for (std::size_t i = 0; i < drop; ++i) outbox_.pop_front();
    dropped_ += drop;
    if (!dropWarned_)
        engine::Debug::LogWarning(
            fmt::format("{}Outbox full ({} events): dropping the oldest until the services answer", kTag,
                        options_.maxOutbox));
    dropWarned_ = true;
    RewriteOutbox();
}

void AnalyticsSink::Flush() {
    {
        std::lock_guard lock(mutex_);
        // A sender that is sending goes on with the new lines by itself; one without an address, or
        // waiting after a failure, has nothing to do: neither is woken (a flush follows every event).
        if (options_.servicesUrl.empty() ||
            (!sending_ && SteadySeconds() - lastFailureAt_ < options_.retryDelaySeconds))
            return;
        flushRequested_ = true;
        if (sending_) return;
    }
    wake_.notify_all();
}

bool AnalyticsSink::Drain(double seconds) {
    std::unique_lock lock(mutex_);
    flushRequested_ = true;
    lastFailed_ = false;
    lastFailureAt_ = -1e9;  // the last chance: no retry delay
    wake_.notify_all();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    idle_.wait_until(lock, deadline, [&] {
        return outbox_.empty() || (!sending_ && !flushRequested_ && lastFailed_) ||
               options_.servicesUrl.empty();
    });
    return outbox_.empty();
}

void AnalyticsSink::SetServicesUrl(std::string url) {
    while (!url.empty() && url.back() == '/') url.pop_back();
    {
        std::lock_guard lock(mutex_);
        options_.servicesUrl = std::move(url);
        flushRequested_ = true;
        lastFailureAt_ = -1e9;
    }
    wake_.notify_all();
}

std::size_t AnalyticsSink::Pending() const {
    std::lock_guard lock(mutex_);
    return outbox_.size();
}

int AnalyticsSink::Deliveries() const {
    std::lock_guard lock(mutex_);
    return deliveries_;
}

int AnalyticsSink::Failures() const {
    std::lock_guard lock(mutex_);
    return failures_;
}

int AnalyticsSink::Refusals() const {
    std::lock_guard lock(mutex_);
    return refusals_;
}

std::size_t AnalyticsSink::Dropped() const {
    std::lock_guard lock(mutex_);
    return dropped_;
}

// An event larger than any batch would be refused for ever and hold up everything behind it: it goes
// on its own, with one line naming it.
void AnalyticsSink::DropOversizedFront() {
    bool dropped = false;
    while (!outbox_.empty() && outbox_.front().line.size() + 2 > options_.maxBatchBytes) {
        const Entry& e = outbox_.front();
        engine::Debug::LogWarning(
            fmt::format("{}Dropped the event \"{}\" of the {} stream: {} bytes, over the {} a batch may hold",
                        kTag, NameOf(e.line), e.stream, e.line.size(), options_.maxBatchBytes));
        outbox_.pop_front();
        ++dropped_;
        dropped = true;
    }
    if (dropped) RewriteOutbox();
}

void AnalyticsSink::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stopping_ || flushRequested_; });
        if (stopping_) break;
        flushRequested_ = false;
        const bool waiting = SteadySeconds() - lastFailureAt_ < options_.retryDelaySeconds;
        if (options_.servicesUrl.empty() || outbox_.empty() || waiting) {
            idle_.notify_all();
            continue;
        }
        // Batch after batch while they succeed; lines appended meanwhile go with the next one.
        while (!stopping_ && !outbox_.empty()) {
            DropOversizedFront();
            if (outbox_.empty() || !SendOnce(lock)) break;
        }
        idle_.notify_all();
    }
    idle_.notify_all();
}

// Sends the oldest lines of one stream; called and returning with the lock held.
bool AnalyticsSink::SendOnce(std::unique_lock<std::mutex>& lock) {
    const std::string stream = outbox_.front().stream;
    std::string events = "[";
    std::uint64_t lastSeq = 0;
    std::size_t count = 0;
    for (const Entry& e : outbox_) {
        if (e.stream != stream || count == options_.maxBatchEvents) break;
        if (count > 0 && events.size() + e.line.size() + 2 > options_.maxBatchBytes) break;
        if (count > 0) events += ',';
        events += e.line;
        lastSeq = e.seq;
        ++count;
    }
    events += ']';
    nlohmann::ordered_json head = {{"stream", stream}, {"device", options_.device}};
    std::string body = head.dump();
    body.pop_back();
    body += ",\"events\":" + events + "}";

    engine::HttpRequest request = engine::HttpRequest::Post(options_.servicesUrl + "/analytics/events");
    request.SetTextBody(std::move(body), "application/json");
    request.timeoutSeconds = options_.requestTimeoutSeconds;
    sending_ = true;
    bool done = false;
    engine::HttpResponse response;
    std::mutex doneMutex;
    std::condition_variable doneCv;
    // Started under the lock, so the destructor sees the id it may have to cancel.
    requestId_ = client_->Start(std::move(request), [&](engine::HttpResponse r) {
        std::lock_guard g(doneMutex);
        response = std::move(r);
        done = true;
        doneCv.notify_all();
    });
    lock.unlock();
    {
        std::unique_lock g(doneMutex);
        doneCv.wait(g, [&] { return done; });
    }
    lock.lock();
    sending_ = false;
    auto sent = [&] {
        while (!outbox_.empty() && outbox_.front().seq <= lastSeq) outbox_.pop_front();
        RewriteOutbox();
    };
    // The collector read the batch and will never take it: sent again it would be refused again, and
    // every stream would wait behind it.
    if (response.statusCode == 400 || response.statusCode == 413) {
        ++refusals_;
        dropped_ += count;
        lastFailed_ = false;
        engine::Debug::LogWarning(fmt::format(
            "{}The collector refused a batch of {} events of the {} stream (status {}: {}); dropped", kTag,
            count, stream, response.statusCode, ReasonOf(response.Text())));
        sent();
        return true;
    }
    const bool ok = response.Succeeded() && response.statusCode == 200;
    if (!ok) {
        ++failures_;
        lastFailed_ = true;
        lastFailureAt_ = SteadySeconds();
        // Nothing is lost (the outbox keeps them), so this is news, not a fault; a full outbox warns.
        engine::Debug::Log(fmt::format(
            "{}Sending {} {} events failed ({}); {} kept for the next flush", kTag, count, stream,
            response.statusCode ? fmt::format("status {}", response.statusCode) : response.errorMessage,
            outbox_.size()));
        return false;
    }
    ++deliveries_;
    lastFailed_ = false;
    dropWarned_ = false;
    sent();
    return true;
}

void AnalyticsSink::OpenShared(const fs::path& dataRoot) {
    std::lock_guard lock(g_sharedLock);
    AnalyticsSinkOptions options;
    options.folder = dataRoot / "analytics";
    options.servicesUrl = g_sharedUrl;
    options.device = AnalyticsService::DeviceId().value_or("");
    g_shared.reset();
    g_shared = std::make_unique<AnalyticsSink>(std::move(options));
}

void AnalyticsSink::SetSharedServicesUrl(const std::string& url) {
    std::lock_guard lock(g_sharedLock);
    g_sharedUrl = url;
    if (g_shared) g_shared->SetServicesUrl(url);
}

void AnalyticsSink::CloseShared(double seconds) {
    std::unique_ptr<AnalyticsSink> sink;
    {
        std::lock_guard lock(g_sharedLock);
        sink = std::move(g_shared);
    }
    if (!sink) return;
    if (!sink->Drain(seconds))
        engine::Debug::Log(fmt::format("{}{} events kept for the next run", kTag, sink->Pending()));
}

void AnalyticsSink::AppendShared(std::string_view stream, std::string_view name,
                                 const nlohmann::ordered_json& properties,
                                 const nlohmann::ordered_json& superProperties) {
    std::lock_guard lock(g_sharedLock);
    if (g_shared) g_shared->Append(stream, name, properties, superProperties);
}

void AnalyticsSink::FlushShared() {
    std::lock_guard lock(g_sharedLock);
    if (g_shared) g_shared->Flush();
}

AnalyticsSink* AnalyticsSink::Shared() {
    std::lock_guard lock(g_sharedLock);
    return g_shared.get();
}

}  // namespace platform
