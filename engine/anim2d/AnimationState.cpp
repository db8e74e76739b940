/*
 * Plays one animation at a time and tells listeners what the playback passes. SetAnimation puts a
 * fresh entry in current_, Update moves that entry's time and raises its events and completions,
 * and Apply writes the pose for that time to a skeleton. A listener may replace or clear the play
 * from inside a callback, so after each raise the code compares current_ with the entry it started
 * with and stops if they differ.
 */
#include "engine/anim2d/AnimationState.h"

#include "engine/anim2d/Skeleton.h"
#include "engine/log/Debug.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// A step that crosses more loops than this reports only the first ones (a stalled frame of a very
// short loop must not stall the game further).
constexpr long kMaxLoopsPerUpdate = 1000;
}  // namespace

// With a duration of 2 and a track time of 5, a looping play gives 1 and a single play holds at 2.
// A looping play at exactly 4 gives 0, the start of the next pass.
float TrackEntry::AnimationTime() const {
    const float duration = animation_->duration;
    if (duration <= 0) return 0;
    if (!loop_) return std::min(trackTime_, duration);
    return std::fmod(trackTime_, duration);
}

std::shared_ptr<TrackEntry> AnimationState::SetAnimation(int trackIndex, const std::string& animationName,
                                                         bool loop) {
    const Animation* animation = data_ ? data_->FindAnimation(animationName) : nullptr;
    if (!animation) {
        Debug::LogWarning("[AnimationState] No animation named " + animationName);
        return nullptr;
    }
    return SetAnimation(trackIndex, animation, loop);
}

std::shared_ptr<TrackEntry> AnimationState::SetAnimation(int trackIndex, const Animation* animation,
                                                         bool loop) {
    if (!animation) return nullptr;
    if (trackIndex != 0) {
        Debug::LogWarning("[AnimationState] Only track 0 plays; track " + std::to_string(trackIndex) +
                          " ignored");
        return nullptr;
    }
    // Only a pointer is kept, so an animation passed in directly must outlive its play and the
    // next Apply.
    if (current_) replaced_ = &current_->animation();
    current_ = std::make_shared<TrackEntry>(*animation, loop, trackIndex);
    return current_;
}

std::shared_ptr<TrackEntry> AnimationState::GetCurrent(int trackIndex) const {
    return trackIndex == 0 ? current_ : nullptr;
}

void AnimationState::ClearTrack(int trackIndex) {
    if (trackIndex != 0 || !current_) return;
    // The next Apply resets the slots this animation keyed, then returns false and leaves the
    // bones as they are.
    replaced_ = &current_->animation();
    current_.reset();
}

// Reports events in (from, to], or [from, to] with includeFrom. The break relies on events being
// sorted by time. An event at 0.5 that ended the last step isn't repeated when the next one starts
// from 0.5.
void AnimationState::ReportEvents(const std::shared_ptr<TrackEntry>& entry, float from, float to,
                                  bool includeFrom) {
    for (const AnimationEvent& event : entry->animation().events) {
        const bool after = includeFrom ? event.time >= from : event.time > from;
        if (!after) continue;
        if (event.time > to) break;
        Event.Raise(*entry, event);
        if (!StillCurrent(entry)) return;
        entry->Event.Raise(*entry, event);
        if (!StillCurrent(entry)) return;
    }
}

void AnimationState::Update(float delta) {
    // This copy keeps the entry alive if a listener replaces the play during the update.
    std::shared_ptr<TrackEntry> entry = current_;
    if (!entry) return;
    const float step = std::max(0.0f, delta * timeScale * entry->timeScale);
    const float duration = entry->animation().duration;
    const float from = entry->trackTime_;
    const float to = from + step;
    // Stored before any callback, so listeners read the time at the end of the step, not the time
    // of the event.
    entry->trackTime_ = to;
    const bool first = !entry->started_;
    entry->started_ = true;

    auto complete = [&] {
        ++entry->completed_;
        Complete.Raise(*entry);
        if (!StillCurrent(entry)) return false;
        entry->Complete.Raise(*entry);
        return StillCurrent(entry);
    };

    // A looping play without length is handled here too, which keeps the divisions below from
    // dividing by zero. Once complete, further updates only advance the track time.
    if (!entry->loop() || duration <= 0) {
        if (entry->completed_ > 0) return;
        ReportEvents(entry, from, std::min(to, duration), first);
        if (!StillCurrent(entry)) return;
        if (to >= duration) complete();
        return;
    }

    // With duration 2, a step from 1.5 to 4.5 covers passes 0 to 2: it reports (1.5, 2],
    // completes, reports [0, 2], completes, then reports [0, 0.5].
    const long loopFrom = static_cast<long>(std::floor(from / duration));
    const long loopTo = std::min(static_cast<long>(std::floor(to / duration)), loopFrom + kMaxLoopsPerUpdate);
    float local = from - static_cast<float>(loopFrom) * duration;
    bool include = first;
    for (long k = loopFrom; k <= loopTo; ++k) {
        // If the loop cap cut loopTo short, the remainder exceeds one duration and is clamped to a
        // full pass.
        const float end =
            k == loopTo ? std::min(duration, to - static_cast<float>(loopTo) * duration) : duration;
        ReportEvents(entry, local, end, include);
        if (!StillCurrent(entry)) return;
        if (k == loopTo) break;
        if (!complete()) return;
        local = 0;
        include = true;
    }
}

bool AnimationState::Apply(Skeleton& skeleton) {
    // Done before the new pose is applied, so that the reset can't overwrite what the new play
    // sets.
    if (replaced_) {
        for (const SlotTimeline& timeline : replaced_->slots) {
            if (timeline.slot < 0 || timeline.slot >= static_cast<int>(skeleton.slots().size())) continue;
            skeleton.SetSlotToSetupPose(*skeleton.slots()[timeline.slot]);
        }
        replaced_ = nullptr;
    }
    if (!current_) return false;
    skeleton.SetBonesToSetupPose();
    current_->animation().Apply(skeleton, current_->AnimationTime());
    return true;
}

}  // namespace engine
