// The handle of one operation of the content system (a load, a catalogue check, a size query, a
// download): polled for being done, its status, failure, progress and bytes, awaited, and released.
// Copies share the operation; after Release every copy reads as invalid. A handle never throws for a
// failed operation: the failure is its status and exception.
#pragma once

#include "engine/async/Task.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>

namespace engine {

enum class AsyncOperationStatus { None, Succeeded, Failed };

struct DownloadStatus {
    std::int64_t TotalBytes = 0;
    std::int64_t DownloadedBytes = 0;
    bool IsDone = false;

    // Downloaded / total; 0 while the total is not known, 1 when there is nothing to download.
    float Percent() const {
        if (TotalBytes <= 0) return IsDone ? 1.0f : 0.0f;
        return static_cast<float>(static_cast<double>(DownloadedBytes) / static_cast<double>(TotalBytes));
    }
};

namespace detail {

struct ContentOperation {
    std::string name;
    AsyncOperationStatus status = AsyncOperationStatus::None;
    bool done = false;
    bool released = false;
    std::exception_ptr error;
    std::shared_ptr<void> result;
    std::function<DownloadStatus()> downloadStatus;
    // Gives back what a finished operation holds (the reference counts of its assets); runs once.
    std::function<void()> releaseHeld;
    CompletionSource<void> completion;

    void Succeed(std::shared_ptr<void> value, std::function<void()> release = {});
    void Fail(std::exception_ptr failure);
    void Release();
};

}  // namespace detail

template <class T>
class AsyncOperationHandle {
  public:
    AsyncOperationHandle() = default;
    explicit AsyncOperationHandle(std::shared_ptr<detail::ContentOperation> op) : op_(std::move(op)) {}

    // False for an empty handle and once the operation was released.
    bool IsValid() const { return op_ && !op_->released; }
    bool IsDone() const { return op_ && op_->done; }
    AsyncOperationStatus Status() const { return op_ ? op_->status : AsyncOperationStatus::None; }
    std::exception_ptr OperationException() const { return op_ ? op_->error : nullptr; }
    // The result of a succeeded operation; null otherwise and after Release.
    std::shared_ptr<T> Result() const {
        if (!IsValid() || op_->status != AsyncOperationStatus::Succeeded) return nullptr;
        return std::static_pointer_cast<T>(op_->result);
    }
    DownloadStatus GetDownloadStatus() const {
        if (!op_) return {};
        DownloadStatus s = op_->downloadStatus ? op_->downloadStatus() : DownloadStatus{};
        s.IsDone = op_->done;
        return s;
    }
    float PercentComplete() const { return op_ && op_->done ? 1.0f : GetDownloadStatus().Percent(); }
    const std::string& DebugName() const {
        static const std::string none;
        return op_ ? op_->name : none;
    }

    // Completes when the operation is done (also when it failed: read Status).
    engine::Task<void> Task() const {
        if (!op_) return CompletedTask();
        return op_->completion.Task();
    }

    // Gives the operation's assets back to the content system (a load still running gives them back
    // as soon as it finishes). Releasing twice, or an empty handle, does nothing.
    void Release() {
        if (op_) op_->Release();
    }

    const std::shared_ptr<detail::ContentOperation>& operation() const { return op_; }
    friend bool operator==(const AsyncOperationHandle& a, const AsyncOperationHandle& b) {
        return a.op_ == b.op_;
    }

  private:
    std::shared_ptr<detail::ContentOperation> op_;
};

}  // namespace engine
