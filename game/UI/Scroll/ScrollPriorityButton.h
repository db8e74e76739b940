// A button for scroll view cells: drags go to the scroll view, and only a primary press that did not
// move beyond the threshold clicks.
#pragma once

#include "engine/ui/Button.h"
#include "engine/ui/EventHandlers.h"
#include "game/UI/Scroll/ScrollClickTracker.h"

namespace game {

class ScrollPriorityButton : public engine::ComponentBase<ScrollPriorityButton, engine::Button>,
                             public engine::IInitializePotentialDragHandler,
                             public engine::IBeginDragHandler,
                             public engine::IDragHandler,
                             public engine::IEndDragHandler,
                             public ScrollClickTracker {
  public:
    void OnPointerDown(engine::PointerEventData& e) override;
    void OnPointerClick(engine::PointerEventData& e) override;
    void OnInitializePotentialDrag(engine::PointerEventData& e) override;
    void OnBeginDrag(engine::PointerEventData& e) override;
    void OnDrag(engine::PointerEventData& e) override;
    void OnEndDrag(engine::PointerEventData& e) override;
};

}  // namespace game
