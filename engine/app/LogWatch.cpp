/*
 * Checks log lines against one armed text under a mutex, latching the first match until Arm or
 * Disarm clears it.
 */
#include "engine/app/LogWatch.h"

namespace engine {

void LogWatch::Arm(std::string text) {
    std::lock_guard lock(mutex_);
    text_ = std::move(text);
    armed_ = true;
    seen_ = false;
}

void LogWatch::Disarm() {
    std::lock_guard lock(mutex_);
    armed_ = false;
    seen_ = false;
}

bool LogWatch::Seen() const {
    std::lock_guard lock(mutex_);
    return seen_;
}

std::chrono::steady_clock::time_point LogWatch::SeenAt() const {
    std::lock_guard lock(mutex_);
    return seenAt_;
}

void LogWatch::Write(const LogRecord& record) {
    std::lock_guard lock(mutex_);
    // Once seen, later matches are ignored, so seenAt_ stays the time of the first.
    if (armed_ && !seen_ && record.message.find(text_) != std::string::npos) {
        seen_ = true;
        seenAt_ = std::chrono::steady_clock::now();
    }
}

}  // namespace engine
