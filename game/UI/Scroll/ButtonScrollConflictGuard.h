// Beside an ordinary button inside a scroll view: drags that start on the button scroll the view, and a
// press that moved beyond the threshold is no click.
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/EventHandlers.h"
#include "game/UI/Scroll/ScrollClickTracker.h"

namespace game {

class ButtonScrollConflictGuard : public engine::ComponentBase<ButtonScrollConflictGuard>,
                                  public engine::IPointerDownHandler,
                                  public engine::IPointerClickHandler,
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
