// The engine's HTTP client: requests run on a worker thread (libcurl), results come back on the
// main thread, as a Task or through callbacks. Only http and https, TLS always verified, a cap on
// the response body. Failures are values (HttpResponse::error), never exceptions.
#pragma once

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace engine {

class CurlWorker;

struct HttpClientSettings {
    // A response body over this many bytes fails with HttpError::TooLarge.
    std::size_t maxBodyBytes = 64u * 1024u * 1024u;
    // Used when a request's own time-out is 0 or less.
    double defaultTimeoutSeconds = 30.0;
    std::string userAgent = "Zephrin";
    // Where completions and progress reports run. Empty means the main thread (MainThread::Post);
    // a tool without a runtime may pass its own queue.
    std::function<void(std::function<void()>)> dispatcher;
};

class HttpClient {
  public:
    using CompletionCallback = std::function<void(HttpResponse)>;
    using ProgressCallback = std::function<void(const HttpProgress&)>;

    explicit HttpClient(HttpClientSettings settings = {});
    // Requests still running complete as Cancelled (their callbacks still run, on the dispatcher).
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // The process-wide client with the default settings, created on first use.
    static HttpClient& Shared();

    // The response, also for failures; a fired token ends the request with HttpError::Cancelled.
    [[nodiscard]] Task<HttpResponse> Send(HttpRequest request, CancellationToken token = {});
    // Like Send, with progress reports on the main thread (at most one pending report at a time,
    // never after the completion).
    [[nodiscard]] Task<HttpResponse> Download(HttpRequest request, ProgressCallback onProgress,
                                              CancellationToken token = {});

    // Callback form of the above; returns an id for Cancel (0 for a token already cancelled: the
    // request is not sent and completes as cancelled).
    std::uint64_t Start(HttpRequest request, CompletionCallback onComplete, ProgressCallback onProgress = {},
                        CancellationToken token = {});
    void Cancel(std::uint64_t id);

    // Requests started and not yet completed on the worker.
    std::size_t InFlight() const;
    const HttpClientSettings& settings() const { return settings_; }

  private:
    struct Pending;

    HttpClientSettings settings_;
    std::shared_ptr<CurlWorker> worker_;
};

}  // namespace engine
