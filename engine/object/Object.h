// Base of every engine object (scene objects, their components, assets): a name, an instance id and a
// lifetime flag. Objects are owned through shared_ptr; outside references use Ref<T>, which reads as
// empty once the object is destroyed, so nothing dangles. Destroy queues the object here; the runtime
// runs the queue at the end of each frame (RunDestroyQueue).
#pragma once

#include "engine/object/Exceptions.h"

#include <memory>
#include <string>
#include <string_view>

namespace engine {

class Object : public std::enable_shared_from_this<Object> {
  public:
    // Told once when its object is destroyed; the object owns it (the destroy-cancellation source of
    // engine/async lives here).
    class DestroyListener {
      public:
        virtual ~DestroyListener() = default;
        virtual void OnObjectDestroyed() = 0;
    };

    Object();
    explicit Object(std::string name);
    virtual ~Object();

    Object& operator=(const Object&) = delete;

    // The object's name; throws MissingReferenceException once the object is destroyed.
    const std::string& name() const;
    void SetName(std::string name);
    // The name without the liveness check (log lines about dead objects use it).
    const std::string& RawName() const { return name_; }

    int GetInstanceID() const { return instanceId_; }
    bool IsDestroyed() const { return destroyed_; }
    // Throws MissingReferenceException when the object is destroyed.
    void CheckAlive() const;

    // Destroys the object at the end of the current frame (after `delay` seconds of game time).
    static void Destroy(Object* object, float delay = 0.0f);
    // Destroys the object now.
    static void DestroyImmediate(Object* object);
    // Keeps a root scene object (and its hierarchy) across single scene loads.
    static void DontDestroyOnLoad(Object* object);

    DestroyListener* destroyListener() const { return destroyListener_.get(); }
    // Replaces the listener; one that is set on a destroyed object is told at once.
    void SetDestroyListener(std::unique_ptr<DestroyListener> listener);

  protected:
    // Copying is for cloning (Instantiate): the copy gets a fresh id and is alive.
    Object(const Object& other);

    // Runs the destruction of this object now (detach, callbacks, mark dead).
    virtual void DestroyNow() { MarkDestroyed(); }
    // Why this object cannot be destroyed on its own; empty when it can.
    virtual std::string_view DestroyRefusal() const { return {}; }
    // Moves the object's root into the area kept across scene loads; only scene objects have one.
    virtual void KeepAcrossLoads() {}
    void MarkDestroyed();

  private:
    friend struct DestroyQueueAccess;
    std::string name_;
    int instanceId_;
    bool destroyed_ = false;
    bool destroyQueued_ = false;
    std::unique_ptr<DestroyListener> destroyListener_;
};

namespace detail {
// The end-of-frame destruction the runtime drives; outside it only tests call these.
// Runs every queued Destroy (and those that OnDestroy queues in turn).
void RunDestroyQueue();
// Counts the delayed Destroy calls down by one frame of game time; those due join the queue.
void AdvanceDelayedDestroys(float gameDeltaTime);
// Keeps a destroyed or detached object's memory until the frame ends (ReleaseEndOfFrame).
void KeepUntilEndOfFrame(std::shared_ptr<Object> object);
void ReleaseEndOfFrame();
// Drops the pending and delayed destructions (the runtime's shutdown), after running the queue.
void ResetDestroyQueue();
}  // namespace detail

}  // namespace engine
