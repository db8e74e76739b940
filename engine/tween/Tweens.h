// The tween manager's facade: makes generic tweens, sequences and delayed calls, and finds, pauses,
// completes or kills the running tweens by target, by id or all at once. Tweens advance once per
// frame after LateUpdate, on game time (scaled by Time::timeScale) or unscaled time.
#pragma once

#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/ValueTweener.h"

#include <functional>
#include <string_view>

namespace engine {

class Tweens {
  public:
    // A tween of any value through a getter and a setter (material floats, a slider, a counter);
    // the value type comes from the end value: Tweens::To(get, set, 1.0f, 0.3f).
    template <class T, class Get, class Set>
    static Tween To(Get&& getter, Set&& setter, T endValue, float duration) {
        return Start(std::make_shared<detail::ValueTweener<T>>(
            std::function<T()>(std::forward<Get>(getter)),
            std::function<void(const T&)>(std::forward<Set>(setter)), endValue, duration));
    }
    // The same, owned by `target`: it dies with the target and never touches it afterwards.
    template <class T, class Get, class Set>
    static Tween To(const Object* target, Get&& getter, Set&& setter, T endValue, float duration) {
        return To<T>(std::forward<Get>(getter), std::forward<Set>(setter), endValue, duration)
            .SetTarget(target);
    }
    // A float from `from` to `to`, handed to `onValue` each frame.
    static Tween Virtual(float from, float to, float duration, std::function<void(float)> onValue);

    static engine::Sequence Sequence();
    // Calls `callback` after `delay` seconds (of unscaled time with ignoreTimeScale).
    static Tween DelayedCall(float delay, std::function<void()> callback, bool ignoreTimeScale = false);

    // Kills every tween (not inside a sequence) whose target is `target`; answers how many.
    static int Kill(const Object* target, bool complete = false);
    static int Kill(std::string_view id, bool complete = false);
    static int KillAll(bool complete = false);
    static int Complete(const Object* target);
    static int Pause(const Object* target);
    static int Play(const Object* target);
    static int PauseAll();
    static int PlayAll();
    // A live tween of the target exists (and plays, with alsoCheckPlaying).
    static bool IsTweening(const Object* target, bool alsoCheckPlaying = false);
    // Live tweens (sequences count once; their inner tweens do not).
    static int TotalActiveTweens();
    static int TotalPlayingTweens();

    // Multiplies the speed of every tween.
    static float timeScale();
    static void SetTimeScale(float scale);

    // Drops every tween without callbacks (the runtime calls this when it resets).
    static void Clear();
    // Advances the tweens by one frame; the runtime hook calls it.
    static void Update(float deltaTime, float unscaledDeltaTime);

    static Tween Start(std::shared_ptr<detail::TweenCore> tween);
};

}  // namespace engine
