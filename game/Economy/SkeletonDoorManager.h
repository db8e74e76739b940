// A door shown by a skeleton animation (the reward box, the photo pack). It holds what they share: the
// cancellation of their animation waits (cancelled when the object goes), following the skeleton's
// events while enabled, one animation on track 0, and the states that have nothing of their own to
// show (pause, and the current state shown as it stands).
#pragma once

#include "game/Level/Score/DoorManager.h"

#include "engine/async/Cancellation.h"
#include "engine/anim2d/SkeletonGraphic.h"

#include <functional>
#include <memory>
#include <string>

namespace engine {
class TrackEntry;
struct AnimationEvent;
}  // namespace engine

namespace game {

class SkeletonDoorManager : public DoorManager {
  protected:
    SkeletonDoorManager() = default;
    // A copy gets its own cancellation and follows its skeleton when it is enabled.
    SkeletonDoorManager(const SkeletonDoorManager& other) : DoorManager(other) {}

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    engine::Task<void> PauseAnimation() override;
    engine::Task<void> HandleState() override;

    // The skeleton whose events the door follows.
    [[nodiscard]] virtual engine::SkeletonGraphic* EventSkeleton() const = 0;
    virtual void HandleEvent(engine::TrackEntry& entry, const engine::AnimationEvent& e) = 0;

    // Stops following the skeleton it follows; with on, follows EventSkeleton() (once it has an
    // animation state). Called again after the skeleton was made anew.
    void Attach(bool on);
    // Cancelled when this object goes.
    [[nodiscard]] engine::CancellationToken AnimToken() const;
    // One animation on track 0 of a graphic that has its animation state: a loop returns at once, a
    // single play when it completes (onComplete sees each completion meanwhile), or fails with a
    // cancellation when this object goes.
    engine::Task<void> PlayOnTrack(engine::SkeletonGraphic* graphic, std::string animName, bool loop,
                                   std::function<void(engine::TrackEntry&)> onComplete = {});

  private:
    std::unique_ptr<engine::CancellationTokenSource> _animCts;
    engine::SkeletonGraphic* attachedTo_ = nullptr;
    int eventListener_ = 0;
};

}  // namespace game
