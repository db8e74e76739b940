// Where the analytics stand-ins put what they are given: one JSON line per event in a file of the data
// root (analytics/<stream>.jsonl, readable by the owner only, rotated at 5 MB keeping one older file),
// and an outbox of the lines not yet delivered, kept on disk so that a restart loses nothing. The
// outbox file holds what the queue holds: a full queue drops its oldest lines a block at a time and
// the file is rewritten with it, and it is compacted after each delivered batch. A flush wakes the
// sender thread, which posts the outbox to the services' collector (POST /analytics/events) through
// engine/net, one request at a time; a failure keeps the lines for the next flush, a batch the
// collector refuses (400, 413) is dropped, and so is an event too large for any batch. Every event
// carries an id, so the collector keeps a batch sent again after a lost answer once.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace engine {
class HttpClient;
}

namespace platform {

struct AnalyticsSinkOptions {
    // The folder of the files (the data root's "analytics").
    std::filesystem::path folder;
    // The services' base address; empty keeps everything in the outbox.
    std::string servicesUrl;
    // Sent as "device" with every batch.
    std::string device;
    std::size_t maxOutbox = 10000;
    // A full outbox drops this share of its oldest lines at once (at least one), so that the file is
    // rewritten once per block rather than once per event.
    std::size_t dropBlock = 500;
    std::uintmax_t rotateBytes = 5u * 1024u * 1024u;
    // The collector takes at most 500 events and 1 MB in one request.
    std::size_t maxBatchEvents = 500;
    std::size_t maxBatchBytes = 900u * 1024u;
    double requestTimeoutSeconds = 10.0;
    // After a failed send, flushes within this many seconds do not try again (a down service is not
    // hammered once per event).
    double retryDelaySeconds = 5.0;
};

class AnalyticsSink {
  public:
    // The streams and their files: "events" (the analytics service), "attribution" (the attribution
    // service), "impressions" (the second analytics service).
    static constexpr std::string_view kStreams[] = {"events", "attribution", "impressions"};
    [[nodiscard]] static bool IsStream(std::string_view stream);

    explicit AnalyticsSink(AnalyticsSinkOptions options);
    // Stops the sender at once; undelivered lines stay in the outbox file.
    ~AnalyticsSink();
    AnalyticsSink(const AnalyticsSink&) = delete;
    AnalyticsSink& operator=(const AnalyticsSink&) = delete;

    // One event: {"name", "properties", "super_properties", "time" (UTC, milliseconds), "id" (32
    // hexadecimal digits, the collector's key for keeping it once)}.
    void Append(std::string_view stream, std::string_view name, const nlohmann::ordered_json& properties,
                const nlohmann::ordered_json& superProperties);
    // Wakes the sender; returns at once.
    void Flush();
    // Flushes and waits up to `seconds` of real time until the outbox is empty or a send failed;
    // answers whether the outbox is empty. The quit's last send.
    bool Drain(double seconds);
    void SetServicesUrl(std::string url);

    [[nodiscard]] std::size_t Pending() const;
    [[nodiscard]] std::filesystem::path StreamFile(std::string_view stream) const;
    [[nodiscard]] std::filesystem::path OutboxFile() const;
    // Completed sends, failed ones and batches the collector refused since this sink was made; events
    // dropped unsent (refused, too large or pushed out of a full outbox).
    [[nodiscard]] int Deliveries() const;
    [[nodiscard]] int Failures() const;
    [[nodiscard]] int Refusals() const;
    [[nodiscard]] std::size_t Dropped() const;

    // The process-wide sink the stand-ins write to; none until OpenShared (tests keep to memory).
    static void OpenShared(const std::filesystem::path& dataRoot);
    // The address of the shared sink, also when it is opened later.
    static void SetSharedServicesUrl(const std::string& url);
    // A last send of at most `seconds`, then the shared sink is closed.
    static void CloseShared(double seconds = 2.0);
    static void AppendShared(std::string_view stream, std::string_view name,
                             const nlohmann::ordered_json& properties,
                             const nlohmann::ordered_json& superProperties);
    static void FlushShared();
    [[nodiscard]] static AnalyticsSink* Shared();

  private:
    struct Entry {
        std::uint64_t seq;
        std::string stream;
        std::string line;
    };

    void LoadOutbox();
    int FileFor(const std::filesystem::path& file);
    void CloseFile(const std::filesystem::path& file);
    void CloseFiles();
    void WriteLine(std::string_view stream, const std::string& line);
    void AppendOutboxLine(const Entry& entry);
    void RewriteOutbox();
    void DropOversizedFront();
    void Run();
    bool SendOnce(std::unique_lock<std::mutex>& lock);

    AnalyticsSinkOptions options_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Entry> outbox_;
    std::map<std::string, int> open_;  // kept descriptors of the stream files and the outbox
    std::uint64_t nextSeq_ = 1;
    bool dropWarned_ = false;
    bool writeWarned_ = false;
    bool outboxDirty_ = false;
    bool flushRequested_ = false;
    bool sending_ = false;
    bool stopping_ = false;
    bool lastFailed_ = false;
    double lastFailureAt_ = -1e9;
    int deliveries_ = 0;
    int failures_ = 0;
    int refusals_ = 0;
    std::size_t dropped_ = 0;
    std::uint64_t requestId_ = 0;
    std::unique_ptr<engine::HttpClient> client_;
    std::thread sender_;
};

}  // namespace platform
