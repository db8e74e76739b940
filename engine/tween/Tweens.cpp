/*
 * Keeps the list of top-level tweens and advances them from a single frame hook. Registering a
 * tween makes sure the hook exists, then appends to the list; Update walks the list once a frame
 * and sweeps out what was killed or taken over by a sequence. The calls that act on many tweens
 * share ForEachLive, which counts the tweens for which its function answers true. When the runtime
 * drops the hook, the token inside it clears the list.
 */
#include "engine/tween/Tweens.h"

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/log/Debug.h"

#include <algorithm>

namespace engine {
namespace {

// Lives inside the runtime's frame hook; the runtime drops its hooks when it shuts down, and with
// them this token, which tells the manager to forget its tweens.
struct HookToken {
    ~HookToken();
};

// A plain bool can still be read after the static Manager is destroyed at exit, so a token that
// dies later knows not to touch it.
bool managerGone = false;

struct Manager {
    ~Manager() { managerGone = true; }

    std::vector<std::shared_ptr<detail::TweenCore>> tweens;
    std::weak_ptr<HookToken> hook;
    float timeScale = 1.0f;
    bool updating = false;

    // The weak pointer expires once the runtime drops its hooks, and the next tween registered
    // then adds a new one. While it holds, no second hook is added, which would advance the tweens
    // twice a frame.
    void EnsureHook() {
        if (!hook.expired()) return;
        auto token = std::make_shared<HookToken>();
        hook = token;
        Runtime::AddFrameHook(Runtime::FramePhase::AfterLateUpdate,
                              [token] { Tweens::Update(Time::deltaTime(), Time::unscaledDeltaTime()); });
    }

    void Sweep() {
        tweens.erase(std::remove_if(tweens.begin(), tweens.end(),
                                    [](const auto& t) { return !t->active || t->sequenced; }),
                     tweens.end());
    }

