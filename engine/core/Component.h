// Base of every component: attached to one GameObject, with the life cycle Awake (when the object is
// first active), OnEnable, Start (before its first Update), Update, LateUpdate, FixedUpdate, OnDisable
// and OnDestroy. Derive through ComponentBase<Derived>, which supplies the copy used by Instantiate.
#pragma once

#include "engine/object/Object.h"

#include <functional>
#include <memory>
#include <vector>

namespace engine {

class Component;
class GameObject;
class Transform;

namespace detail {
// What the runtime has learnt of one component type's per-frame passes (defined in Runtime.cpp).
struct FramePassRecord;
// The component whose base Update, LateUpdate or FixedUpdate body ran last: how the runtime learns that a
// type has no override of a pass, so that it stops calling it.
inline const Component* baseFramePassReached = nullptr;
}  // namespace detail

class Component : public Object {
  public:
    Component() = default;
    ~Component() override = default;

    GameObject* gameObject() const {
        CheckAlive();
        return gameObject_;
    }
    Transform* transform() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    // Enabled, and its object active in the hierarchy.
    bool isActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;

    // A copy of this component for Instantiate (null when the type cannot be cloned).
    virtual std::shared_ptr<Component> CloneComponent() const { return nullptr; }

  protected:
    Component(const Component& other) : Object(other), enabled_(other.enabled_) {}

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTransformParentChanged() {}
    virtual void OnTransformChildrenChanged() {}

    void DestroyNow() override;
    // A component keeps its whole object.
    void KeepAcrossLoads() override;

  private:
    // The per-frame passes. A type that does not override one is called once (these bodies tell the
    // runtime so) and never again. They are private so that nothing reaches them but the runtime's own
    // call: an override may call its own base class's override (Selectable::Update()), never these.
    virtual void Update() { detail::baseFramePassReached = this; }
    virtual void LateUpdate() { detail::baseFramePassReached = this; }
    virtual void FixedUpdate() { detail::baseFramePassReached = this; }

    friend class GameObject;
    friend class Runtime;
    friend class Transform;
    friend struct LifeCycle;
    friend struct RegistryAccess;
    friend struct StartAccess;
    friend struct CloneSupport;

    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableCalled_ = false;  // OnEnable ran and OnDisable has not
    bool pendingStart_ = false;
    // Places in the runtime's lists: every active component, then those of each pass it takes part in.
    int registryIndex_[4] = {-1, -1, -1, -1};
    detail::FramePassRecord* framePasses_ = nullptr;
};

// Supplies CloneComponent for Derived (which must be copyable): class Foo : public ComponentBase<Foo>.
template <class Derived, class Base = Component>
class ComponentBase : public Base {
  public:
    using Base::Base;
    std::shared_ptr<Component> CloneComponent() const override {
        return std::make_shared<Derived>(static_cast<const Derived&>(*this));
    }
};

namespace detail {
// Non-template access to an object's components, so this header needs no GameObject definition.
const std::vector<std::shared_ptr<Component>>* ComponentsOf(const GameObject* go);
// Visits the components of an object and its descendants (pre-order); stop by answering false.
void VisitComponentsBelow(const GameObject* go, bool includeInactive,
                          const std::function<bool(Component*)>& visit);
void VisitComponentsAbove(const GameObject* go, bool includeInactive,
                          const std::function<bool(Component*)>& visit);
}  // namespace detail

template <class T>
T* Component::GetComponent() const {
    if (!gameObject_) return nullptr;
    for (const auto& c : *detail::ComponentsOf(gameObject_)) {
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyed()) return t;
    }
    return nullptr;
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    T* found = nullptr;
    detail::VisitComponentsBelow(gameObject_, includeInactive, [&](Component* c) {
        found = dynamic_cast<T*>(c);
        return found == nullptr;
    });
    return found;
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
    T* found = nullptr;
    detail::VisitComponentsAbove(gameObject_, includeInactive, [&](Component* c) {
        found = dynamic_cast<T*>(c);
        return found == nullptr;
    });
    return found;
}

}  // namespace engine
