/*
 * Settles a content operation once, with the first Succeed or Fail winning, and gives its assets
 * back whether Release comes before or after the end.
 */
#include "engine/content/AsyncOperationHandle.h"

namespace engine::detail {

void ContentOperation::Succeed(std::shared_ptr<void> value, std::function<void()> release) {
    if (done) return;
    result = std::move(value);
    status = AsyncOperationStatus::Succeeded;
    done = true;
    releaseHeld = std::move(release);
    // Released while it ran: nobody will take what it loaded.
    if (released) {
        auto give = std::move(releaseHeld);
        releaseHeld = nullptr;
        result.reset();
        if (give) give();
    }
    // Reached after an early release too, so those awaiting the operation are not left hanging.
    completion.TrySetResult();
}

void ContentOperation::Fail(std::exception_ptr failure) {
    if (done) return;
    error = std::move(failure);
    status = AsyncOperationStatus::Failed;
    done = true;
    completion.TrySetResult();
}

void ContentOperation::Release() {
    if (released) return;
    released = true;
    // While the operation still runs, the flag alone is set and Succeed gives the assets back.
    if (!done) return;
    auto give = std::move(releaseHeld);
    releaseHeld = nullptr;
    result.reset();
    if (give) give();
}

}  // namespace engine::detail
