/*
 * Steps a camera along a row of gifts, one at a time. Awake collects the gifts under root, freezes
 * them and connects the controls; Start works out the viewing direction and selects the first
 * gift. Buttons and the number field change the selection or the turning, and Select brings
 * camera, turning and controls into line with currentTargetIndex.
 */
#include "game/DevTools/GIftPreviewUI.h"

#include "game/Level/Gifts/ElementPrefab.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/events/Delegate.h"
#include "engine/log/Debug.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Text.h"

#include <fmt/format.h>
#include <glm/geometric.hpp>

#include <algorithm>
#include <charconv>

namespace game {

void GIftPreviewUI::Awake() {
    targets.clear();
    engine::GameObject* rootObject = root.get();
    if (!rootObject) {
        engine::Debug::LogWarning("[GIftPreviewUI] Root is not assigned.");
    } else {
        for (ElementPrefab* gift : rootObject->GetComponentsInChildren<ElementPrefab>(false)) {
            targets.emplace_back(gift->transform());
            for (engine::Rigidbody* body :
                 gift->gameObject()->GetComponentsInChildren<engine::Rigidbody>(true)) {
                // Stopped first and then made kinematic, so the gifts neither fall nor drift out
                // of their row.
                body->SetVelocity({0, 0, 0});
                body->SetAngularVelocity({0, 0, 0});
                body->SetIsKinematic(true);
            }
            engine::Debug::Log(fmt::format("[GIftPreviewUI] Found element: {}, level: {}",
                                           gift->gameObject()->name(), gift->level));
        }
    }
    if (engine::Button* b = prevBtn.get())
        b->onClick().AddListener(engine::Bind<&GIftPreviewUI::Previous>(this));
    if (engine::Button* b = nextBtn.get()) b->onClick().AddListener(engine::Bind<&GIftPreviewUI::Next>(this));
    if (engine::Button* b = rotateBtn.get())
        b->onClick().AddListener(engine::Bind<&GIftPreviewUI::ToggleRotate>(this));
    if (engine::InputField* input = gotoText.get())
        input->onEndEdit().AddListener(engine::Bind<&GIftPreviewUI::OnGotoEdited>(this));
}

void GIftPreviewUI::Start() {
    if (targets.empty()) {
        RefreshControls();
        return;
    }
    targetCamera = engine::Camera::main();
    if (engine::Camera* camera = targetCamera.get()) {
        // The direction from the first gift to the camera is kept for all gifts, so each is seen
        // from the same angle. A camera closer than 0.01 (0.0001 squared) gives no usable
        // direction, and normalizing a zero vector would fail; its backward axis is used instead.
        const glm::vec3 toCamera = camera->transform()->position() - targets[0]->position();
        cameraDirection = glm::dot(toCamera, toCamera) <= 0.0001f ? -camera->transform()->forward()
                                                                  : glm::normalize(toCamera);
    }
    Select(0);
}

void GIftPreviewUI::OnDestroy() {
    // The listeners are bound to this object and must not be called after it is gone.
    if (engine::Button* b = prevBtn.get()) b->onClick().RemoveAllListeners();
    if (engine::Button* b = nextBtn.get()) b->onClick().RemoveAllListeners();
    if (engine::Button* b = rotateBtn.get()) b->onClick().RemoveAllListeners();
    if (engine::InputField* input = gotoText.get()) input->onEndEdit().RemoveAllListeners();
    SetTurning(currentTargetIndex, false);
}

// Ignores an index out of range or a gift already destroyed, so callers need not check, even with
// an empty list.
void GIftPreviewUI::SetTurning(int index, bool turning) {
    if (index < 0 || index >= Count()) return;
    engine::Transform* target = targets[static_cast<std::size_t>(index)].get();
    if (!target) return;
    if (ElementPrefab* gift = target->gameObject()->GetComponent<ElementPrefab>())
        gift->SetRotateItem(turning);
}

void GIftPreviewUI::Select(int index) {
    if (targets.empty()) return;
    // The old gift has to stop before the index changes, or it would go on turning unselected.
    SetTurning(currentTargetIndex, false);
    // With 8 gifts, index 998 becomes 7 and -1 becomes 0. The empty check above matters here,
    // since clamp needs an upper bound that is not below 0.
    currentTargetIndex = std::clamp(index, 0, Count() - 1);
    engine::Transform* target = targets[static_cast<std::size_t>(currentTargetIndex)].get();
    if (engine::Camera* camera = targetCamera.get(); camera && target)
        camera->transform()->SetPosition(target->position() +
                                         cameraDirection * std::max(cameraDistance, 0.1f));
    if (isRotating) SetTurning(currentTargetIndex, true);
    RefreshControls();
}

void GIftPreviewUI::ToggleRotate() {
    isRotating = !isRotating;
    // isRotating outlives the selection: Select sets the next gift turning if it is on.
    SetTurning(currentTargetIndex, isRotating);
}

void GIftPreviewUI::OnGotoEdited(const std::string& text) {
    int number = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, number);
    // The whole text must be a number: "12a" stops early and an empty field yields an error. "7"
    // selects index 6, as the field counts from 1.
    if (ec != std::errc() || ptr != end) {
        RefreshControls();  // unreadable: the shown number comes back
        return;
    }
    Select(number - 1);
}

void GIftPreviewUI::RefreshControls() {
    const bool any = !targets.empty();
    if (engine::Button* b = prevBtn.get()) b->SetInteractable(any && currentTargetIndex > 0);
    if (engine::Button* b = nextBtn.get()) b->SetInteractable(any && currentTargetIndex < Count() - 1);
    if (engine::Button* b = rotateBtn.get()) b->SetInteractable(any);
    if (engine::InputField* input = gotoText.get()) {
        input->SetInteractable(any);
        // Set without notifying, so writing the number back does not come in as a new edit.
        input->SetTextWithoutNotify(any ? std::to_string(currentTargetIndex + 1) : "");
    }
}

}  // namespace game
