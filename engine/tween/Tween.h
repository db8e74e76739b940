// Tween: the handle callers keep of a running tween or sequence. It is cheap to copy, empty by
// default, and safe to use after the tween ended (calls on a dead tween do nothing). Settings chain:
//     engine::DOScale(target, glm::vec3(1), 0.3f).SetEase(engine::Ease::OutBack).SetUpdate(true);
// `co_await tween` (or AsyncWaitForCompletion) resumes when the tween completes or is killed.
#pragma once

#include "engine/tween/TweenCore.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

namespace engine {

class Sequence;

// The settings and controls shared by Tween and Sequence; each setter answers the handle itself.
template <class Self>
class TweenApi {
  public:
    // Settings
    Self& SetEase(Ease ease) {
        return Set([&](auto& c) { c.ease = ease, c.easeCurve.reset(), c.easeFunction = nullptr; });
    }
    // Back eases: overshoot; elastic eases: amplitude and period.
    Self& SetEase(Ease ease, float overshootOrAmplitude, float period = 0.0f) {
        return Set([&](auto& c) {
            c.ease = ease, c.overshoot = overshootOrAmplitude, c.period = period;
            c.easeCurve.reset(), c.easeFunction = nullptr;
        });
    }
    // A curve over 0..1 as the ease.
    Self& SetEase(const AnimationCurve& curve) {
        return Set([&](auto& c) {
            c.easeCurve = std::make_shared<AnimationCurve>(curve), c.easeFunction = nullptr;
        });
    }
    Self& SetEase(std::function<float(float)> ease) {
        return Set([&](auto& c) { c.easeFunction = std::move(ease), c.easeCurve.reset(); });
    }
    Self& SetDelay(float seconds) {
        return Set([&](auto& c) { c.delay = seconds < 0 ? 0 : seconds; });
    }
    // -1 loops: endless.
    Self& SetLoops(int loops, LoopType type = LoopType::Restart) {
        return Set([&](auto& c) { c.loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops), c.loopType = type; });
    }
    // true: unscaled time (runs while the game's time scale is 0); false: game time.
    Self& SetUpdate(bool unscaledTime) {
        return Set([&](auto& c) { c.unscaled = unscaledTime; });
    }
    // Plays this tween faster (above 1) or slower.
    Self& SetSpeed(float speed) {
        return Set([&](auto& c) { c.speed = speed < 0 ? 0 : speed; });
    }
    // false keeps the tween after it completes (it can be rewound or restarted), until killed.
    Self& SetAutoKill(bool autoKill = true) {
        return Set([&](auto& c) { c.autoKill = autoKill; });
    }
    // The end value is added to the start value.
    Self& SetRelative(bool relative = true) {
        return Set([&](auto& c) { c.relative = relative; });
    }
    // Vectors and numbers are rounded to whole values.
    Self& SetSnapping(bool snapping = true) {
        return Set([&](auto& c) { c.snapping = snapping; });
    }
    Self& SetId(std::string id) {
        return Set([&](auto& c) { c.id = std::move(id); });
    }
    // The object this tween belongs to (kill by target, "is tweening"); it dies with it.
    Self& SetTarget(const Object* target) {
        return Set([&](auto& c) { c.SetTarget(target); });
    }
    // An object whose destruction also kills the tween.
    Self& SetLink(const Object* owner) {
        return Set([&](auto& c) { c.SetLink(owner); });
    }
    // Jumps to the end value now and tweens back to the current value (value tweens only).
    Self& From() {
        if (core_ && !core_->MakeFrom()) Debug("From() on a tween that cannot start from its end");
        return self();
    }

    // Callbacks (exceptions are logged and go no further).
    Self& OnStart(std::function<void()> fn) {
        return Set([&](auto& c) { c.onStart = std::move(fn); });
    }
    Self& OnPlay(std::function<void()> fn) {
        return Set([&](auto& c) { c.onPlay = std::move(fn); });
    }
    Self& OnPause(std::function<void()> fn) {
        return Set([&](auto& c) { c.onPause = std::move(fn); });
    }
    Self& OnUpdate(std::function<void()> fn) {
        return Set([&](auto& c) { c.onUpdate = std::move(fn); });
    }
    Self& OnStepComplete(std::function<void()> fn) {
        return Set([&](auto& c) { c.onStepComplete = std::move(fn); });
    }
    Self& OnComplete(std::function<void()> fn) {
        return Set([&](auto& c) { c.onComplete = std::move(fn); });
    }
    Self& OnKill(std::function<void()> fn) {
        return Set([&](auto& c) { c.onKill = std::move(fn); });
    }
    Self& OnRewind(std::function<void()> fn) {
        return Set([&](auto& c) { c.onRewind = std::move(fn); });
    }

