#include "engine/async/Task.h"

#include "engine/log/Debug.h"

namespace engine::detail {

void LogUnobservedTaskException(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const OperationCanceledException&) {
        return;  // a cancelled task that nobody awaits is normal, not a fault
    } catch (...) {
    }
    Debug::LogError("[Task] Unobserved task exception: " + DescribeException(error));
}

void AbortSuspended(PromiseBase* promise) {
    std::shared_ptr<TaskStateBase> state = std::move(promise->baseState);
    std::coroutine_handle<> handle = promise->handle;
    if (state) {
        state->running = nullptr;
        if (!state->error) {
            state->error = std::make_exception_ptr(OperationCanceledException("The owner was destroyed."));
        }
    }
    handle.destroy();  // runs the frame's destructors; the promise is gone after this
    if (state) state->Complete();
}

}  // namespace engine::detail
