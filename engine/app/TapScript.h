// When the scripted taps of a windowed run are due. By default each tap's seconds are real time from the
// run's start (or from the first log line holding `tapsAfterLog`). Taken in turn (`tapsInTurn`), each
// tap's seconds count from the tap before it in the game's own time (the frames' steps, which a loaded
// machine slows down together with the game's animations), and a tap with `afterLog` first waits for a
// line holding that text written after the tap before it, its seconds then counting from that line.
#pragma once

#include "engine/app/LogWatch.h"
#include "engine/app/Runner.h"

#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class TapScript {
  public:
    // Watches the log from now on (its sinks are added here and removed with the object).
    TapScript(const RunOptions& options, std::chrono::steady_clock::time_point start);
    ~TapScript();
    TapScript(const TapScript&) = delete;
    TapScript& operator=(const TapScript&) = delete;

    // Once a frame, before its events: the tap to make now, if any.
    std::optional<ScriptedTap> Next();
    // Once a frame, after its step of `dt` game seconds.
    void Advance(double dt) { clock_ += dt; }
    [[nodiscard]] bool Done() const { return next_ >= taps_.size(); }

  private:
    void WaitForTap();

    std::vector<ScriptedTap> taps_;
    std::size_t next_ = 0;
    bool inTurn_ = false;
    std::chrono::steady_clock::time_point start_;
    std::shared_ptr<LogWatch> startWatch_;  // the line the taps count from, when there is one
    std::shared_ptr<LogWatch> tapWatch_;    // the next tap's own line
    bool started_ = false;
    bool lineSeen_ = false;
    double clock_ = 0;   // game time of the run
    double anchor_ = 0;  // game time the next tap's seconds count from
};

}  // namespace engine