    // Controls
    void Play() const {
        if (core_) core_->Play();
    }
    void Pause() const {
        if (core_) core_->Pause();
    }
    void TogglePause() const {
        if (!core_) return;
        if (core_->playing)
            core_->Pause();
        else
            core_->Play();
    }
    // Back to the start (before the delay), paused.
    void Rewind() const {
        if (core_) core_->Rewind();
    }
    void Restart(bool includeDelay = true) const {
        if (core_) core_->Restart(includeDelay);
    }
    // Jumps to the end and fires the completion.
    void Complete() const {
        if (core_) core_->Complete();
    }
    // Stops the tween where it is (or at its end with complete = true).
    void Kill(bool complete = false) const {
        if (core_) core_->Kill(complete);
    }
    // Moves to `seconds` since the beginning (delay included).
    void Goto(float seconds, bool andPlay = false) const {
        if (!core_ || !core_->active) return;
        core_->Goto(seconds);
        if (andPlay)
            core_->Play();
        else
            core_->Pause();
    }

    // State
    bool IsActive() const { return core_ && core_->active; }
    bool IsPlaying() const { return IsActive() && core_->playing; }
    bool IsComplete() const { return core_ && core_->complete; }
    bool IsStarted() const { return core_ && core_->started; }
    explicit operator bool() const { return IsActive(); }
    // Seconds played since the delay ended (every loop).
    float Elapsed() const {
        return core_ ? static_cast<float>(std::max(0.0, core_->elapsed - core_->delay)) : 0.0f;
    }
    // One loop, or every loop (infinity for endless tweens).
    float Duration(bool includeLoops = true) const {
        if (!core_) return 0;
        return includeLoops ? static_cast<float>(core_->FullDuration() - core_->delay) : core_->duration;
    }
    int CompletedLoops() const { return core_ ? core_->completedLoops : 0; }
    int Loops() const { return core_ ? core_->loops : 0; }
    const Object* target() const { return core_ ? core_->target : nullptr; }
    const std::string& id() const {
        static const std::string none;
        return core_ ? core_->id : none;
    }

    // Completes when the tween completes or is killed (at once for an empty or dead handle).
    [[nodiscard]] engine::Task<void> AsyncWaitForCompletion() const {
        return core_ ? core_->WaitForCompletion() : engine::CompletedTask();
    }
    [[nodiscard]] engine::Task<void> AsyncWaitForKill() const {
        return core_ ? core_->WaitForKill() : engine::CompletedTask();
    }
    auto operator co_await() const { return AsyncWaitForCompletion().operator co_await(); }

    const std::shared_ptr<detail::TweenCore>& core() const { return core_; }
    friend bool operator==(const TweenApi& a, const TweenApi& b) { return a.core_ == b.core_; }

  protected:
    TweenApi() = default;
    explicit TweenApi(std::shared_ptr<detail::TweenCore> core) : core_(std::move(core)) {}

    template <class F>
    Self& Set(F&& change) {
        if (core_) change(*core_);
        return self();
    }
    static void Debug(const char* message);
    Self& self() { return static_cast<Self&>(*this); }

    std::shared_ptr<detail::TweenCore> core_;
};

namespace detail {
void LogTweenWarning(const char* message);
}

template <class Self>
void TweenApi<Self>::Debug(const char* message) {
    detail::LogTweenWarning(message);
}

class Tween : public TweenApi<Tween> {
  public:
    Tween() = default;
    explicit Tween(std::shared_ptr<detail::TweenCore> core) : TweenApi(std::move(core)) {}
    Tween(const Sequence& sequence);  // a sequence is a tween too
};

}  // namespace engine
