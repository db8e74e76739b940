// Implemented by components that want to hear about colliders entering and leaving a trigger: the
// components of the trigger's object and of the other collider's object (and of their bodies' objects)
// are told after the physics step. A collider that is disabled, destroyed, switched off with its object
// or moved to a layer the trigger ignores while inside is told to leave, once.
#pragma once

namespace engine {

class Collider;

class TriggerHandler {
  public:
    virtual ~TriggerHandler() = default;
    virtual void OnTriggerEnter(Collider& other) { (void)other; }
    virtual void OnTriggerExit(Collider& other) { (void)other; }
};

}  // namespace engine
