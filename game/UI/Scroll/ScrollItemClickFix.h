// A diagnostic for list cells: logs whether a tap on the cell was a click or the end of a drag.
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/EventHandlers.h"

#include <glm/vec2.hpp>

namespace game {

class ScrollItemClickFix : public engine::ComponentBase<ScrollItemClickFix>,
                           public engine::IPointerDownHandler,
                           public engine::IPointerUpHandler,
                           public engine::IPointerClickHandler {
  public:
    static constexpr float DRAG_THRESHOLD = 10;

    void OnPointerDown(engine::PointerEventData& e) override;
    void OnPointerUp(engine::PointerEventData& e) override;
    void OnPointerClick(engine::PointerEventData& e) override;

  private:
    glm::vec2 _pressPos{0, 0};
    bool _isDragging = false;
};

}  // namespace game
