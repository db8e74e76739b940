/*
 * Decides frame by frame which scripted tap is due, comparing either real time or accumulated game
 * time with the seconds of the tap at next_. The constructor registers the log watches that Next
 * polls, and each tap handed out re-arms the tap watch for its successor. A call gives out at most
 * one tap, so taps that fall due together are spread over successive frames.
 */
#include "engine/app/TapScript.h"

namespace engine {

TapScript::TapScript(const RunOptions& options, std::chrono::steady_clock::time_point start)
    : taps_(options.taps), inTurn_(options.tapsInTurn), start_(start) {
    if (!options.tapsAfterLog.empty()) {
        startWatch_ = std::make_shared<LogWatch>();
        startWatch_->Arm(options.tapsAfterLog);
        Debug::AddSink(startWatch_);
    }
    tapWatch_ = std::make_shared<LogWatch>();
    Debug::AddSink(tapWatch_);
    started_ = !startWatch_;
    if (started_) WaitForTap();
}

TapScript::~TapScript() {
    if (startWatch_) Debug::RemoveSink(startWatch_);
    Debug::RemoveSink(tapWatch_);
}

void TapScript::WaitForTap() {
    anchor_ = clock_;
    lineSeen_ = false;
    if (!Done() && !taps_[next_].afterLog.empty())
        tapWatch_->Arm(taps_[next_].afterLog);
    else
        tapWatch_->Disarm();
}

std::optional<ScriptedTap> TapScript::Next() {
    if (Done()) return std::nullopt;
    if (!started_) {
        if (!startWatch_->Seen()) return std::nullopt;
        started_ = true;
        WaitForTap();
    }
    const ScriptedTap& tap = taps_[next_];
    bool due = false;
    if (!inTurn_) {
        const auto from = startWatch_ ? startWatch_->SeenAt() : start_;
        due = std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count() >= tap.seconds;
    } else {
        if (!tap.afterLog.empty() && !lineSeen_) {
            if (!tapWatch_->Seen()) return std::nullopt;
            lineSeen_ = true;
            // If clock_ is 12.0 when the line is first noticed and the tap has 1.5 seconds, it
            // falls due at 13.5.
            anchor_ = clock_;
        }
        due = clock_ - anchor_ >= tap.seconds;
    }
    if (!due) return std::nullopt;
    ScriptedTap made = tap;
    ++next_;
    WaitForTap();
    return made;
}

}  // namespace engine
