// Sends an event to the handlers of an object (Execute) or to the nearest object up the hierarchy that
// has a handler of that kind (ExecuteHierarchy), catching and logging what a handler throws.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Debug.h"

#include <exception>
#include <functional>

namespace engine {

class ExecuteEvents {
  public:
    template <class Handler>
    static bool CanHandle(GameObject* go) {
        if (!go || go->IsDestroyed() || !go->activeInHierarchy()) return false;
        for (const auto& c : go->components()) {
            if (c->IsDestroyed() || !c->isActiveAndEnabled()) continue;
            if (dynamic_cast<Handler*>(c.get())) return true;
        }
        return false;
    }

    // Calls `fn` on every enabled handler of that kind on the object; true when there was one.
    template <class Handler>
    static bool Execute(GameObject* go, PointerEventData& data, void (Handler::*fn)(PointerEventData&)) {
        if (!go || go->IsDestroyed() || !go->activeInHierarchy()) return false;
        auto comps = go->components();  // a handler may add or remove components
        bool any = false;
        for (const auto& c : comps) {
            if (c->IsDestroyed() || !c->isActiveAndEnabled()) continue;
            if (auto* h = dynamic_cast<Handler*>(c.get())) {
                any = true;
                try {
                    (h->*fn)(data);
                } catch (...) {
                    Debug::LogException(std::current_exception(), c.get());
                }
            }
        }
        return any;
    }

    // The object itself or its nearest ancestor with an enabled handler of that kind.
    template <class Handler>
    static GameObject* GetEventHandler(GameObject* go) {
        for (GameObject* g = go; g; g = ParentOf(g))
            if (CanHandle<Handler>(g)) return g;
        return nullptr;
    }

    // Sends to GetEventHandler(go); returns the object that handled it, or null.
    template <class Handler>
    static GameObject* ExecuteHierarchy(GameObject* go, PointerEventData& data,
                                        void (Handler::*fn)(PointerEventData&)) {
        GameObject* target = GetEventHandler<Handler>(go);
        if (target) Execute<Handler>(target, data, fn);
        return target;
    }

    static GameObject* ParentOf(GameObject* go) {
        if (!go || go->IsDestroyed()) return nullptr;
        Transform* p = go->transform()->parent();
        return p ? p->gameObject() : nullptr;
    }
};

}  // namespace engine
