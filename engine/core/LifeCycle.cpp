/*
 * Moves components through awake, enabled and disabled, with flags on each component ensuring that
 * a transition doesn't run twice. Wake chains Awake and Enable for one component, WakeObject and
 * SleepObject cover an object, and RefreshActive covers a subtree. Enable and Disable also keep
 * the Runtime's lists in step. Callbacks can change the very state being walked, so the loops work
 * on copies and check again before acting.
 */
#include "engine/core/LifeCycle.h"

#include "engine/async/UnhandledException.h"

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/log/Debug.h"

namespace engine {

// The exception stops here, so one failing callback doesn't keep the other components from getting
// theirs.
void LifeCycle::Guard(Component* c, const char* what, const std::function<void()>& fn) {
    try {
        fn();
    } catch (...) {
        Debug::LogError(std::string("[") + DemangledTypeName(typeid(*c).name()) + "] " + what +
                            " failed: " + DescribeException(std::current_exception()),
                        c);
        ReportUnhandledException(std::current_exception());
    }
}

void LifeCycle::Awake(Component* c) {
    if (c->awoken_ || c->IsDestroyed()) return;
    // Set before the callback, so neither a nested call nor an Awake that throws leads to a second
    // one.
    c->awoken_ = true;
    Guard(c, "Awake", [c] { c->Awake(); });
}

void LifeCycle::Enable(Component* c) {
    if (c->enableCalled_ || !c->enabled_ || c->IsDestroyed() || !c->awoken_) return;
    // Flag and registration come before OnEnable: if it disables its own component, Disable finds
    // the flag set and undoes the registration.
    c->enableCalled_ = true;
    Runtime::RegisterActive(c);
    if (!c->started_) Runtime::AddPendingStart(c);
    Guard(c, "OnEnable", [c] { c->OnEnable(); });
}

void LifeCycle::Disable(Component* c) {
    if (!c->enableCalled_) return;
    c->enableCalled_ = false;
    Runtime::UnregisterActive(c);
    Guard(c, "OnDisable", [c] { c->OnDisable(); });
}

void LifeCycle::Wake(Component* c) {
    GameObject* go = c->gameObject_;
    if (!go || !go->activeInHierarchy()) return;
    Awake(c);
    // Awake may have deactivated the object or disabled the component.
    if (go->activeInHierarchy() && c->enabled_) Enable(c);
}

void LifeCycle::WakeObject(GameObject* go) {
    if (DeferWake(go)) return;
    auto components = go->components_;  // callbacks may add or remove components
    for (const auto& c : components) {
        // A callback may deactivate the object, and the remaining components then stay asleep.
        if (!go->activeInHierarchy()) break;
        Wake(c.get());
    }
}

void LifeCycle::SleepObject(GameObject* go) {
    auto components = go->components_;
    for (const auto& c : components) Disable(c.get());
}

void LifeCycle::Collect(GameObject* root, std::vector<std::shared_ptr<GameObject>>& out) {
    out.push_back(std::static_pointer_cast<GameObject>(root->shared_from_this()));
    for (const auto& child : root->transform_->children_) Collect(child.get(), out);
}

void LifeCycle::RefreshActive(GameObject* root) {
    // New flags for the whole subtree first, then the callbacks in pre-order.
    struct Change {
        std::shared_ptr<GameObject> go;
        bool nowActive;
    };
    std::vector<Change> changes;
    std::function<void(GameObject*, bool)> walk = [&](GameObject* go, bool parentActive) {
        // With an active parent, a root whose own flag is off gets false, and so does a child
        // whose own flag is on.
        bool active = parentActive && go->activeSelf_;
        if (active != go->activeInHierarchy_) {
            go->activeInHierarchy_ = active;
            changes.push_back({std::static_pointer_cast<GameObject>(go->shared_from_this()), active});
        }
        for (const auto& child : go->transform_->children_) walk(child.get(), active);
    };
    GameObject* parent = root->ParentObject();
    // A root has no parent to ask, so it counts as active only in a loaded scene.
    bool parentActive =
        parent ? parent->activeInHierarchy_ : (root->scene_ != nullptr && root->scene_->isLoaded());
    walk(root, parentActive);
    for (auto& change : changes) {
        if (change.go->IsDestroyed()) continue;
        // A callback may have toggled the object again; act on what holds now.
        if (change.go->activeInHierarchy_ != change.nowActive) continue;
        if (change.nowActive)
            WakeObject(change.go.get());
        else
            SleepObject(change.go.get());
    }
}

}  // namespace engine
