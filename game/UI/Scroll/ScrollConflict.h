// The drag-versus-click rule shared by the scroll-conflict guard and the priority button: a press that
// moved further than the threshold is a drag, and drags go on to the nearest scroll view above.
#pragma once

#include "engine/ui/PointerEventData.h"

#include <glm/vec2.hpp>

#include <string>
#include <string_view>

namespace engine {
class Component;
}

namespace game::scroll_conflict {

// The setting when above 0; otherwise the event system's drag threshold; 10 without an event system.
float EffectiveThreshold(float clickMoveThreshold);
bool IsPrimary(const engine::PointerEventData& e);
bool MovedBeyond(glm::vec2 from, glm::vec2 to, float threshold);

enum class Kind { InitializePotentialDrag, BeginDrag, Drag, EndDrag };
// Hands the event to the nearest scroll view on `from`'s object or above, logging under `prefix`.
void Forward(const engine::Component* from, std::string_view prefix, Kind kind, engine::PointerEventData& e);
std::string Position(glm::vec2 p);

}  // namespace game::scroll_conflict
