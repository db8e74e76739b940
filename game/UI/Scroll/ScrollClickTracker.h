// The press a scroll view's cell keeps track of: where the primary button went down and whether the
// pointer has since moved beyond the click threshold (the press is then a drag of the list, no click).
#pragma once

#include "engine/ui/PointerEventData.h"

#include <glm/vec2.hpp>

namespace game {

class ScrollClickTracker {
  public:
    // Screen pixels; 0 or less: the event system's drag threshold.
    float clickMoveThreshold = 0;
    bool hasMoved = false;
    glm::vec2 pointerDownPosition{0, 0};

    [[nodiscard]] float EffectiveThreshold() const;

  protected:
    // A primary press starts afresh at its point; other buttons leave the press alone.
    void NotePress(const engine::PointerEventData& e);
    // A primary drag's point: true when this one is the first to move the press beyond the threshold.
    bool NoteDrag(const engine::PointerEventData& e);
};

}  // namespace game
