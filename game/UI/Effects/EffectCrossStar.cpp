/*
 * Keeps static lists shared by the stars and drives them from the Update of a single owner.
 * Enabling a star adds it to its group and, if nobody owns the timer, makes it the owner;
 * disabling takes it out and hands the timer on. A tick picks one star per non-empty group: an
 * idle one starts at once, a busy one goes into pending_ and starts when a later check finds it
 * stopped. The play settings come from the owner, not from the star being played.
 */
#include "game/UI/Effects/EffectCrossStar.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/log/Debug.h"
#include "engine/particles/ParticleSystem.h"

#include <algorithm>

namespace game {

namespace {
constexpr float kPlayCheckSeconds = 0.2f;
}

std::map<int, std::vector<engine::Ref<engine::ParticleSystem>>>& EffectCrossStar::allParticleSystems() {
    static std::map<int, std::vector<engine::Ref<engine::ParticleSystem>>> registry;
    return registry;
}

// Components that are still enabled are forgotten too and join again only at their next OnEnable.
void EffectCrossStar::ResetAll() {
    std::lock_guard lock(lockObj);
    allParticleSystems().clear();
    stars_.clear();
    pending_.clear();
    owner_ = nullptr;
    untilTick_ = 0;
}

void EffectCrossStar::Awake() {
    if (!ps) ps = gameObject()->GetComponent<engine::ParticleSystem>();
}

void EffectCrossStar::OnEnable() {
    std::lock_guard lock(lockObj);
    if (engine::ParticleSystem* star = ps.get()) {
        auto& group = allParticleSystems()[emissionGroup];
        if (std::find(group.begin(), group.end(), ps) == group.end()) group.push_back(ps);
        star->Stop();
    }
    // A star without a particle system still joins this list, so it can run the timer for the
    // others.
    if (std::find(stars_.begin(), stars_.end(), engine::Ref<EffectCrossStar>(this)) == stars_.end())
        stars_.emplace_back(this);
    if (!owner_) StartTimer(this);
}

// Called with lockObj already held; the mutex is not recursive, so this must not lock it again.
void EffectCrossStar::StartTimer(EffectCrossStar* owner) {
    owner_ = owner;
    untilTick_ = 0;  // the first tick plays at once
    engine::Debug::Log("协程启动于: " + owner->gameObject()->name());
}

void EffectCrossStar::OnDisable() {
    std::lock_guard lock(lockObj);
    auto& group = allParticleSystems()[emissionGroup];
    group.erase(std::remove(group.begin(), group.end(), ps), group.end());
    stars_.erase(
        std::remove_if(stars_.begin(), stars_.end(),
                       [this](const engine::Ref<EffectCrossStar>& s) { return !s || s.get() == this; }),
        stars_.end());
    if (owner_.get() != this) return;
    owner_ = nullptr;
    engine::Debug::Log("协程停止于: " + gameObject()->RawName());
    // The stars still enabled keep twinkling: the next of them runs the timer.
    for (const engine::Ref<EffectCrossStar>& next : stars_)
        if (EffectCrossStar* star = next.get(); star && star->isActiveAndEnabled()) {
            StartTimer(star);
            return;
        }
    // With no star left to run the timer, waiting plays are dropped rather than carried into a
    // later start.
    pending_.clear();
}

void EffectCrossStar::Update() {
    if (owner_.get() != this) return;
    const float dt = engine::Time::deltaTime();
    // Plays waiting for their star to stop.
    for (std::size_t i = 0; i < pending_.size();) {
        PendingPlay& play = pending_[i];
        engine::ParticleSystem* star = play.star.get();
        if (!star) {
            pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        play.untilCheck -= dt;
        if (play.untilCheck > 0) {
            ++i;
            continue;
        }
        if (star->isPlaying()) {
            play.untilCheck = kPlayCheckSeconds;
            ++i;
            continue;
        }
        // The next entry moves into index i, so i stays put. After the erase, play no longer
        // refers to this entry; only the copied star pointer may be used.
        pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(i));
        StartPlay(star, *this);
    }
    untilTick_ -= dt;
    if (untilTick_ > 0) return;
    Tick();
    untilTick_ = engine::Random::Range(intervalSecMin, intervalSecMax);
}

void EffectCrossStar::Tick() {
    for (auto& [group, stars] : allParticleSystems()) {
        if (stars.empty()) continue;
        const int pick = engine::Random::Range(0, static_cast<int>(stars.size()));
        engine::ParticleSystem* star = stars[static_cast<std::size_t>(pick)].get();
        if (!star) continue;
        // A star has at most one entry waiting, however often it is picked while busy.
        const bool waiting = std::any_of(pending_.begin(), pending_.end(),
                                         [star](const PendingPlay& p) { return p.star.get() == star; });
        if (waiting) continue;
        if (star->isPlaying())
            pending_.push_back({star, kPlayCheckSeconds});
        else
            StartPlay(star, *this);
    }
}

void EffectCrossStar::StartPlay(engine::ParticleSystem* star, const EffectCrossStar& settings) {
    star->Stop(true);
    star->Clear(true);
    star->main.duration = engine::Random::Range(settings.playDurationMin, settings.playDurationMax);
    star->main.loop = settings.loop;
    // An integer range with an exclusive end: the defaults 1 and 3 give 1 or 2 particles per
    // second.
    star->emission.rateOverTime =
        static_cast<float>(engine::Random::Range(settings.minEmission, settings.maxEmission));
    star->Play(true);
}

}  // namespace game
