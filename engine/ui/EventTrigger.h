// Receives every pointer event on its object and calls the callbacks registered per event kind.
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/UIEvent.h"

#include <vector>

namespace engine {

enum class EventTriggerType {
    PointerEnter = 0,
    PointerExit = 1,
    PointerDown = 2,
    PointerUp = 3,
    PointerClick = 4,
    Drag = 5,
    Drop = 6,
    Scroll = 7,
    InitializePotentialDrag = 12,
    BeginDrag = 13,
    EndDrag = 14,
};

class EventTrigger : public ComponentBase<EventTrigger>, public IAllPointerHandlers {
  public:
    struct Entry {
        EventTriggerType eventID = EventTriggerType::PointerClick;
        UIEvent<PointerEventData&> callback;
    };

    std::vector<Entry>& triggers() { return triggers_; }
    // Adds a callback for a kind (creating its entry when missing).
    void AddListener(EventTriggerType type, Delegate<void(PointerEventData&)> fn);

    // OnPointerEnter, OnPointerClick, ...: each raises the callbacks of its kind.
#define ZEPHRIN_TRIGGER_RAISE(Name)               \
    void On##Name(PointerEventData& e) override { \
        Raise(EventTriggerType::Name, e);         \
    }
    ZEPHRIN_POINTER_EVENTS(ZEPHRIN_TRIGGER_RAISE)
#undef ZEPHRIN_TRIGGER_RAISE

  private:
    void Raise(EventTriggerType type, PointerEventData& e) {
        for (auto& entry : triggers_)
            if (entry.eventID == type) entry.callback.Invoke(e);
    }
    std::vector<Entry> triggers_;
};

}  // namespace engine
