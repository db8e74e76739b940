// Notes whether a log line holding a text was written since the watch was armed (the moment of the game
// a scripted tap or the end of a run waits for). Lines may come from any thread.
#pragma once

#include "engine/log/Debug.h"

#include <chrono>
#include <mutex>
#include <string>

namespace engine {

class LogWatch : public LogSink {
  public:
    // Watches for `text` from now on, forgetting what was seen before.
    void Arm(std::string text);
    void Disarm();
    [[nodiscard]] bool Seen() const;
    // When the line was written (the steady clock); meaningful once seen.
    [[nodiscard]] std::chrono::steady_clock::time_point SeenAt() const;
    void Write(const LogRecord& record) override;

  private:
    mutable std::mutex mutex_;
    std::string text_;
    bool armed_ = false;
    bool seen_ = false;
    std::chrono::steady_clock::time_point seenAt_;
};

}  // namespace engine
