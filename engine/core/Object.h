// Base of every engine object (scene objects and their components): a name, an instance id and a
// lifetime flag. Objects are owned through shared_ptr; outside references use Ref<T>, which reads as
// empty once the object is destroyed, so nothing dangles.
#pragma once

#include "engine/core/Exceptions.h"

#include <memory>
#include <string>

namespace engine {

class CancellationTokenSource;
class CancellationToken;

class Object : public std::enable_shared_from_this<Object> {
  public:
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

    // A token cancelled when this object is destroyed.
    CancellationToken GetCancellationTokenOnDestroy();

  protected:
    // Copying is for cloning (Instantiate): the copy gets a fresh id and is alive.
    Object(const Object& other);

    // Runs the destruction of this object now (detach, callbacks, mark dead).
    virtual void DestroyNow() { MarkDestroyed(); }
    void MarkDestroyed();

  private:
    friend class Runtime;
    std::string name_;
    int instanceId_;
    bool destroyed_ = false;
    bool destroyQueued_ = false;
    std::unique_ptr<CancellationTokenSource> destroyCancellation_;
};

}  // namespace engine
