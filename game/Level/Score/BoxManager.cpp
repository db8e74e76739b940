/*
 * Shows the door's state by switching whole images on and off, starting from closed at each
 * enable.
 */
#include "game/Level/Score/BoxManager.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"

namespace game {

namespace {
void Show(engine::Image* image, bool shown) {
    if (image) image->gameObject()->SetActive(shown);
}
}  // namespace

void BoxManager::OnEnable() {
    Init().Forget();
}

engine::Task<void> BoxManager::HandleState() {
    // Each image is compared with the one state, so at most one is visible; an unset image is
    // skipped.
    Show(closeImage.get(), state == DoorState::Close);
    Show(pendingImage.get(), state == DoorState::Pending);
    Show(openImage.get(), state == DoorState::Open);
    co_return;
}

engine::Task<void> BoxManager::Init() {
    state = DoorState::Close;
    engine::Task<void> shown = HandleState();
    co_await shown;
}

}  // namespace game
