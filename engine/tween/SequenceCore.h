// The timeline of a sequence: tweens and callbacks placed at times, moved together. Going forward it
// moves its tweens in time order; going back (yoyo, restart, rewind) in reverse order, so that the
// earliest tween of a shared property leaves its start value last.
#pragma once

#include "engine/tween/TweenCore.h"

#include <functional>
#include <memory>
#include <vector>

namespace engine::detail {

class SequenceCore : public TweenCore {
  public:
    SequenceCore() { ease = Ease::Linear; }

    // Places a tween at `time`; answers false (with a warning) for a tween that cannot join.
    bool Insert(double time, const std::shared_ptr<TweenCore>& tween);
    bool Append(const std::shared_ptr<TweenCore>& tween) { return Insert(duration, tween); }
    // At the start time of the last appended or inserted item.
    bool Join(const std::shared_ptr<TweenCore>& tween) { return Insert(lastStart_, tween); }
    bool Prepend(const std::shared_ptr<TweenCore>& tween);
    void AppendInterval(double seconds);
    void PrependInterval(double seconds);
    void InsertCallback(double time, std::function<void()> callback);
    void AppendCallback(std::function<void()> callback) { InsertCallback(duration, std::move(callback)); }
    void JoinCallback(std::function<void()> callback) { InsertCallback(lastStart_, std::move(callback)); }

  protected:
    void ApplyAt(double position, int loopIndex) override;
    void OnKilled() override;

  private:
    struct Entry {
        double start = 0;
        std::shared_ptr<TweenCore> tween;  // null for a callback
        std::function<void()> callback;
        double lastLocal = -1;  // the local time last applied; -1: not reached yet
        int order = 0;
    };
    bool CanAdd(const std::shared_ptr<TweenCore>& tween) const;
    void Shift(double seconds);
    void Sort();
    void Forward(double from, double to, bool fireCallbacks);
    void Backward(double from, double to, bool fireCallbacks);
    bool Reachable(Entry& e);

    std::vector<Entry> entries_;
    double lastStart_ = 0;
    double lastTime_ = -1;
    int lastLoop_ = 0;
    int nextOrder_ = 0;
};

}  // namespace engine::detail
