// Base of every milestone door (a star of a progress bar, the animated box of the box-opening screen,
// the photo pack of a photo reward): it owns the door's state and the rules of its transitions and
// leaves what is seen to its variants' animations. The state is set before an animation starts, so a
// request made during an animation already sees it. Callers start the operations without awaiting
// them; a failing animation fails the operation's task (logged when nobody awaits it) without calling
// the handler, and the state keeps its new value.
#pragma once

#include "game/Level/Score/DoorState.h"

#include "engine/async/Task.h"
#include "engine/core/Component.h"

#include <functional>
#include <string>

namespace game {

class DoorManager : public engine::Component {
  public:
    // (changed, index), called after the animation has finished.
    using ResultHandler = std::function<void(bool, int)>;

    // Stores the star index, names the object after the key and starts Init without awaiting it.
    virtual engine::Task<void> SetData(int starIndex, std::string doorKey);

    // Open: reports false when already open, else true after the open animation.
    engine::Task<void> SetOpened(bool isSkipOpenAnimation, ResultHandler onComplete = {});
    // Pending: reports false when pending or open (a door never goes back from open).
    engine::Task<void> SetPending(bool isSkipPendingAnimation, ResultHandler onComplete = {});
    // Close: always plays (unless skipped) and reports true, also on a closed door.
    engine::Task<void> SetClosed(bool isSkipCloseAnimation, ResultHandler onComplete = {});
    // Done: no animation; false when already done.
    engine::Task<void> SetDone(bool isSkipDoneAnimation, ResultHandler onComplete = {});
    // Pause: false when already paused.
    engine::Task<void> SetPause(bool isSkipPauseAnimation, ResultHandler onComplete = {});
    // Replays the current state with skips and no handler (a paused door: nothing).
    void InitState();

    [[nodiscard]] DoorState State() const { return state; }
    [[nodiscard]] int Index() const { return index; }

  protected:
    DoorManager() = default;
    DoorManager(const DoorManager&) = default;

    virtual engine::Task<void> PlayOpenAnimation() = 0;
    virtual engine::Task<void> PlayPendingAnimation() = 0;
    virtual engine::Task<void> PlayCloseAnimation() = 0;
    virtual engine::Task<void> PauseAnimation() = 0;
    // Shows the current state.
    virtual engine::Task<void> HandleState() = 0;
    // Puts the door into its starting state.
    virtual engine::Task<void> Init() = 0;

    DoorState state = DoorState::Close;
    int index = 0;
    // The skip request of each last operation, for the variants' animations.
    bool isSkipOpenAnimation = true;
    bool isSkipPendingAnimation = true;
    bool isSkipCloseAnimation = true;
    bool isSkipPauseAnimation = true;
};

}  // namespace game
