#include "engine/ui/EventTrigger.h"

namespace engine {

void EventTrigger::AddListener(EventTriggerType type, Delegate<void(PointerEventData&)> fn) {
    for (auto& e : triggers_) {
        if (e.eventID == type) {
            e.callback.AddListener(std::move(fn));
            return;
        }
    }
    Entry entry;
    entry.eventID = type;
    entry.callback.AddListener(std::move(fn));
    triggers_.push_back(std::move(entry));
}

}  // namespace engine
