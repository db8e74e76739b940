// The state every running tween and sequence shares: timing (delay, loops, speed, clock), ease,
// target and link lifetimes, callbacks, and the move to a point in time. Callers use the Tween and
// Sequence handles; the tween types derive from this.
#pragma once

#include "engine/async/Task.h"
#include "engine/object/Object.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Ease.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

enum class LoopType { Restart, Yoyo, Incremental };

namespace detail {

class TweenCore : public std::enable_shared_from_this<TweenCore> {
  public:
    TweenCore() = default;
    TweenCore(const TweenCore&) = delete;
    TweenCore& operator=(const TweenCore&) = delete;
    virtual ~TweenCore() = default;

    // Settings
    float duration = 0;
    float delay = 0;
    int loops = 1;  // -1: endless
    LoopType loopType = LoopType::Restart;
    Ease ease = kDefaultEase;
    float overshoot = kDefaultOvershoot;
    float period = 0;
    std::shared_ptr<AnimationCurve> easeCurve;  // a custom ease over 0..1
    std::function<float(float)> easeFunction;   // or any custom ease
    float speed = 1;
    bool unscaled = false;
    bool autoKill = true;
    bool relative = false;
    bool snapping = false;
    std::string id;

    // The object the tween animates (kill by target) and an optional object whose life it shares.
    const Object* target = nullptr;
    std::weak_ptr<Object> targetLife;
    bool hasTarget = false;
    std::weak_ptr<Object> linkLife;
    const Object* link = nullptr;
    bool hasLink = false;

    std::function<void()> onStart, onPlay, onPause, onUpdate, onStepComplete, onComplete, onKill, onRewind;

    // State
    bool active = true;  // false once killed
    bool playing = true;
    bool started = false;
    bool complete = false;
    bool sequenced = false;  // owned by a sequence, which moves it
    bool rewinding = false;  // inside Rewind: sequences move back without firing their callbacks
    double elapsed = 0;      // time since the tween began, its delay included
    int completedLoops = 0;

    void SetTarget(const Object* object);
    void SetLink(const Object* object);
    // The target and the link (when set) still live.
    bool Alive() const;

    bool endless() const { return loops < 0; }
    // Delay plus every loop; infinity for endless tweens.
    double FullDuration() const;
    float EaseAt(float fraction) const;

    // Moves to `total` seconds since the beginning (delay included), applying the value and firing
    // the callbacks crossed on the way.
    void Goto(double total);
    // One frame of a tween the manager drives.
    void Update(float dt);

    void Play();
    void Pause();
    void Rewind();
    void Restart(bool includeDelay = true);
    void Complete();
    void Kill(bool complete = false);
    // Ends the tween without callbacks (its target died, or the runtime was reset).
    void KillSilently();
    // Turns a value tween around: it jumps to its end value now and tweens back to where it was.
    // Answers false for tweens that cannot (sequences, shakes).
    virtual bool MakeFrom() { return false; }

    engine::Task<void> WaitForCompletion();
    engine::Task<void> WaitForKill();

  protected:
    // Reads the start values (first time the tween moves past its delay).
    virtual void Startup() {}
    // Applies the state at `position` seconds into loop `loopIndex` (position is already mirrored
    // for the backward half of a yoyo).
    virtual void ApplyAt(double position, int loopIndex) = 0;
    // Called once the tween is killed.
    virtual void OnKilled() {}

    void Fire(const std::function<void()>& callback, const char* what);

  private:
    void Signal(std::vector<CompletionSource<void>>& waiters);
    std::vector<CompletionSource<void>> completionWaiters_;
    std::vector<CompletionSource<void>> killWaiters_;
};

// Registers a new top-level tween with the manager that drives tweens each frame.
void RegisterTween(const std::shared_ptr<TweenCore>& tween);

// A shortcut's target is there and alive; otherwise a warning names the shortcut and nothing runs.
bool TweenTargetUsable(const Object* target, const char* what);

}  // namespace detail
}  // namespace engine
