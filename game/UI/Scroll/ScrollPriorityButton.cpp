/*
 * Extends the engine's button so that a drag scrolls the list instead of clicking. A press goes to
 * both the tracker and the base button, drag events set hasMoved and go on through
 * scroll_conflict, and a click reaches the base button only while hasMoved is false.
 */
#include "game/UI/Scroll/ScrollPriorityButton.h"

#include "engine/log/Debug.h"
#include "game/UI/Scroll/ScrollConflict.h"

#include <fmt/format.h>

namespace game {

namespace sc = scroll_conflict;

namespace {
constexpr const char* kPrefix = "[ScrollPriorityButton]";
const char* Bool(bool v) {
    return v ? "True" : "False";
}
}  // namespace

void ScrollPriorityButton::OnPointerDown(engine::PointerEventData& e) {
    engine::Debug::Log(fmt::format("{} OnPointerDown at position {}", kPrefix, sc::Position(e.position)));
    NotePress(e);
    Button::OnPointerDown(e);
}

void ScrollPriorityButton::OnPointerClick(engine::PointerEventData& e) {
    engine::Debug::Log(fmt::format("{} OnPointerClick at position {}, hasMoved: {}", kPrefix,
                                   sc::Position(e.position), Bool(hasMoved)));
    // The click is suppressed by not calling the base, and the event itself stays unused. hasMoved
    // survives OnEndDrag, so a click that arrives after the drag is still refused.
    if (sc::IsPrimary(e) && !hasMoved) Button::OnPointerClick(e);
}

void ScrollPriorityButton::OnInitializePotentialDrag(engine::PointerEventData& e) {
    sc::Forward(this, kPrefix, sc::Kind::InitializePotentialDrag, e);
}

void ScrollPriorityButton::OnBeginDrag(engine::PointerEventData& e) {
    engine::Debug::Log(fmt::format("{} OnBeginDrag at position {}", kPrefix, sc::Position(e.position)));
    if (!sc::IsPrimary(e)) return;
    // Beginning a drag rules out the click even if the pointer is still within clickMoveThreshold.
    hasMoved = true;
    sc::Forward(this, kPrefix, sc::Kind::BeginDrag, e);
}

void ScrollPriorityButton::OnDrag(engine::PointerEventData& e) {
    engine::Debug::Log(fmt::format("{} OnDrag at position {}", kPrefix, sc::Position(e.position)));
    if (!sc::IsPrimary(e)) return;
    // The result isn't needed, as OnPointerClick reads hasMoved itself.
    NoteDrag(e);
    sc::Forward(this, kPrefix, sc::Kind::Drag, e);
}

void ScrollPriorityButton::OnEndDrag(engine::PointerEventData& e) {
    engine::Debug::Log(fmt::format("{} OnEndDrag at position {}, hasMoved: {}", kPrefix,
                                   sc::Position(e.position), Bool(hasMoved)));
    if (!sc::IsPrimary(e)) return;
    sc::Forward(this, kPrefix, sc::Kind::EndDrag, e);
}

}  // namespace game
