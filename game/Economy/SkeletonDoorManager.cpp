/*
 * Plays animations on track 0 and keeps one event subscription to the door's skeleton. Enabling
 * subscribes through Attach and disabling unsubscribes. A single cancellation source, made in
 * Awake and cancelled in OnDestroy, supplies the token for the waits of single plays.
 */
#include "game/Economy/SkeletonDoorManager.h"

#include "engine/anim2d/TrackWait.h"

namespace game {

void SkeletonDoorManager::Awake() {
    if (!_animCts) _animCts = std::make_unique<engine::CancellationTokenSource>();
}

void SkeletonDoorManager::OnEnable() {
    Attach(true);
}

void SkeletonDoorManager::OnDisable() {
    Attach(false);
}

void SkeletonDoorManager::OnDestroy() {
    // Cancelling before the reset lets pending waits end as cancelled.
    if (_animCts) _animCts->Cancel();
    _animCts.reset();
}

void SkeletonDoorManager::Attach(bool on) {
    // Detaching runs whatever the value of on, so a second Attach(true) on the same skeleton
    // replaces the handler instead of adding another.
    if (attachedTo_) {
        // The graphic may have gone before this component.
        if (EventSkeleton() == attachedTo_) attachedTo_->Event.Remove(eventListener_);
        attachedTo_ = nullptr;
        eventListener_ = 0;
    }
    if (!on) return;
    engine::SkeletonGraphic* graphic = EventSkeleton();
    if (!graphic || !graphic->animationState()) return;
    attachedTo_ = graphic;
    eventListener_ = graphic->Event.Add(
        [this](engine::TrackEntry& entry, const engine::AnimationEvent& e) { HandleEvent(entry, e); });
}

engine::CancellationToken SkeletonDoorManager::AnimToken() const {
    // Before Awake and after OnDestroy there is no source, so the caller gets a default token.
    return _animCts ? _animCts->Token() : engine::CancellationToken();
}

engine::Task<void> SkeletonDoorManager::PlayOnTrack(engine::SkeletonGraphic* graphic, std::string animName,
                                                    bool loop,
                                                    std::function<void(engine::TrackEntry&)> onComplete) {
    if (loop) {
        graphic->animationState()->SetAnimation(0, animName, true);
        co_return;
    }
    std::shared_ptr<engine::TrackEntry> started = graphic->animationState()->SetAnimation(0, animName, false);
    // With no entry there is no completion to wait for, so the task ends without calling
    // onComplete.
    if (!started) co_return;
    const engine::CancellationToken token = AnimToken();
    auto completed = engine::WaitForTrackComplete(graphic, started, token, std::move(onComplete));
    co_await completed;
}

engine::Task<void> SkeletonDoorManager::PauseAnimation() {
    state = DoorState::Pause;
    co_return;
}

engine::Task<void> SkeletonDoorManager::HandleState() {
    co_return;
}

}  // namespace game
