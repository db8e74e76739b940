#include "engine/net/HttpClient.h"

#include "engine/async/Scheduler.h"
#include "engine/log/Debug.h"
#include "engine/net/CurlWorker.h"

#include <atomic>
#include <mutex>

namespace engine {

// Main-thread side of one request. The worker only touches the atomics.
struct HttpClient::Pending {
    CompletionCallback onComplete;
    ProgressCallback onProgress;
    CancellationRegistration cancelRegistration;
    bool completed = false;
    std::atomic<bool> progressQueued{false};
    std::mutex progressMutex;
    HttpProgress latest;
};

namespace {

template <class Fn>
void Guarded(const char* what, Fn&& fn) {
    try {
        fn();
    } catch (...) {
        Debug::LogError(std::string("[HttpClient] ") + what +
                        " failed: " + DescribeException(std::current_exception()));
    }
}

}  // namespace

HttpClient::HttpClient(HttpClientSettings settings)
    : settings_(std::move(settings)), worker_(std::make_shared<CurlWorker>()) {
    if (!settings_.dispatcher)
        settings_.dispatcher = [](std::function<void()> fn) { MainThread::Post(std::move(fn)); };
    if (settings_.defaultTimeoutSeconds <= 0.0) settings_.defaultTimeoutSeconds = 30.0;
}

HttpClient::~HttpClient() = default;

HttpClient& HttpClient::Shared() {
    // Never destroyed: requests may still complete while the process exits.
    static HttpClient* shared = new HttpClient();
    return *shared;
}

std::uint64_t HttpClient::Start(HttpRequest request, CompletionCallback onComplete,
                                ProgressCallback onProgress, CancellationToken token) {
    auto pending = std::make_shared<Pending>();
    pending->onComplete = std::move(onComplete);
    pending->onProgress = std::move(onProgress);
    auto dispatch = settings_.dispatcher;

    CurlWorker::Job job;
    job.maxBodyBytes = request.maxBodyBytes.value_or(settings_.maxBodyBytes);
    job.timeoutSeconds =
        request.timeoutSeconds > 0.0 ? request.timeoutSeconds : settings_.defaultTimeoutSeconds;
    job.userAgent = settings_.userAgent;
    job.request = std::move(request);
    if (pending->onProgress) {
        job.onProgress = [pending, dispatch](const HttpProgress& progress) {
            {
                std::lock_guard lock(pending->progressMutex);
                pending->latest = progress;
            }
            // One queued report at a time; it reads the newest figures when it runs.
            if (pending->progressQueued.exchange(true)) return;
            dispatch([pending] {
                pending->progressQueued = false;
                if (pending->completed) return;
                HttpProgress now;
                {
                    std::lock_guard lock(pending->progressMutex);
                    now = pending->latest;
                }
                Guarded("progress handler", [&] { pending->onProgress(now); });
            });
        };
    }
    job.onComplete = [pending, dispatch](HttpResponse response) {
        dispatch([pending, response = std::move(response)]() mutable {
            pending->completed = true;
            pending->cancelRegistration.Dispose();
            if (pending->onComplete)
                Guarded("completion handler", [&] { pending->onComplete(std::move(response)); });
        });
    };

    // A token cancelled before the send ends the request here: handed to the worker, a quick answer could
    // come back before the cancellation reaches it and the request would succeed.
    if (token.IsCancellationRequested()) {
        HttpResponse response;
        response.error = HttpError::Cancelled;
        response.errorMessage = "Cancelled before it was sent";
        job.onComplete(std::move(response));
        return 0;
    }
    std::uint64_t id = worker_->Submit(std::move(job));
    if (token.CanBeCanceled()) {
        std::weak_ptr<CurlWorker> worker = worker_;
        pending->cancelRegistration = token.Register([worker, id] {
            if (auto w = worker.lock()) w->Cancel(id);
        });
    }
    return id;
}

void HttpClient::Cancel(std::uint64_t id) {
    worker_->Cancel(id);
}

Task<HttpResponse> HttpClient::Send(HttpRequest request, CancellationToken token) {
    return Download(std::move(request), nullptr, std::move(token));
}

Task<HttpResponse> HttpClient::Download(HttpRequest request, ProgressCallback onProgress,
                                        CancellationToken token) {
    CompletionSource<HttpResponse> source;
    Start(
        std::move(request),
        [source](HttpResponse response) mutable { source.TrySetResult(std::move(response)); },
        std::move(onProgress), std::move(token));
    return source.Task();
}

std::size_t HttpClient::InFlight() const {
    return worker_->ActiveCount();
}

}  // namespace engine
