// A button for scroll view cells: drags go to the scroll view, and only a primary press that did not
// move beyond the threshold clicks.
#pragma once

#include "engine/ui/Button.h"
#include "engine/ui/EventHandlers.h"

#include <glm/vec2.hpp>

namespace game {

class ScrollPriorityButton : public engine::ComponentBase<ScrollPriorityButton, engine::Button>,
                             public engine::IInitializePotentialDragHandler,
                             public engine::IBeginDragHandler,
                             public engine::IDragHandler,
                             public engine::IEndDragHandler {
  public:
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
