// The collector of the analytics stand-ins: POST /analytics/events {"stream", "device", "events"}
// appends each event, with the device, as one line to <folder>/<stream>.jsonl and answers
// {"accepted": n}. A body that is not JSON, of the wrong shape, of an unknown stream, with over 500
// events or over 1 MB answers 400 with one line naming the fault. It logs one line per batch (stream
// and count); no property value is ever logged.
#pragma once

#include "services/src/ServiceModule.h"

#include <cstddef>
#include <filesystem>
#include <mutex>
#include <string>

namespace services {

class AnalyticsCollector : public ServiceModule {
  public:
    static constexpr std::size_t kMaxEvents = 500;
    static constexpr std::size_t kMaxBodyBytes = 1024 * 1024;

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
    std::mutex mutex_;  // one batch at a time per file, so lines never interleave
};

}  // namespace services
