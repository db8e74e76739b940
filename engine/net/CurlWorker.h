// The thread that runs every transfer of an HttpClient on one curl multi handle. Its callbacks run
// on that worker thread; HttpClient hands them to the main thread.
#pragma once

#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_set>
#include <vector>

namespace engine {

class CurlWorker {
  public:
    using ProgressFn = std::function<void(const HttpProgress&)>;
    using CompleteFn = std::function<void(HttpResponse)>;

    struct Job {
        HttpRequest request;
        std::size_t maxBodyBytes = 0;
        double timeoutSeconds = 30.0;
        std::string userAgent;
        ProgressFn onProgress;  // optional; called when more bytes arrived
        CompleteFn onComplete;  // exactly once per job, also on cancel and shutdown
    };

    CurlWorker();
    // Stops the thread; unfinished jobs complete as Cancelled.
    ~CurlWorker();
    CurlWorker(const CurlWorker&) = delete;
    CurlWorker& operator=(const CurlWorker&) = delete;

    // Thread-safe. Returns the job's id for Cancel.
    std::uint64_t Submit(Job job);
    // Thread-safe; a job that already finished is left alone.
    void Cancel(std::uint64_t id);
    // Jobs submitted and not yet completed.
    std::size_t ActiveCount() const;

  private:
    struct Transfer;

    void Run();
    void Start(std::unique_ptr<Transfer> transfer);
    void Finish(Transfer* transfer, HttpResponse response);
    HttpResponse ResultOf(Transfer& transfer, int curlCode);

    void* multi_ = nullptr;  // CURLM*
    std::thread thread_;
    mutable std::mutex mutex_;
    std::vector<std::unique_ptr<Transfer>> incoming_;
    std::unordered_set<std::uint64_t> cancelRequests_;
    bool stopping_ = false;
    std::uint64_t nextId_ = 1;
    std::size_t active_ = 0;
    // Worker thread only.
    std::vector<std::unique_ptr<Transfer>> running_;
};

}  // namespace engine
