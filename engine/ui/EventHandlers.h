// The pointer handler interfaces a component implements to receive events from the event system.
// A handler on an object also receives the events of its children that have no handler of that kind.
#pragma once

#include "engine/ui/PointerEventData.h"

namespace engine {

struct IEventSystemHandler {
    virtual ~IEventSystemHandler() = default;
};

// Every pointer event kind, once: Name gives the interface IName##Handler with the method OnName, and
// the EventTrigger kind EventTriggerType::Name.
#define ZEPHRIN_POINTER_EVENTS(X) \
    X(PointerEnter)               \
    X(PointerExit)                \
    X(PointerDown)                \
    X(PointerUp)                  \
    X(PointerClick)               \
    X(InitializePotentialDrag)    \
    X(BeginDrag)                  \
    X(Drag)                       \
    X(EndDrag)                    \
    X(Drop)                       \
    X(Scroll)

// IPointerEnterHandler::OnPointerEnter, IPointerClickHandler::OnPointerClick, IDragHandler::OnDrag, ...
#define ZEPHRIN_POINTER_HANDLER(Name)                           \
    struct I##Name##Handler : virtual IEventSystemHandler {     \
        virtual void On##Name(PointerEventData& eventData) = 0; \
    };
ZEPHRIN_POINTER_EVENTS(ZEPHRIN_POINTER_HANDLER)
#undef ZEPHRIN_POINTER_HANDLER

// Every handler interface at once, for a component that receives every kind (EventTrigger).
// clang-format off
#define ZEPHRIN_POINTER_BASE(Name) , I##Name##Handler
struct IAllPointerHandlers : virtual IEventSystemHandler ZEPHRIN_POINTER_EVENTS(ZEPHRIN_POINTER_BASE) {};
#undef ZEPHRIN_POINTER_BASE
// clang-format on

// A component that can refuse ray-cast hits at some points of its object (round buttons, masks, groups).
struct ICanvasRaycastFilter {
    virtual ~ICanvasRaycastFilter() = default;
    virtual bool IsRaycastLocationValid(glm::vec2 screenPoint, const Camera* eventCamera) = 0;
};

}  // namespace engine
