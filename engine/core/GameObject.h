// A scene object: a name, an active flag, a layer, a Transform (always its first component) and its
// other components. Root objects belong to a scene; children belong to their parent's transform.
#pragma once

#include "engine/core/Component.h"
#include "engine/object/Object.h"
#include "engine/object/Ref.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {

class Component;
class Transform;
class Scene;

class GameObject final : public Object {
  public:
    // Creates an object in the scene being built (or the active scene), under `parent` when given.
    static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);

    GameObject(std::string name, Transform* parent);
    ~GameObject() override;

    Transform* transform() const;

    template <class T>
    T* AddComponent() {
        static_assert(std::is_base_of_v<Component, T>, "AddComponent of a non-component");
        CheckAlive();
        return static_cast<T*>(AttachComponent(std::make_shared<T>()));
    }
    // Attaches a component made elsewhere (a clone); runs its life cycle as AddComponent does.
    Component* AttachComponent(std::shared_ptr<Component> component);

    template <class T>
    T* GetComponent() const {
        CheckAlive();
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyed()) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        CheckAlive();
        std::vector<T*> out;
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyed()) out.push_back(t);
        }
        return out;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        VisitHierarchy(includeInactive, [&](GameObject* go) {
            found = go->GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        VisitHierarchy(includeInactive, [&](GameObject* go) {
            for (T* t : go->GetComponents<T>()) out.push_back(t);
            return true;
        });
        return out;
    }
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const {
        for (const GameObject* go = this; go; go = go->ParentObject()) {
            if (!includeInactive && !go->activeInHierarchy()) continue;
            if (T* t = go->GetComponent<T>()) return t;
        }
        return nullptr;
    }

    // Components of type T on the objects of every loaded scene (active objects only, unless asked).
    template <class T>
    static std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
        std::vector<T*> out;
        VisitLoadedObjects(includeInactive, [&](GameObject* go) {
            for (T* t : go->GetComponents<T>()) out.push_back(t);
            return true;
        });
        return out;
    }
    template <class T>
    static T* FindObjectOfType(bool includeInactive = false) {
        T* found = nullptr;
        VisitLoadedObjects(includeInactive, [&](GameObject* go) {
            found = go->GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    // The first object of that name in the loaded scenes (active only).
    static GameObject* Find(std::string_view name);

    const std::vector<std::shared_ptr<Component>>& components() const { return components_; }

    void SetActive(bool value);
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_ && !IsDestroyed(); }

    int layer() const { return layer_; }
    // Layers are 0 to 31; any other value is ignored.
    void SetLayer(int layer) {
        if (layer >= 0 && layer < 32) layer_ = layer;
    }

    // The scene the object's root belongs to.
    Scene* scene() const;

    // Visits this object and its descendants in pre-order; answer false to stop the whole walk.
    // Answers false when the walk was stopped.
    bool VisitHierarchy(bool includeInactive, const std::function<bool(GameObject*)>& visit) const;
    // The same over every loaded scene, the persistent area last.
    static void VisitLoadedObjects(bool includeInactive, const std::function<bool(GameObject*)>& visit);

    // Bumped whenever an object is activated or deactivated, gains or loses a component, has one
    // enabled or disabled, or moves in the hierarchy: what the UI layout watches to know it can skip.
    static std::uint64_t hierarchyRevision() { return hierarchyRevision_; }
    static void NoteHierarchyChange() { ++hierarchyRevision_; }

  protected:
    void DestroyNow() override;
    void KeepAcrossLoads() override;

    static inline std::uint64_t hierarchyRevision_ = 1;

  private:
    friend class Object;
    friend class Component;
    friend class Transform;
    friend class Runtime;
    friend class SceneManager;
    friend class Scene;
    friend struct LifeCycle;
    friend struct CloneSupport;

    GameObject* ParentObject() const;
    void ReplaceTransform(std::shared_ptr<Transform> transform);
    void RemoveComponent(Component* component);

    std::vector<std::shared_ptr<Component>> components_;
    Transform* transform_ = nullptr;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    int layer_ = 0;
    Scene* scene_ = nullptr;  // set on root objects
};

}  // namespace engine

#include "engine/core/Transform.h"
