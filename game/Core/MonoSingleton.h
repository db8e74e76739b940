// Base of the scene managers: one live instance per type, found in the loaded scenes or created on
// demand. Managers that implement IDontDestroyOnLoad are moved to the persistent area when created.
#pragma once

#include "game/Core/IDontDestroyOnLoad.h"
#include "game/Core/PersistentObjectLifetime.h"
#include "game/Core/SingletonNames.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/log/Debug.h"
#include "engine/object/Ref.h"

#include <cstdint>
#include <type_traits>

namespace game {

// class ToastsManager : public MonoSingleton<ToastsManager> { ... };
// Main thread only; takes no lock.
template <class T>
class MonoSingleton : public engine::ComponentBase<T> {
  public:
    // The live instance: the registered one, else an active one in the loaded scenes, else a new
    // object named after the class. Never null. A registered instance that died with its scene counts
    // as none.
    static T* Instance() {
        if (T* live = Find()) return live;
        engine::GameObject* go = engine::GameObject::Create(SimpleTypeName<T>());
        T* created = go->AddComponent<T>();
        // An open construction scope defers the creation step; the new component is the instance
        // all the same, and its creation step will find itself registered.
        if (!_instance.get()) _instance = created;
        return created;
    }

    // The live instance without making one (for callers that do nothing when the manager is absent):
    // the registered one, else an active one in the loaded scenes; null when there is none.
    static T* Existing() { return Find(); }

  protected:
    // The creation step: registers this component, or destroys its whole object as a duplicate.
    // Subclasses that override it call it first.
    void Awake() override {
        T* self = static_cast<T*>(this);
        if (T* current = _instance.get(); current && current != self) {
            engine::Debug::LogWarning("[MonoSingleton] Multiple instances of " + SimpleTypeName<T>() +
                                      " detected. Destroying duplicate.");
            duplicate_ = true;
            engine::Object::Destroy(this->gameObject());
            return;
        }
        _instance = self;
        if constexpr (std::is_base_of_v<IDontDestroyOnLoad, T>) {
            Corvanta::Tools::PersistentObjectLifetime::Preserve(this->gameObject());
        }
    }

    // True once the creation step found another instance and destroyed this one's object; a
    // subclass's own start-up code skips its work then.
    bool IsDuplicate() const { return duplicate_; }

  private:
    // The registered instance, else one found in the loaded scenes. Many managers are asked for
    // several times a frame where none exists: a miss is searched for again only once objects,
    // components or scenes changed.
    static T* Find() {
        if (T* live = _instance.get()) return live;
        const std::uint64_t revision = engine::GameObject::hierarchyRevision();
        if (_missedAt == revision) return nullptr;
        if (T* found = engine::GameObject::FindObjectOfType<T>()) {
            _instance = found;
            return found;
        }
        _missedAt = revision;
        return nullptr;
    }

    static inline engine::Ref<T> _instance;
    static inline std::uint64_t _missedAt = 0;
    bool duplicate_ = false;
};

}  // namespace game
