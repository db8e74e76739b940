/*
 * Handles pointer events beside a button so that dragging it scrolls the list. A primary press
 * resets hasMoved, a drag sets it and is forwarded through scroll_conflict, and the click handler
 * then uses up the event if the press has moved. Nothing clears hasMoved at the end of a drag; it
 * holds until the next primary press.
 */
#include "game/UI/Scroll/ButtonScrollConflictGuard.h"

#include "engine/log/Debug.h"
#include "game/UI/Scroll/ScrollConflict.h"

#include <fmt/format.h>

namespace game {

namespace sc = scroll_conflict;

namespace {
constexpr const char* kPrefix = "[ButtonScrollConflictGuard]";
}

void ButtonScrollConflictGuard::OnPointerDown(engine::PointerEventData& e) {
    engine::Debug::Log(fmt::format("{} OnPointerDown at position {}", kPrefix, sc::Position(e.position)));
    NotePress(e);
}

void ButtonScrollConflictGuard::OnInitializePotentialDrag(engine::PointerEventData& e) {
    sc::Forward(this, kPrefix, sc::Kind::InitializePotentialDrag, e);
}

// The start of a drag counts as movement by itself, whatever clickMoveThreshold says.
void ButtonScrollConflictGuard::OnBeginDrag(engine::PointerEventData& e) {
    if (!sc::IsPrimary(e)) return;
    hasMoved = true;
    e.eligibleForClick = false;
    sc::Forward(this, kPrefix, sc::Kind::BeginDrag, e);
}

void ButtonScrollConflictGuard::OnDrag(engine::PointerEventData& e) {
    if (!sc::IsPrimary(e)) return;
    if (NoteDrag(e)) e.eligibleForClick = false;
    sc::Forward(this, kPrefix, sc::Kind::Drag, e);
}

void ButtonScrollConflictGuard::OnEndDrag(engine::PointerEventData& e) {
    engine::Debug::Log(fmt::format("{} OnEndDrag at position {}, hasMoved: {}", kPrefix,
                                   sc::Position(e.position), hasMoved ? "True" : "False"));
    if (!sc::IsPrimary(e)) return;
    sc::Forward(this, kPrefix, sc::Kind::EndDrag, e);
}

void ButtonScrollConflictGuard::OnPointerClick(engine::PointerEventData& e) {
    engine::Debug::Log(fmt::format("{} OnPointerClick at position {}, hasMoved: {}", kPrefix,
                                   sc::Position(e.position), hasMoved ? "True" : "False"));
    // Clicks of a press that stayed put, and those of other buttons, pass through unused.
    if (sc::IsPrimary(e) && hasMoved) e.Use();
}

}  // namespace game
