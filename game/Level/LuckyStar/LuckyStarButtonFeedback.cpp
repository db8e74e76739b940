/*
 * Plays the press motion of a button's face as scale and position tweens between a stored rest
 * pose and a pressed pose. A left press on an interactable button starts the sink, and pointer up,
 * pointer exit and the per-frame check all end in the same release. The pressed flag gates that
 * release, so an exit followed by an up springs back once.
 */
#include "game/Level/LuckyStar/LuckyStarButtonFeedback.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"

namespace game {

void LuckyStarButtonFeedback::Awake() {
    button = gameObject()->GetComponent<engine::Button>();
    CaptureRest();
}

engine::RectTransform* LuckyStarButtonFeedback::FaceRect() const {
    if (Face) return Face.get();
    return gameObject()->GetComponent<engine::RectTransform>();
}

void LuckyStarButtonFeedback::CaptureRest() {
    // Keeping the first pose matters when a press lands during the spring back: reading the face
    // then would store a half-returned pose as rest, and the face would creep with each quick tap.
    engine::RectTransform* face = FaceRect();
    // The pose belongs to the face it was read from: one set after Awake is read anew.
    if (!face || (hasRestPose && restOf_.get() == face)) return;
    restScale = face->localScale();
    restPosition = face->localPosition();
    restOf_ = face;
    hasRestPose = true;
}

void LuckyStarButtonFeedback::OnPointerDown(engine::PointerEventData& eventData) {
    if (eventData.button != engine::PointerEventData::InputButton::Left) return;
    engine::Button* b = button.get();
    if (!b || !b->interactable()) return;
    engine::RectTransform* face = FaceRect();
    if (!face) return;
    CaptureRest();
    pressed_ = true;
    // Clears a spring back still under way, which would otherwise pull against the two tweens
    // started below.
    engine::Tweens::Kill(face);
    // Real time: the offer runs while game time is frozen.
    motion = engine::DOScale(face, restScale * PressedScale, PressSeconds)
                 .SetEase(engine::Ease::OutQuad)
                 .SetUpdate(true);
    // Offsets from the stored rest, not from the current place: a rest y of 20 goes to 15, however
    // far the last release had come.
    engine::DOLocalMove(face, restPosition - glm::vec3(0, PressedDrop, 0), PressSeconds).SetUpdate(true);
}

void LuckyStarButtonFeedback::OnPointerUp(engine::PointerEventData&) {
    Release();
}

void LuckyStarButtonFeedback::OnPointerExit(engine::PointerEventData&) {
    Release();
}

void LuckyStarButtonFeedback::Release() {
    if (!pressed_) return;
    pressed_ = false;
    engine::RectTransform* face = FaceRect();
    if (!face || !hasRestPose) return;
    motion.Kill();
    // `motion` holds the scale tween alone, so the move tween is stopped through its target.
    engine::Tweens::Kill(face);
    motion = engine::DOScale(face, restScale, ReleaseSeconds).SetEase(engine::Ease::OutBack).SetUpdate(true);
    engine::DOLocalMove(face, restPosition, ReleaseSeconds).SetUpdate(true);
}

void LuckyStarButtonFeedback::LateUpdate() {
    if (!pressed_) return;
    const engine::Button* b = button.get();
    if (!b || !b->interactable() || !engine::Application::isFocused()) Release();
}

void LuckyStarButtonFeedback::ResetPresentation() {
    motion.Kill();
    pressed_ = false;
    engine::RectTransform* face = FaceRect();
    if (!face || !hasRestPose) return;
    if (restOf_.get() != face) {
        CaptureRest();  // a face set since: where it stands now is its rest
        return;
    }
    // The tweens go first, since one left running would overwrite the pose set here.
    engine::Tweens::Kill(face);
    face->SetLocalScale(restScale);
    face->SetLocalPosition(restPosition);
}

}  // namespace game
