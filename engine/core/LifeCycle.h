// Internal: the life-cycle transitions shared by GameObject, Component, scenes and cloning.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

#include <functional>
#include <memory>
#include <vector>

namespace engine {

struct LifeCycle {
    // Runs a callback of game code; an exception is logged with the component as context.
    static void Guard(Component* c, const char* what, const std::function<void()>& fn);

    static void Awake(Component* c);
    static void Enable(Component* c);
    static void Disable(Component* c);
    // Awake (once) and OnEnable when the component's object is active in the hierarchy.
    static void Wake(Component* c);
    static void WakeObject(GameObject* go);
    static void SleepObject(GameObject* go);
    // Recomputes activeInHierarchy below `root` (inclusive) and runs the callbacks of what changed.
    static void RefreshActive(GameObject* root);
    // Pre-order list of an object and its descendants.
    static void Collect(GameObject* root, std::vector<std::shared_ptr<GameObject>>& out);
    // A new object while a ConstructionScope is open waits for the scope to end.
    static bool DeferWake(GameObject* go);
};

}  // namespace engine
