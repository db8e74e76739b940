// The collector of the analytics stand-ins: POST /analytics/events {"stream", "device", "events"}
// appends each event, with the device, as one line to <folder>/<stream>.jsonl and answers
// {"accepted": n}. An event with an "id" is kept once: a batch sent again after its answer was lost
// is taken without writing its events twice (the ids of each stream's file are read back at its first
// batch, the newest kRememberedIds kept). Events without an id, from older clients, are each kept. A
// body that is not JSON, of the wrong shape, of an unknown stream, with over 500 events or over 1 MB
// answers 400 with one line naming the fault. It logs one line per batch (stream and count); no
// property value is ever logged.
#pragma once

#include "services/src/ServiceModule.h"

#include <cstddef>
#include <deque>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <unordered_set>

namespace services {

class AnalyticsCollector : public ServiceModule {
  public:
    static constexpr std::size_t kMaxEvents = 500;
    static constexpr std::size_t kMaxBodyBytes = 1024 * 1024;
    // A client holds at most 10,000 unsent events and sends the oldest first, so a repeat is always
    // among the newest ids of its stream.
    static constexpr std::size_t kRememberedIds = 100000;

    struct Answer {
        int status = 200;
        std::string body;  // {"accepted": n}, or the line naming the fault
    };

    const char* Name() const override { return "analytics"; }
    void Register(httplib::Server& server, const ServicesServer& host) override;

    // Checks one request body and, when it is sound, appends its events to the folder's stream file.
    // An empty folder answers 503: the server was started without one.
    Answer Accept(const std::string& body, const std::filesystem::path& folder);

    // $XDG_DATA_HOME (or ~/.local/share) /zephrin-services/analytics.
    static std::filesystem::path DefaultFolder();

  private:
    // The ids of one stream's file, oldest first, for keeping each event once.
    struct KnownIds {
        std::filesystem::path file;
        std::deque<std::string> order;
        std::unordered_set<std::string> ids;
        bool Has(const std::string& id) const { return ids.count(id) > 0; }
        void Add(std::string id);
    };
    KnownIds& IdsOf(const std::filesystem::path& file);

    std::mutex mutex_;  // one batch at a time per file, so lines never interleave
    std::map<std::string, KnownIds> known_;
};

}  // namespace services
