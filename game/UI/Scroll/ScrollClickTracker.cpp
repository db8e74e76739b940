/*
 * Holds the state of one press: NotePress resets it, NoteDrag can only set hasMoved.
 */
#include "game/UI/Scroll/ScrollClickTracker.h"

#include "game/UI/Scroll/ScrollConflict.h"

namespace game {

namespace sc = scroll_conflict;

float ScrollClickTracker::EffectiveThreshold() const {
    return sc::EffectiveThreshold(clickMoveThreshold);
}

void ScrollClickTracker::NotePress(const engine::PointerEventData& e) {
    if (!sc::IsPrimary(e)) return;
    hasMoved = false;
    pointerDownPosition = e.position;
}

// After the first crossing it returns false until the next primary press, even if the pointer
// comes back to its start.
bool ScrollClickTracker::NoteDrag(const engine::PointerEventData& e) {
    if (hasMoved || !sc::IsPrimary(e)) return false;
    hasMoved = sc::MovedBeyond(pointerDownPosition, e.position, EffectiveThreshold());
    return hasMoved;
}

}  // namespace game