    template <class F>
    int ForEachLive(F&& f) {
        int n = 0;
        // Callbacks may start or kill tweens; new ones wait for the next pass.
        const std::size_t count = tweens.size();
        for (std::size_t i = 0; i < count; ++i) {
            auto t = tweens[i];
            if (!t->active || t->sequenced) continue;
            if (f(*t)) ++n;
        }
        // Update's loop counts on the list not shrinking, so during an update the sweep is left to
        // its end.
        if (!updating) Sweep();
        return n;
    }
};

Manager& M() {
    static Manager manager;
    return manager;
}

HookToken::~HookToken() {
    if (!managerGone) Tweens::Clear();
}

}  // namespace

namespace detail {
void RegisterTween(const std::shared_ptr<TweenCore>& tween) {
    M().EnsureHook();
    M().tweens.push_back(tween);
}
void LogTweenWarning(const char* message) {
    Debug::LogWarning(std::string("[Tween] ") + message);
}
}  // namespace detail

// The list takes its copy before the argument is moved into the handle; the other way round would
// register a null pointer.
Tween Tweens::Start(std::shared_ptr<detail::TweenCore> tween) {
    detail::RegisterTween(tween);
    return Tween(std::move(tween));
}

// Getter and setter share one float, so the tween reads `from` as its start value and has no
// outside object to read.
Tween Tweens::Virtual(float from, float to, float duration, std::function<void(float)> onValue) {
    auto value = std::make_shared<float>(from);
    return To<float>([value] { return *value; },
                     [value, fn = std::move(onValue)](const float& v) {
                         *value = v;
                         if (fn) fn(v);
                     },
                     to, duration);
}

// Inside Tweens this function hides the type of the same name, hence the qualified
// engine::Sequence.
engine::Sequence Tweens::Sequence() {
    auto core = std::make_shared<detail::SequenceCore>();
    detail::RegisterTween(core);
    return engine::Sequence(core);
}

Tween Tweens::DelayedCall(float delay, std::function<void()> callback, bool ignoreTimeScale) {
    auto s = Sequence();
    s.AppendInterval(delay).AppendCallback(std::move(callback)).SetUpdate(ignoreTimeScale);
    return s;
}

int Tweens::Kill(const Object* target, bool complete) {
    // Tweens without a target hold a null one, so a null argument would match all of them.
    if (!target) return 0;
    return M().ForEachLive([&](detail::TweenCore& t) {
        if (t.target != target) return false;
        t.Kill(complete);
        return true;
    });
}

int Tweens::Kill(std::string_view id, bool complete) {
    return M().ForEachLive([&](detail::TweenCore& t) {
        if (t.id != id) return false;
        t.Kill(complete);
        return true;
    });
}

int Tweens::KillAll(bool complete) {
    return M().ForEachLive([&](detail::TweenCore& t) {
        t.Kill(complete);
        return true;
    });
}

int Tweens::Complete(const Object* target) {
    if (!target) return 0;
    return M().ForEachLive([&](detail::TweenCore& t) {
        if (t.target != target) return false;
        t.Complete();
        return true;
    });
}

int Tweens::Pause(const Object* target) {
    if (!target) return 0;
    return M().ForEachLive([&](detail::TweenCore& t) {
        if (t.target != target || !t.playing) return false;
        t.Pause();
        return true;
    });
}

int Tweens::Play(const Object* target) {
    if (!target) return 0;
    return M().ForEachLive([&](detail::TweenCore& t) {
        if (t.target != target || t.playing) return false;
        t.Play();
        // Asks again after the call, so a tween that did not start playing is not counted.
        return t.playing;
    });
}

int Tweens::PauseAll() {
    return M().ForEachLive([&](detail::TweenCore& t) {
        if (!t.playing) return false;
        t.Pause();
        return true;
    });
}

int Tweens::PlayAll() {
    return M().ForEachLive([&](detail::TweenCore& t) {
        if (t.playing) return false;
        t.Play();
        return t.playing;
    });
}

bool Tweens::IsTweening(const Object* target, bool alsoCheckPlaying) {
    if (!target) return false;
    for (const auto& t : M().tweens) {
        // A tween whose target or link has died can still be listed until it is ended, so Alive is
        // checked as well.
        if (!t->active || t->sequenced || t->target != target || !t->Alive()) continue;
        if (!alsoCheckPlaying || t->playing) return true;
    }
    return false;
}

int Tweens::TotalActiveTweens() {
    return static_cast<int>(std::count_if(M().tweens.begin(), M().tweens.end(),
                                          [](const auto& t) { return t->active && !t->sequenced; }));
}

int Tweens::TotalPlayingTweens() {
    return static_cast<int>(std::count_if(M().tweens.begin(), M().tweens.end(), [](const auto& t) {
        return t->active && !t->sequenced && t->playing;
    }));
}

float Tweens::timeScale() {
    return M().timeScale;
}
void Tweens::SetTimeScale(float scale) {
    // Negative scales become 0, which holds the tweens still instead of running them backwards.
    M().timeScale = std::max(0.0f, scale);
}

void Tweens::Clear() {
    auto& m = M();
    // Moved out first, so the manager's list is already empty when the tweens and whatever their
    // callbacks captured are destroyed at the end.
    auto dropped = std::move(m.tweens);
    m.tweens.clear();
    // No callbacks and no waiters resumed: the runtime is going away under them.
    for (auto& t : dropped) {
        // Handles may keep a tween beyond this call, so it is marked dead as well as dropped.
        t->active = false;
        t->playing = false;
    }
    m.timeScale = 1.0f;
}

void Tweens::Update(float deltaTime, float unscaledDeltaTime) {
    auto& m = M();
    if (m.updating) return;
    m.updating = true;
    const float scale = m.timeScale;
    // Fixed before the loop: a tween started by a callback gets its first step next frame.
    const std::size_t count = m.tweens.size();
    for (std::size_t i = 0; i < count; ++i) {
        auto t = m.tweens[i];  // held: a callback may kill it or start more tweens
        if (!t->active || t->sequenced) continue;
        // The manager's scale applies to unscaled tweens too: at 0.5, a frame of 0.02 s advances
        // either kind by 0.01 s.
        t->Update((t->unscaled ? unscaledDeltaTime : deltaTime) * scale);
    }
    m.updating = false;
    m.Sweep();
}

}  // namespace engine
