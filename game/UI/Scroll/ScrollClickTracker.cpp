#include "game/UI/Scroll/ScrollClickTracker.h"

#include "engine/core/Component.h"
#include "engine/log/Debug.h"
#include "game/UI/Scroll/ScrollConflict.h"

#include <fmt/format.h>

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

bool ScrollClickTracker::NoteDrag(const engine::PointerEventData& e) {
    if (hasMoved || !sc::IsPrimary(e)) return false;
    hasMoved = sc::MovedBeyond(pointerDownPosition, e.position, EffectiveThreshold());
    return hasMoved;
}

// The tracker is always the base of a cell's component: its object holds the scroll view's lookup.
void ScrollClickTracker::OnInitializePotentialDrag(engine::PointerEventData& e) {
    sc::Forward(dynamic_cast<const engine::Component*>(this), logPrefix_, sc::Kind::InitializePotentialDrag,
                e);
}

void ScrollClickTracker::OnEndDrag(engine::PointerEventData& e) {
    engine::Debug::Log(fmt::format("{} OnEndDrag at position {}, hasMoved: {}", logPrefix_,
                                   sc::Position(e.position), hasMoved ? "True" : "False"));
    if (!sc::IsPrimary(e)) return;
    sc::Forward(dynamic_cast<const engine::Component*>(this), logPrefix_, sc::Kind::EndDrag, e);
}

}  // namespace game
