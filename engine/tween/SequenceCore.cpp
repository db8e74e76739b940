/*
 * Builds a timeline of tweens and callbacks and moves it as one tween. Adding an item sorts the
 * entries and stretches the duration, and is refused once the sequence has started. ApplyAt then
 * eases the position over the whole timeline, finishes the previous loop when the loop index
 * changes, and sends the step from lastTime_ to the new time through Forward or Backward. Each
 * entry remembers the local time last applied, so a tween that has not moved is skipped.
 */
#include "engine/tween/SequenceCore.h"

#include "engine/log/Debug.h"

#include <algorithm>

namespace engine::detail {

bool SequenceCore::CanAdd(const std::shared_ptr<TweenCore>& tween) const {
    // A null tween is refused without a warning; the refusals below log one.
    if (!tween) return false;
    if (started) {
        Debug::LogWarning("[Sequence] Items cannot be added to a sequence that has started.");
        return false;
    }
    if (tween.get() == this || tween->sequenced || !tween->active || tween->started) {
        Debug::LogWarning(
            "[Sequence] A tween that already runs, ended or sits in a sequence cannot be added.");
        return false;
    }
    return true;
}

bool SequenceCore::Insert(double time, const std::shared_ptr<TweenCore>& tween) {
    if (!CanAdd(tween)) return false;
    if (tween->endless()) {
        Debug::LogWarning("[Sequence] An endless tween inside a sequence plays one loop.");
        // Cut to one loop before FullDuration is read below, so that the sequence gets a finite
        // length.
        tween->loops = 1;
    }
    // From here CanAdd refuses this tween, so it cannot sit in two sequences or twice in one.
    tween->sequenced = true;
    tween->playing = true;
    time = std::max(0.0, time);
    entries_.push_back(Entry{time, tween, nullptr, -1, nextOrder_++});
    lastStart_ = time;
    duration = static_cast<float>(std::max<double>(duration, time + tween->FullDuration()));
    Sort();
    return true;
}

bool SequenceCore::Prepend(const std::shared_ptr<TweenCore>& tween) {
    if (!CanAdd(tween)) return false;
    // An endless tween is measured as one loop, because Insert cuts its loops later than this.
    double length = tween->endless() ? tween->delay + tween->duration : tween->FullDuration();
    // Shifting comes before the insert, or the new tween would move too. With items at 0 and 1.5,
    // prepending a length of 2 leaves them at 2 and 3.5 and the new one at 0.
    Shift(length);
    return Insert(0, tween);
}

void SequenceCore::AppendInterval(double seconds) {
    if (started || seconds <= 0) return;
    // The interval counts as the last item: after 1 second appended to a length of 2, Append
    // places at 3 but Join at 2.
    lastStart_ = duration;
    duration = static_cast<float>(duration + seconds);
}

void SequenceCore::PrependInterval(double seconds) {
    if (started || seconds <= 0) return;
    Shift(seconds);
    lastStart_ = 0;
}

void SequenceCore::InsertCallback(double time, std::function<void()> callback) {
    if (started) {
        Debug::LogWarning("[Sequence] Items cannot be added to a sequence that has started.");
        return;
    }
    time = std::max(0.0, time);
    entries_.push_back(Entry{time, nullptr, std::move(callback), -1, nextOrder_++});
    lastStart_ = time;
    duration = static_cast<float>(std::max<double>(duration, time));
    Sort();
}

// Leaves lastStart_ alone; both callers set it to 0 afterwards.
void SequenceCore::Shift(double seconds) {
    for (auto& e : entries_) e.start += seconds;
    duration = static_cast<float>(duration + seconds);
}

// Entries with the same start keep the order in which they were added, which Forward and Backward
// rely on.
void SequenceCore::Sort() {
    std::stable_sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
        if (a.start != b.start) return a.start < b.start;
        return a.order < b.order;
    });
}

bool SequenceCore::Reachable(Entry& e) {
    if (!e.tween->active) return false;
    if (!e.tween->Alive()) {
        // A tween whose target died never touches it again; the rest of the sequence goes on.
        e.tween->KillSilently();
        return false;
    }
    return true;
}

void SequenceCore::Forward(double from, double to, bool fireCallbacks) {
    // A callback may kill the sequence, so active is checked before each entry.
    for (std::size_t i = 0; i < entries_.size() && active; ++i) {
        Entry& e = entries_[i];
        // The entries are sorted by start, so nothing after this one is due either.
        if (to < e.start) break;
        if (!e.tween) {
            // A callback fires when its start lies after from and up to to. One at 1.0 fires on
            // the step 0.9 to 1.0 and not again on 1.0 to 1.1.
            if (fireCallbacks && from < e.start && e.callback) Fire(e.callback, "sequence");
            continue;
        }
        if (!Reachable(e)) continue;
        double local = std::min(to - e.start, e.tween->FullDuration());
        if (local == e.lastLocal) continue;
        e.lastLocal = local;
        e.tween->Goto(local);
    }
}

void SequenceCore::Backward(double from, double to, bool fireCallbacks) {
    for (std::size_t n = entries_.size(); n-- > 0 && active;) {
        Entry& e = entries_[n];
        if (!e.tween) {
            // The mirror of the test in Forward: the start may equal from but not to, so a
            // callback at 0 does not fire on the way back.
            if (fireCallbacks && to < e.start && e.start <= from && e.callback) Fire(e.callback, "sequence");
            continue;
        }
        // A tween that was never reached has written nothing, so there is nothing to bring back.
        if (e.lastLocal < 0 || !Reachable(e)) continue;
        double local = std::clamp(to - e.start, 0.0, e.tween->FullDuration());
        if (local == e.lastLocal) continue;
        e.lastLocal = local;
        e.tween->Goto(local);
    }
}

void SequenceCore::ApplyAt(double position, int loopIndex) {
    double t = 0;
    if (duration > 0)
        t = std::clamp<double>(EaseAt(static_cast<float>(position / duration)) * duration, 0.0, duration);
    if (rewinding) {
        // Back to the start: children return in reverse order, no callbacks fire.
        Backward(lastTime_, 0, false);
        // Below any start time, so a replay fires callbacks at 0 again.
        lastTime_ = -1;
        lastLoop_ = 0;
        return;
    }
    // A negative lastTime_ means that nothing has been played yet, so there is no loop to finish.
    if (loopIndex != lastLoop_ && lastTime_ >= 0) {
        // The previous loop is played out to its end first, so its last callbacks fire.
        const bool wasBackwards = loopType == LoopType::Yoyo && (lastLoop_ % 2 == 1);
        if (wasBackwards) {
            Backward(lastTime_, 0, true);
            lastTime_ = 0;
        } else {
            Forward(lastTime_, duration, true);
            lastTime_ = duration;
        }
        if (!active) return;
        if (loopType != LoopType::Yoyo) {
            // A restart: children return in reverse order without callbacks, and the new loop plays
            // from its beginning.
            Backward(lastTime_, 0, false);
            lastTime_ = -1;
        }
    }
    lastLoop_ = loopIndex;
    // The first step comes from -1 and so runs forward even at time 0. Later the direction follows
    // from the times alone, which also covers yoyo and eases that swing back.
    if (t >= lastTime_)
        Forward(lastTime_, t, true);
    else
        Backward(lastTime_, t, true);
    lastTime_ = t;
}

void SequenceCore::OnKilled() {
    for (auto& e : entries_)
        if (e.tween) e.tween->KillSilently();
}

}  // namespace engine::detail
