// Plays a skeleton's animations on one track: a play runs once or loops, a new play replaces the
// current one at once (no mixing; the replaced play reports nothing more), and time scales multiply
// (the state's and the play's). Update advances time and reports the timed events and completions it
// passed, in time order; Apply poses the skeleton. A step that jumps past an event reports it once per
// pass; a looping play completes at the end of every loop, a single play once.
#pragma once

#include "engine/anim2d/SkeletonData.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class Skeleton;

// A list of callbacks that can be removed by the id Add answers.
template <class... Args>
class AnimListeners {
  public:
    using Fn = std::function<void(Args...)>;
    int Add(Fn fn) {
        entries_.emplace_back(++lastId_, std::move(fn));
        return lastId_;
    }
    void Remove(int id) {
        for (auto it = entries_.begin(); it != entries_.end(); ++it)
            if (it->first == id) {
                entries_.erase(it);
                return;
            }
    }
    int Count() const { return static_cast<int>(entries_.size()); }
    void Clear() { entries_.clear(); }
    // Calls a snapshot: callbacks added or removed meanwhile apply from the next raise.
    void Raise(Args... args) const {
        auto copy = entries_;
        for (auto& [id, fn] : copy)
            if (fn) fn(args...);
    }

  private:
    std::vector<std::pair<int, Fn>> entries_;
    int lastId_ = 0;
};

class TrackEntry {
  public:
    TrackEntry(const Animation& animation, bool loop, int trackIndex)
        : animation_(&animation), loop_(loop), trackIndex_(trackIndex) {}

    const Animation& animation() const { return *animation_; }
    bool loop() const { return loop_; }
    int trackIndex() const { return trackIndex_; }
    // Seconds played (every loop); the pose is taken at AnimationTime.
    float trackTime() const { return trackTime_; }
    float AnimationTime() const;
    // Completed loops (a single play: 1 once it reached its end).
    int completedCount() const { return completed_; }
    bool IsComplete() const { return completed_ > 0; }

    float timeScale = 1;
    AnimListeners<TrackEntry&> Complete;
    AnimListeners<TrackEntry&, const AnimationEvent&> Event;

  private:
    friend class AnimationState;
    const Animation* animation_;
    bool loop_;
    int trackIndex_;
    float trackTime_ = 0;
    bool started_ = false;  // events at time 0 are reported by the first update
    int completed_ = 0;
};

class AnimationState {
  public:
    explicit AnimationState(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {}

    // Replaces the track's play; null (with a warning) for an unknown animation or a track other
    // than 0 (one track is played).
    std::shared_ptr<TrackEntry> SetAnimation(int trackIndex, const std::string& animationName, bool loop);
    std::shared_ptr<TrackEntry> SetAnimation(int trackIndex, const Animation* animation, bool loop);
    [[nodiscard]] std::shared_ptr<TrackEntry> GetCurrent(int trackIndex) const;
    void ClearTrack(int trackIndex);
    void ClearTracks() { ClearTrack(0); }

    // Advances the current play by delta × timeScale × its own scale (a negative step counts as 0)
    // and reports what it passed. An update by 0 reports the events at time 0 of a new play.
    void Update(float delta);
    // Poses the skeleton for the current play; false when nothing plays.
    bool Apply(Skeleton& skeleton);

    const std::shared_ptr<const SkeletonData>& data() const { return data_; }
    float timeScale = 1;
    // State-wide: raised for every play (before the play's own listeners).
    AnimListeners<TrackEntry&> Complete;
    AnimListeners<TrackEntry&, const AnimationEvent&> Event;

  private:
    bool StillCurrent(const std::shared_ptr<TrackEntry>& entry) const { return current_ == entry; }
    void ReportEvents(const std::shared_ptr<TrackEntry>& entry, float from, float to, bool includeFrom);

    std::shared_ptr<const SkeletonData> data_;
    std::shared_ptr<TrackEntry> current_;
    // The slots the replaced play keyed go back to their setup look when the next play is applied.
    const Animation* replaced_ = nullptr;
};

}  // namespace engine
