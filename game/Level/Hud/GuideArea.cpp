/*
 * Shows a hand over a control, pulses it and forwards clicks to what lies below. Each accepted
 * ShowGuide gets its own cancellation source covering its two waits; HideGuide and destruction
 * cancel it, which ends the waiting coroutine early. A click hides the hand before it is passed
 * on.
 */
#include "game/Level/Hud/GuideArea.h"

#include "engine/async/Async.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Debug.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/Image.h"

#include <vector>

namespace game {

bool GuideArea::IsGuideShowing() const {
    const engine::Image* hand = handIcon.get();
    return hand && hand->gameObject()->activeInHierarchy();
}

void GuideArea::OnEnable() {
    // A hand left active would count as showing, and ShowGuide would ignore the next request.
    if (engine::Image* hand = handIcon.get()) hand->gameObject()->SetActive(false);
}

void GuideArea::OnDestroy() {
    // A waiting ShowGuide then leaves through its catch block instead of going on with a destroyed
    // area.
    CancelAutoHide();
}

void GuideArea::CancelAutoHide() {
    if (!autoHideTokenSource_) return;
    autoHideTokenSource_->Cancel();
    autoHideTokenSource_.reset();
}

engine::Task<void> GuideArea::ShowGuide(engine::Transform* targetPos, float duration) {
    engine::Image* hand = handIcon.get();
    if (!hand || IsGuideShowing() || !gameObject()->activeInHierarchy()) co_return;
    CancelAutoHide();
    autoHideTokenSource_ = std::make_shared<engine::CancellationTokenSource>();
    const engine::CancellationToken token = autoHideTokenSource_->Token();

    engine::Transform* handTransform = hand->transform();
    // An earlier endless pulse would otherwise compete with the new growth from 0.1 to 1.
    engine::Tweens::Kill(handTransform);
    handTransform->SetLocalScale(glm::vec3(0.1f));
    hand->gameObject()->SetActive(true);
    if (targetPos) handTransform->SetPosition(targetPos->position());
    engine::DOScale(handTransform, 1.0f, duration).SetEase(engine::Ease::OutBack);
    engine::DOFade(hand, 1.0f, duration).SetEase(engine::Ease::OutSine);
    try {
        co_await engine::Delay(duration, engine::Clock::Game, token);
    } catch (const engine::OperationCanceledException&) {
        co_return;
    }
    engine::Ref<engine::Transform> live = handTransform;
    if (!live) co_return;
    // With -1 loops the scale swings between 1 and 0.9 until HideGuide kills the tween.
    engine::DOScale(handTransform, kPulseScale, kPulseSeconds)
        .SetEase(engine::Ease::InOutSine)
        .SetLoops(-1, engine::LoopType::Yoyo);
    // Without automatic hiding the coroutine ends here while the pulse keeps running.
    if (!isGuideAutoHide) co_return;
    try {
        co_await engine::Delay(autoHideDelay, engine::Clock::Game, token);
    } catch (const engine::OperationCanceledException&) {
        co_return;
    }
    HideGuide();
}

void GuideArea::HideGuide() {
    engine::Debug::Log("[GuideArea] Hiding guide...");
    engine::Image* hand = handIcon.get();
    if (!hand) return;
    // The fade belongs to the image and the scaling to its transform, so both targets need a kill.
    engine::Tweens::Kill(hand);
    engine::Tweens::Kill(hand->transform());
    hand->gameObject()->SetActive(false);
    CancelAutoHide();
}

void GuideArea::OnPointerClick(engine::PointerEventData& eventData) {
    if (IsGuideShowing()) HideGuide();
    if (hideRootAfterClick) gameObject()->SetActive(false);
    PassClickOn(eventData);
}

void GuideArea::PassClickOn(engine::PointerEventData& eventData) {
    engine::EventSystem* events = engine::EventSystem::current();
    if (!events) return;
    std::vector<engine::RaycastResult> hits;
    events->RaycastAll(eventData.position, hits);
    // Hits are tried in order until one has a click handler; only that one gets the click.
    // Skipping the area's own objects keeps the click from coming back to OnPointerClick without
    // end.
    for (const engine::RaycastResult& hit : hits) {
        engine::GameObject* object = hit.gameObject.get();
        if (!object) continue;
        // The area itself and whatever lies inside it are not the control below.
        if (object == gameObject() || object->transform()->IsChildOf(transform())) continue;
        engine::GameObject* receiver =
            engine::ExecuteEvents::GetEventHandler<engine::IPointerClickHandler>(object);
        // Plain decoration without a handler is passed over and does not swallow the click.
        if (!receiver) continue;
        engine::ExecuteEvents::Execute<engine::IPointerClickHandler>(
            receiver, eventData, &engine::IPointerClickHandler::OnPointerClick);
        return;
    }
}

}  // namespace game
