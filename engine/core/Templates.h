// Object templates: builder functions registered by path ("Prefabs/Toast", content keys) that make an
// object tree, and Instantiate, which deep-clones a live hierarchy. A clone's components are copies, and
// every Ref inside the copied tree that pointed into the original tree points to the copy.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {

class Templates {
  public:
    // Builds a fresh root object (in the scene being built); the registry parents and activates it.
    using Builder = std::function<GameObject*()>;

    static void Register(const std::string& path, Builder builder);
    static bool Has(const std::string& path);
    static std::vector<std::string> List(const std::string& folder = "");
    // Builds the template under `parent`; null (with an error line) when no template has that path.
    static GameObject* Instantiate(const std::string& path, Transform* parent = nullptr);
    static void Clear();
};

// Deep-clones a live hierarchy. The clone's root is named "<name>(Clone)", placed under `parent` (or
// at the scene root) with its local pose, and woken as a new object is.
GameObject* Instantiate(GameObject* original, Transform* parent = nullptr, bool worldPositionStays = false);

// Clones the object of a component and answers the matching component of the clone.
template <class T>
T* Instantiate(T* original, Transform* parent = nullptr, bool worldPositionStays = false) {
    if (!original) return nullptr;
    GameObject* source = original->gameObject();
    int index = 0;
    for (const auto& c : source->components()) {
        if (c.get() == original) break;
        ++index;
    }
    GameObject* clone = Instantiate(source, parent, worldPositionStays);
    if (!clone || index >= static_cast<int>(clone->components().size())) return nullptr;
    return dynamic_cast<T*>(clone->components()[index].get());
}

// While alive, objects made are not woken until the scope ends; then every object made inside it is
// woken in creation order (so a builder sets fields before Awake runs, as a loaded scene does).
class ConstructionScope {
  public:
    ConstructionScope();
    ~ConstructionScope();
    ConstructionScope(const ConstructionScope&) = delete;
    ConstructionScope& operator=(const ConstructionScope&) = delete;
    static bool Active();
};

}  // namespace engine
