/*
 * Drives a tween's clock: a total time, delay included, is turned into a loop and a position in
 * it, which ApplyAt then puts on the target. Update, Rewind, Restart and Complete reach that
 * through Goto, which also fires the progress callbacks and answers those waiting for completion.
 * Callbacks may kill the tween they belong to, so active is checked again after they run. Both
 * kinds of kill clear active first and end by answering every waiter, so awaiting code resumes
 * however the tween ends.
 */
#include "engine/tween/TweenCore.h"

#include "engine/log/Debug.h"

#include <cmath>
#include <limits>

namespace engine::detail {

bool TweenTargetUsable(const Object* target, const char* what) {
    if (target && !target->IsDestroyed()) return true;
    Debug::LogWarning(std::string("[Tween] ") + what + " on a missing target; nothing is animated.");
    return false;
}

// A null object leaves hasTarget false, so the tween then has no target lifetime to follow. An
// object that no shared_ptr owns gives an expired reference, which Alive reads as gone.
void TweenCore::SetTarget(const Object* object) {
    target = object;
    hasTarget = object != nullptr;
    targetLife = object ? std::const_pointer_cast<Object>(object->weak_from_this().lock()) : nullptr;
}

void TweenCore::SetLink(const Object* object) {
    hasLink = object != nullptr;
    link = object;
    linkLife = object ? std::const_pointer_cast<Object>(object->weak_from_this().lock()) : nullptr;
}

// expired() has to be asked first: the raw pointer may only be read while the object's memory
// remains.
bool TweenCore::Alive() const {
    // Main thread only: while the weak reference has not expired the object's memory is there, so
    // the raw pointer can be asked (cheaper than locking every frame).
    if (hasTarget && (targetLife.expired() || target->IsDestroyed())) return false;
    if (hasLink && (linkLife.expired() || link->IsDestroyed())) return false;
    return true;
}

// The delay counts once, not per loop: delay 1, duration 2 and 3 loops give 7 seconds.
double TweenCore::FullDuration() const {
    if (endless()) return std::numeric_limits<double>::infinity();
    return static_cast<double>(delay) + static_cast<double>(duration) * loops;
}

float TweenCore::EaseAt(float fraction) const {
    if (easeFunction) return easeFunction(fraction);
    if (easeCurve) return easeCurve->Evaluate(fraction);
    return EaseCurve::Evaluate(ease, fraction, overshoot, period);
}

// Exceptions stop here so that the caller can finish its own state changes and answer its waiters.
void TweenCore::Fire(const std::function<void()>& callback, const char* what) {
    if (!callback) return;
    try {
        callback();
    } catch (...) {
        Debug::LogError(std::string("[Tween] ") + what +
                        " callback failed: " + DescribeException(std::current_exception()));
    }
}

void TweenCore::Goto(double total) {
    if (!active) return;
    if (!Alive()) {
        KillSilently();
        return;
    }
    if (total < 0) total = 0;
    if (total < delay) {
        // Back inside the delay (a rewind or an enclosing sequence going backwards).
        if (started) ApplyAt(0.0, 0);
        elapsed = total;
        complete = false;
        completedLoops = 0;
        return;
    }
    // Rewind leaves started set, so replaying does not run Startup or OnStart again.
    if (!started) {
        started = true;
        Startup();
        Fire(onStart, "OnStart");
        if (!active) return;
    }
    const double t = total - delay;
    const double d = duration;
    int loopIndex = 0;
    double position = 0;
    bool done = false;
    // Zero duration can't be divided by: a finite tween is done at once, an endless one stays in
    // loop 0.
    if (d <= 0) {
        done = !endless();
        loopIndex = endless() ? 0 : std::max(loops - 1, 0);
        position = 0;
    } else {
        // With delay 1, duration 2 and 3 loops, total 3.5 gives t = 2.5, loop 1, position 0.5;
        // Yoyo plays that loop backwards and applies 1.5.
        double n = std::floor(t / d);
        if (!endless() && n >= loops) {
            done = true;
            loopIndex = std::max(loops - 1, 0);
            position = d;
        } else {
            // The cap keeps the loop number of a long endless tween within int; position still
            // uses the uncapped n.
            loopIndex = static_cast<int>(std::min(n, 2.0e9));
            position = t - n * d;
        }
    }
    const bool backwards = loopType == LoopType::Yoyo && (loopIndex % 2 == 1);
    const int before = completedLoops;
    completedLoops = done ? loops : loopIndex;
    elapsed = total;
    ApplyAt(backwards ? d - position : position, loopIndex);
    if (!active) return;
    Fire(onUpdate, "OnUpdate");
    // One large step can finish several loops, and each gets its callback: going from 1 to 3 fires
    // twice. Moving backwards fires none.
    for (int i = before; i < completedLoops && active; ++i) Fire(onStepComplete, "OnStepComplete");
    if (!active) return;
    if (done && !complete) {
        complete = true;
        Fire(onComplete, "OnComplete");
        Signal(completionWaiters_);
    } else if (!done) {
        complete = false;
    }
}

void TweenCore::Update(float dt) {
    if (!active) return;
    // Paused and finished-but-kept tweens end with their target too.
    if (!Alive()) {
        KillSilently();
        return;
    }
    if (!playing) return;
    Goto(elapsed + static_cast<double>(dt) * speed);
    if (active && complete) {
        if (autoKill)
            Kill(false);
        else
            playing = false;
    }
}

void TweenCore::Play() {
    if (!active || playing) return;
    if (complete) return;  // a finished tween stays where it ended until rewound or restarted
    playing = true;
    Fire(onPlay, "OnPlay");
}

void TweenCore::Pause() {
    if (!active || !playing) return;
    playing = false;
    Fire(onPause, "OnPause");
}

void TweenCore::Rewind() {
    if (!active) return;
    // Before the start nothing has been applied, so only the clock needs resetting.
    if (started && Alive()) {
        rewinding = true;
        Goto(0);
        rewinding = false;
    }
    elapsed = 0;
    complete = false;
    completedLoops = 0;
    playing = false;
    Fire(onRewind, "OnRewind");
}

void TweenCore::Restart(bool includeDelay) {
    if (!active) return;
    Rewind();
    // Starting the clock at the delay's end makes the next Update play the first loop straight
    // away.
    if (!includeDelay && delay > 0) elapsed = delay;
    playing = true;
    Fire(onPlay, "OnPlay");
}

void TweenCore::Complete() {
    if (!active || complete) return;
    if (!Alive()) {
        KillSilently();
        return;
    }
    if (endless()) {
        // An endless tween completes at the end of the loop it is in.
        double end = delay + static_cast<double>(duration) * (completedLoops + 1);
        int saved = loops;
        // A finite loop count for this one call lets Goto reach its done branch: with 3 loops
        // completed it becomes 4, and end falls exactly there.
        loops = completedLoops + 1;
        Goto(end);
        loops = saved;
    } else {
        Goto(FullDuration());
    }
    if (active && autoKill && !sequenced) Kill(false);
}

void TweenCore::Kill(bool completeFirst) {
    if (!active) return;
    if (completeFirst) {
        // With autoKill off, Complete can't kill the tween itself, so the kill below runs once. A
        // callback may still have killed it, hence the second check.
        bool savedAutoKill = autoKill;
        autoKill = false;
        Complete();
        autoKill = savedAutoKill;
        if (!active) return;
    }
    active = false;
    playing = false;
    OnKilled();
    Fire(onKill, "OnKill");
    Signal(completionWaiters_);
    Signal(killWaiters_);
}

// For a tween whose target or link is gone: OnKill is not fired, but waiters are still answered.
void TweenCore::KillSilently() {
    if (!active) return;
    active = false;
    playing = false;
    OnKilled();
    Signal(completionWaiters_);
    Signal(killWaiters_);
}

void TweenCore::Signal(std::vector<CompletionSource<void>>& waiters) {
    // The list is emptied before anyone is answered, so a waiter added meanwhile lands in the
    // fresh list and is not lost or visited mid-loop.
    auto run = std::move(waiters);
    waiters.clear();
    for (auto& w : run) w.TrySetResult();
}

// A tween already complete or dead will not signal for this caller, so its task is finished at
// once.
engine::Task<void> TweenCore::WaitForCompletion() {
    CompletionSource<void> source;
    if (!active || complete)
        source.TrySetResult();
    else
        completionWaiters_.push_back(source);
    return source.Task();
}

engine::Task<void> TweenCore::WaitForKill() {
    CompletionSource<void> source;
    if (!active)
        source.TrySetResult();
    else
        killWaiters_.push_back(source);
    return source.Task();
}

}  // namespace engine::detail
