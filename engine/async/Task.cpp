/*
 * Keeps a set of live coroutine frames, destroys them singly or all together, and sends exceptions
 * that nobody observed to the log and an optional reporter. The set has no lock, while the
 * reporter has one because worker threads report failures too.
 */
#include "engine/async/Task.h"

#include "engine/async/UnhandledException.h"

#include "engine/log/Debug.h"

#include <mutex>
#include <unordered_set>
#include <vector>

namespace engine::detail {
namespace {
// Frames are made and resumed on the main thread only.
std::unordered_set<PromiseBase*>& LiveFrames() {
    static std::unordered_set<PromiseBase*> frames;
    return frames;
}
bool g_suspendResumption = false;
}  // namespace

void RegisterFrame(PromiseBase* promise) {
    LiveFrames().insert(promise);
}
void UnregisterFrame(PromiseBase* promise) {
    LiveFrames().erase(promise);
}
bool ResumptionSuspended() {
    return g_suspendResumption;
}

void DestroyAllSuspendedFrames() {
    g_suspendResumption = true;
    // A frame's destructors can end other frames; destroy only what is still live.
    for (;;) {
        auto& live = LiveFrames();
        if (live.empty()) break;
        // Fetched anew each round, since destroying one frame can erase others and would
        // invalidate a saved iterator.
        PromiseBase* promise = *live.begin();
        if (promise->baseState) {
            // Dropped so that ending this frame wakes no awaiting coroutine, which may be due for
            // destruction itself.
            promise->baseState->continuations.clear();
            promise->baseState->running = nullptr;
        }
        std::coroutine_handle<> handle = promise->handle;
        if (handle) {
            handle.destroy();
        } else {
            // With no frame to destroy, the entry is erased by hand; otherwise the loop would keep
            // finding it.
            live.erase(promise);
        }
    }
    g_suspendResumption = false;
}

void LogUnobservedTaskException(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const OperationCanceledException&) {
        return;  // a cancelled task that nobody awaits is normal, not a fault
    } catch (...) {
    }
    Debug::LogError("[Task] Unobserved task exception: " + DescribeException(error));
    ReportUnhandledException(error);
}

void AbortSuspended(PromiseBase* promise) {
    // Moved out first because the promise dies with the frame, while the state is still needed to
    // complete the task.
    std::shared_ptr<TaskStateBase> state = std::move(promise->baseState);
    std::coroutine_handle<> handle = promise->handle;
    if (state) {
        state->running = nullptr;
        if (!state->error) {
            state->error = std::make_exception_ptr(OperationCanceledException("The owner was destroyed."));
        }
    }
    handle.destroy();  // runs the frame's destructors; the promise is gone after this
    // Completed last, so continuations find the frame already gone and the error set.
    if (state) state->Complete();
}

}  // namespace engine::detail

namespace engine {

namespace {
std::mutex g_reporterLock;
std::function<void(std::exception_ptr)> g_reporter;
}  // namespace

void SetUnhandledExceptionReporter(std::function<void(std::exception_ptr)> reporter) {
    std::lock_guard lock(g_reporterLock);
    g_reporter = std::move(reporter);
}

void ReportUnhandledException(std::exception_ptr error) noexcept {
    std::function<void(std::exception_ptr)> reporter;
    {
        std::lock_guard lock(g_reporterLock);
        // Copied so the reporter runs unlocked and may itself install another one without
        // deadlocking.
        reporter = g_reporter;
    }
    if (!reporter) return;
    // An exception leaving this noexcept function would end the process, so a failing reporter is
    // only logged.
    try {
        reporter(std::move(error));
    } catch (...) {
        Debug::LogError("[Task] The unhandled-exception reporter failed: " +
                        DescribeException(std::current_exception()));
    }
}

}  // namespace engine
