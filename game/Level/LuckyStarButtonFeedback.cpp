/*
 * Changes a button face's scale and position while a pointer holds it and puts them back on
 * release or exit. Both ways out go through Release, which acts only after an accepted press.
 */
#include "game/Level/LuckyStarButtonFeedback.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

namespace game {

void LuckyStarButtonFeedback::Awake() {
    button = gameObject()->GetComponent<engine::Button>();
}

engine::RectTransform* LuckyStarButtonFeedback::FaceRect() const {
    // Without an assigned face, the object's own rectangle is animated.
    if (Face) return Face.get();
    return gameObject()->GetComponent<engine::RectTransform>();
}

void LuckyStarButtonFeedback::CaptureRest() {
    engine::RectTransform* face = FaceRect();
    // Captured once, before the first press alters the face, so a second press during a hold
    // cannot store the pressed pose as rest.
    if (hasRestPose || !face) return;
    restScale = face->localScale();
    restPosition = face->localPosition();
    hasRestPose = true;
}

void LuckyStarButtonFeedback::OnPointerDown(engine::PointerEventData&) {
    // Only the press asks for interactability; a button disabled during a hold can still return to
    // rest.
    if (button && !button->interactable()) return;
    engine::RectTransform* face = FaceRect();
    if (!face) return;
    CaptureRest();
    pressed_ = true;
    face->SetLocalScale(restScale * PressedScale);
    face->SetLocalPosition(restPosition - glm::vec3(0, PressedDrop, 0));
}

void LuckyStarButtonFeedback::OnPointerUp(engine::PointerEventData&) {
    Release();
}

void LuckyStarButtonFeedback::OnPointerExit(engine::PointerEventData&) {
    Release();
}

void LuckyStarButtonFeedback::Release() {
    if (!pressed_) return;
    ResetPresentation();
}

void LuckyStarButtonFeedback::ResetPresentation() {
    pressed_ = false;
    engine::RectTransform* face = FaceRect();
    if (!face || !hasRestPose) return;
    face->SetLocalScale(restScale);
    face->SetLocalPosition(restPosition);
}

}  // namespace game
