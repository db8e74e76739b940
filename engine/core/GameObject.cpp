/*
 * Builds scene objects, links them into the hierarchy and takes them apart again. Parents hold
 * their children and components through shared pointers, while the links back up are raw and have
 * to be reset whenever something moves. Changes to active or enabled flags are stored here, then
 * handed to LifeCycle, which runs the callbacks. Destruction disables the whole subtree, runs
 * OnDestroy, detaches the top object and only then marks everything dead. The downward searches
 * share one pre-order walk.
 */
#include "engine/core/GameObject.h"

#include "engine/core/LifeCycle.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/log/Debug.h"

#include <algorithm>

namespace engine {

GameObject* GameObject::Create(std::string name, Transform* parent) {
    auto go = std::make_shared<GameObject>(std::move(name), nullptr);
    GameObject* raw = go.get();
    auto transform = std::make_shared<Transform>();
    transform->gameObject_ = raw;
    // Set by hand because the transform skips AttachComponent; LifeCycle::Awake then returns early
    // for it.
    transform->awoken_ = true;
    raw->transform_ = transform.get();
    raw->components_.push_back(std::move(transform));
    if (parent) {
        // A destroyed parent throws here, before anything links to the new object, so `go` frees
        // it on the way out.
        parent->CheckAlive();
        parent->InsertChild(go, parent->childCount());
        raw->activeInHierarchy_ = parent->gameObject_->activeInHierarchy_;
    } else {
        Scene* scene = SceneManager::TargetScene();
        scene->AddRoot(go);
        raw->activeInHierarchy_ = scene->isLoaded();
    }
    LifeCycle::DeferWake(raw);
    return raw;
}

GameObject::GameObject(std::string name, Transform*) : Object(std::move(name)) {}
GameObject::~GameObject() = default;

Transform* GameObject::transform() const {
    CheckAlive();
    return transform_;
}

// Wakes the component at once only if the object is active and no construction scope defers it. On
// an inactive object it just joins the list, and RefreshActive wakes it when the object becomes
// active.
Component* GameObject::AttachComponent(std::shared_ptr<Component> component) {
    CheckAlive();
    NoteHierarchyChange();
    Component* raw = component.get();
    if (auto t = std::dynamic_pointer_cast<Transform>(component)) {
        // A specialised transform (a RectTransform) takes the place of the plain one.
        ReplaceTransform(std::move(t));
        return raw;
    }
    raw->gameObject_ = this;
    components_.push_back(std::move(component));
    if (activeInHierarchy_ && !LifeCycle::DeferWake(this)) LifeCycle::Wake(raw);
    return raw;
}

// Moves the old transform's place in the hierarchy to the new one: parent, children and local
// pose. Each child's raw parent_ must be pointed at the replacement, since the old transform is
// marked destroyed and loses its slot in components_.
void GameObject::ReplaceTransform(std::shared_ptr<Transform> next) {
    Transform* old = transform_;
    next->gameObject_ = this;
    next->awoken_ = true;
    if (old) {
        next->parent_ = old->parent_;
        next->children_ = std::move(old->children_);
        old->children_.clear();
        next->localPosition_ = old->localPosition_;
        next->localRotation_ = old->localRotation_;
        next->localScale_ = old->localScale_;
        for (auto& child : next->children_) child->transform_->parent_ = next.get();
        old->MarkDestroyed();
    }
    transform_ = next.get();
    // Slot 0 is overwritten rather than a new entry added, which keeps the transform first and
    // leaves the object with just one.
    if (!components_.empty())
        components_[0] = next;
    else
        components_.push_back(next);
    next->Invalidate();
    next->OnParentChangedInternal();
}

void GameObject::RemoveComponent(Component* component) {
    auto it = std::find_if(components_.begin(), components_.end(),
                           [&](const auto& c) { return c.get() == component; });
    if (it == components_.end()) return;
    NoteHierarchyChange();
    // The component may be running its own method, as when Component::DestroyNow calls this, so
    // its memory has to outlast the erase.
    detail::KeepUntilEndOfFrame(*it);
    components_.erase(it);
}

GameObject* GameObject::ParentObject() const {
    return (transform_ && transform_->parent_) ? transform_->parent_->gameObject_ : nullptr;
}

// Only roots carry scene_, so the search climbs to the topmost object first. For a child three
// levels down, it is the root's pointer that is returned.
Scene* GameObject::scene() const {
    const GameObject* go = this;
    while (GameObject* p = go->ParentObject()) go = p;
    return go->scene_;
}

void GameObject::SetActive(bool value) {
    CheckAlive();
    // Setting the same value again runs no callbacks and leaves the hierarchy revision alone.
    if (activeSelf_ == value) return;
    activeSelf_ = value;
    NoteHierarchyChange();
    LifeCycle::RefreshActive(this);
}

GameObject* GameObject::Find(std::string_view name) {
    GameObject* found = nullptr;
    VisitLoadedObjects(false, [&](GameObject* go) {
        if (go->RawName() == name) found = go;
        // The answer means "keep walking", so the first match ends the search across all scenes.
        return found == nullptr;
    });
    return found;
}

// The top object and its descendants are held by shared pointers throughout, so callbacks that
// destroy or detach parts of the tree can't free them midway.
void GameObject::DestroyNow() {
    if (IsDestroyed()) return;
    auto self = std::static_pointer_cast<GameObject>(shared_from_this());
    detail::KeepUntilEndOfFrame(self);
    std::vector<std::shared_ptr<GameObject>> objects;
    LifeCycle::Collect(this, objects);
    // Every OnDisable in the subtree comes before the first OnDestroy.
    for (auto& go : objects) LifeCycle::SleepObject(go.get());
    for (auto& go : objects) {
        auto components = go->components_;
        for (const auto& c : components) {
            // A component that was never awoken, for instance on an object that was never active,
            // gets no OnDestroy.
            if (c->awoken_ && !c->IsDestroyed() && !dynamic_cast<Transform*>(c.get())) {
                LifeCycle::Guard(c.get(), "OnDestroy", [&] { c->OnDestroy(); });
            }
        }
    }
    // Detach from the parent or the scene.
    if (Transform* parent = transform_->parent_) {
        parent->RemoveChild(this);
        transform_->parent_ = nullptr;
        // A parent that is already dead gets no notice; on a live one, only components whose
        // enable has run are told.
        if (!parent->IsDestroyed() && parent->gameObject_ && !parent->gameObject_->IsDestroyed()) {
            auto siblings = parent->gameObject_->components_;
            for (const auto& c : siblings) {
                if (c->enableCalled_) {
                    LifeCycle::Guard(c.get(), "OnTransformChildrenChanged",
                                     [&] { c->OnTransformChildrenChanged(); });
                }
            }
        }
    } else if (scene_) {
        scene_->RemoveRoot(this);
        scene_ = nullptr;
    }
    // An OnDestroy may have enabled a component of the tree again; it leaves the frame lists here, or
    // its entry would outlive the component.
    for (auto& go : objects) LifeCycle::SleepObject(go.get());
    // Marking comes last, because CheckAlive throws on a marked object and the callbacks above may
    // still use the tree.
    for (auto& go : objects) {
        for (const auto& c : go->components_) c->MarkDestroyed();
        go->activeInHierarchy_ = false;
        go->MarkDestroyed();
    }
}

// Removal comes last because OnDisable and OnDestroy may still need the owner and its component
// list.
void Component::DestroyNow() {
    if (IsDestroyed()) return;
    LifeCycle::Disable(this);
    if (awoken_) LifeCycle::Guard(this, "OnDestroy", [this] { OnDestroy(); });
    MarkDestroyed();
    if (gameObject_) gameObject_->RemoveComponent(this);
}

Transform* Component::transform() const {
    CheckAlive();
    return gameObject_ ? gameObject_->transform_ : nullptr;
}

void Component::SetEnabled(bool value) {
    CheckAlive();
    if (enabled_ == value) return;
    enabled_ = value;
    GameObject::NoteHierarchyChange();
    // Here only the flag is stored. Wake reads enabled_ later, when the object becomes active or
    // the component is first woken.
    if (!gameObject_ || !gameObject_->activeInHierarchy() || !awoken_) return;
    if (value)
        LifeCycle::Enable(this);
    else
        LifeCycle::Disable(this);
}

bool Component::isActiveAndEnabled() const {
    return !IsDestroyed() && enabled_ && gameObject_ && gameObject_->activeInHierarchy();
}

}  // namespace engine

