// Beside an ordinary button inside a scroll view: drags that start on the button scroll the view, and a
// press that moved beyond the threshold is no click.
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/EventHandlers.h"

#include <glm/vec2.hpp>

namespace game {

class ButtonScrollConflictGuard : public engine::ComponentBase<ButtonScrollConflictGuard>,
                                  public engine::IPointerDownHandler,
                                  public engine::IPointerClickHandler,
                                  public engine::IInitializePotentialDragHandler,
                                  public engine::IBeginDragHandler,
                                  public engine::IDragHandler,
                                  public engine::IEndDragHandler {
  public:
    // Screen pixels; 0 or less: the event system's drag threshold.
    float clickMoveThreshold = 0;
    bool hasMoved = false;
    glm::vec2 pointerDownPosition{0, 0};

    [[nodiscard]] float EffectiveThreshold() const;

    void OnPointerDown(engine::PointerEventData& e) override;
    void OnPointerClick(engine::PointerEventData& e) override;
    void OnInitializePotentialDrag(engine::PointerEventData& e) override;
    void OnBeginDrag(engine::PointerEventData& e) override;
    void OnDrag(engine::PointerEventData& e) override;
    void OnEndDrag(engine::PointerEventData& e) override;
};

}  // namespace game
