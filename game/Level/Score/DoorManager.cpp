/*
 * Runs a door's state changes as tasks. Apart from closing, a setter that finds the door already
 * in the requested state reports false at once; otherwise it stores the new state, awaits the
 * variant's animation where there is one, and then reports true. The handler thus hears of
 * refusals as well as changes, along with the door's index.
 */
#include "game/Level/Score/DoorManager.h"

#include "engine/core/GameObject.h"

namespace game {

namespace {
// The handler is optional, and calling an empty std::function would throw.
void Report(const DoorManager::ResultHandler& onComplete, bool changed, int index) {
    if (onComplete) onComplete(changed, index);
}
}  // namespace

engine::Task<void> DoorManager::SetData(int starIndex, std::string doorKey) {
    index = starIndex;
    gameObject()->SetName(std::move(doorKey));
    // Init is started last, so it finds the index and name in place; this task can end while Init
    // still runs.
    Init().Forget();
    co_return;
}

engine::Task<void> DoorManager::SetOpened(bool isSkip, ResultHandler onComplete) {
    // Stored before the state check, so even a refused request leaves its skip flag behind.
    isSkipOpenAnimation = isSkip;
    if (state == DoorState::Open) {
        Report(onComplete, false, index);
        co_return;
    }
    state = DoorState::Open;
    engine::Task<void> animation = PlayOpenAnimation();
    co_await animation;
    Report(onComplete, true, index);
}

engine::Task<void> DoorManager::SetPending(bool isSkip, ResultHandler onComplete) {
    isSkipPendingAnimation = isSkip;
    // Close, Pause and Done can still turn to Pending here.
    if (state == DoorState::Pending || state == DoorState::Open) {
        Report(onComplete, false, index);
        co_return;
    }
    state = DoorState::Pending;
    engine::Task<void> animation = PlayPendingAnimation();
    co_await animation;
    Report(onComplete, true, index);
}

engine::Task<void> DoorManager::SetClosed(bool isSkip, ResultHandler onComplete) {
    isSkipCloseAnimation = isSkip;
    state = DoorState::Close;
    // A skipped close starts no animation task, whereas opening, pending and pausing call theirs
    // and leave the skipping to the variant.
    if (!isSkip) {
        engine::Task<void> animation = PlayCloseAnimation();
        co_await animation;
    }
    Report(onComplete, true, index);
}

engine::Task<void> DoorManager::SetDone(bool, ResultHandler onComplete) {
    if (state == DoorState::Done) {
        Report(onComplete, false, index);
        co_return;
    }
    state = DoorState::Done;
    Report(onComplete, true, index);
}

engine::Task<void> DoorManager::SetPause(bool isSkip, ResultHandler onComplete) {
    isSkipPauseAnimation = isSkip;
    if (state == DoorState::Pause) {
        Report(onComplete, false, index);
        co_return;
    }
    state = DoorState::Pause;
    engine::Task<void> animation = PauseAnimation();
    co_await animation;
    Report(onComplete, true, index);
}

void DoorManager::InitState() {
    switch (state) {
        case DoorState::Close:
            SetClosed(true).Forget();
            break;
        case DoorState::Pending:
            SetPending(true).Forget();
            break;
        case DoorState::Open:
            SetOpened(true).Forget();
            break;
        case DoorState::Done:
            SetDone(true).Forget();
            break;
        case DoorState::Pause:
            break;
    }
}

}  // namespace game
