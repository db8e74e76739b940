// The press a scroll view's cell keeps track of: where the primary button went down and whether the
// pointer has since moved beyond the click threshold (the press is then a drag of the list, no click).
// The drags themselves go on to the nearest scroll view above the cell.
#pragma once

#include "engine/ui/EventHandlers.h"
#include "engine/ui/PointerEventData.h"

#include <glm/vec2.hpp>

namespace game {

class ScrollClickTracker : public engine::IInitializePotentialDragHandler,
                           public engine::IBeginDragHandler,
                           public engine::IDragHandler,
                           public engine::IEndDragHandler {
  public:
    // Screen pixels; 0 or less: the event system's drag threshold.
    float clickMoveThreshold = 0;
    bool hasMoved = false;
    glm::vec2 pointerDownPosition{0, 0};

    [[nodiscard]] float EffectiveThreshold() const;

    void OnInitializePotentialDrag(engine::PointerEventData& e) override;
    void OnEndDrag(engine::PointerEventData& e) override;

  protected:
    // `logPrefix` ("[ClassName]") leads the lines logged for the cell.
    explicit ScrollClickTracker(const char* logPrefix) : logPrefix_(logPrefix) {}

    // A primary press starts afresh at its point; other buttons leave the press alone.
    void NotePress(const engine::PointerEventData& e);
    // A primary drag's point: true when this one is the first to move the press beyond the threshold.
    bool NoteDrag(const engine::PointerEventData& e);

  private:
    const char* logPrefix_;
};

}  // namespace game
