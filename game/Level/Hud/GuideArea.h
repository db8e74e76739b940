// A click-catching area over a screen with a pulsing hand that points at one control: the hand shows
// on request and hides after a delay or on a click, and every click goes on to the control below the
// area, so the player can still tap what the hand points at.
#pragma once

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/object/Ref.h"
#include "engine/ui/EventHandlers.h"

#include <memory>

namespace engine {
class Image;
class Transform;
}  // namespace engine

namespace game {

class GuideArea : public engine::ComponentBase<GuideArea>, public engine::IPointerClickHandler {
  public:
    static constexpr float kPulseScale = 0.9f;
    static constexpr float kPulseSeconds = 0.5f;

    engine::Ref<engine::Image> handIcon;
    bool isGuideAutoHide = true;
    float autoHideDelay = 2.0f;
    bool hideRootAfterClick = false;

    // The hand counts as showing while its object is active in the hierarchy.
    [[nodiscard]] bool IsGuideShowing() const;
    // Shows the hand (at `targetPos`'s world position when given), grows and fades it in over
    // `duration` of game time, then pulses it. Completes after the automatic hide (or its
    // cancellation), once the pulse has started when automatic hiding is off, or at once when the
    // request is ignored (hand already showing, area inactive).
    engine::Task<void> ShowGuide(engine::Transform* targetPos, float duration);
    void HideGuide();
    // Hides the hand (and the area when asked), then passes the click to the first control below.
    void OnPointerClick(engine::PointerEventData& eventData) override;

  protected:
    void OnEnable() override;
    void OnDestroy() override;

  private:
    void PassClickOn(engine::PointerEventData& eventData);
    void CancelAutoHide();

    std::shared_ptr<engine::CancellationTokenSource> autoHideTokenSource_;
};

}  // namespace game