namespace engine {

// A skipped subtree answers true, so its siblings are still visited; false is passed up through
// every level and ends the walk. The loop runs over the live child list, so `visit` must leave
// that list unchanged.
bool GameObject::VisitHierarchy(bool includeInactive, const std::function<bool(GameObject*)>& visit) const {
    if (IsDestroyed()) return true;
    if (!includeInactive && !activeInHierarchy()) return true;
    if (!visit(const_cast<GameObject*>(this))) return false;
    for (const auto& child : transform_->children_) {
        if (!child->VisitHierarchy(includeInactive, visit)) return false;
    }
    return true;
}

void GameObject::VisitLoadedObjects(bool includeInactive, const std::function<bool(GameObject*)>& visit) {
    for (Scene* scene : Scene::LoadedScenesIncludingPersistent()) {
        for (GameObject* root : scene->GetRootGameObjects()) {
            if (!root->VisitHierarchy(includeInactive, visit)) return;
        }
    }
}

namespace detail {

const std::vector<std::shared_ptr<Component>>* ComponentsOf(const GameObject* go) {
    return &go->components();
}

// A null object is simply an empty walk. A false answer from `visit` skips the remaining
// components and also stops the hierarchy walk.
void VisitComponentsBelow(const GameObject* go, bool includeInactive,
                          const std::function<bool(Component*)>& visit) {
    if (!go) return;
    go->VisitHierarchy(includeInactive, [&](GameObject* g) {
        for (const auto& c : g->components()) {
            if (!c->IsDestroyed() && !visit(c.get())) return false;
        }
        return true;
    });
}

void VisitComponentsAbove(const GameObject* go, bool includeInactive,
                          const std::function<bool(Component*)>& visit) {
    for (const GameObject* g = go; g;
         g = g->transform()->parent() ? g->transform()->parent()->gameObject() : nullptr) {
        // An inactive object is passed over but the climb goes on: from an inactive child of an
        // active parent, the parent's components are still visited.
        if (!includeInactive && !g->activeInHierarchy()) continue;
        for (const auto& c : g->components()) {
            if (!c->IsDestroyed() && !visit(c.get())) return;
        }
    }
}

}  // namespace detail
}  // namespace engine
