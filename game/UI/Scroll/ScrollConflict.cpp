/*
 * Stateless helpers that decide whether a press has become a drag and pass drag events up to a
 * ScrollRect. Callers check IsPrimary themselves, since Forward hands on whatever event it is
 * given.
 */
#include "game/UI/Scroll/ScrollConflict.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/log/Debug.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

#include <fmt/format.h>

namespace game::scroll_conflict {

float EffectiveThreshold(float clickMoveThreshold) {
    if (clickMoveThreshold > 0) return clickMoveThreshold;
    if (engine::EventSystem* es = engine::EventSystem::current())
        return static_cast<float>(es->pixelDragThreshold());
    return 10;
}

bool IsPrimary(const engine::PointerEventData& e) {
    return e.button == engine::PointerEventData::InputButton::Left;
}

// Compares squares, which spares the root. The limit itself is no movement: from (0, 0) to (6, 8)
// with threshold 10 gives 100 > 100, false.
bool MovedBeyond(glm::vec2 from, glm::vec2 to, float threshold) {
    const glm::vec2 d = to - from;
    return d.x * d.x + d.y * d.y > threshold * threshold;
}

std::string Position(glm::vec2 p) {
    return fmt::format("({:.2f}, {:.2f})", p.x, p.y);
}

void Forward(const engine::Component* from, std::string_view prefix, Kind kind, engine::PointerEventData& e) {
    // Indexed by the value of Kind, so the names must keep the order of the enum, and a new kind
    // needs a name here and a case below.
    static constexpr const char* kNames[] = {"OnInitializePotentialDrag", "OnBeginDrag", "OnDrag",
                                             "OnEndDrag"};
    engine::Debug::Log(fmt::format("{} Forwarding event '{}' to parent ScrollRect if exists.", prefix,
                                   kNames[static_cast<int>(kind)]));
    // Looked up afresh for each event, so a cell moved under another scroll view needs no update;
    // without one the event is dropped with a warning.
    engine::ScrollRect* scroll = from->gameObject()->GetComponentInParent<engine::ScrollRect>();
    if (!scroll) {
        engine::Debug::LogWarning(
            fmt::format("{} No parent ScrollRect found for {}", prefix, from->gameObject()->name()));
        return;
    }
    switch (kind) {
        case Kind::InitializePotentialDrag:
            scroll->OnInitializePotentialDrag(e);
            break;
        case Kind::BeginDrag:
            scroll->OnBeginDrag(e);
            break;
        case Kind::Drag:
            scroll->OnDrag(e);
            break;
        case Kind::EndDrag:
            scroll->OnEndDrag(e);
            break;
    }
}

}  // namespace game::scroll_conflict
