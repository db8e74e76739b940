/*
 * Gives each object its id and carries it from alive to destroyed. Destroy queues the work with
 * the Runtime, through a timer first if there is a delay, while DestroyImmediate calls DestroyNow
 * directly. Both paths rely on destroyed_, which CheckAlive turns into an exception.
 */
#include "engine/core/Object.h"

#include "engine/async/Cancellation.h"
#include "engine/async/Scheduler.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/log/Debug.h"

#include <atomic>

namespace engine {
namespace {
std::atomic<int> g_nextInstanceId{1};
}

Object::Object() : instanceId_(g_nextInstanceId++) {}
Object::Object(std::string name) : name_(std::move(name)), instanceId_(g_nextInstanceId++) {}
// Name aside, nothing is copied: the lifetime flags start out false and the clone has no
// cancellation source, so destroying the original doesn't cancel the clone's token.
Object::Object(const Object& other)
    : std::enable_shared_from_this<Object>(), name_(other.name_), instanceId_(g_nextInstanceId++) {}
Object::~Object() = default;

const std::string& Object::name() const {
    CheckAlive();
    return name_;
}

void Object::SetName(std::string name) {
    CheckAlive();
    name_ = std::move(name);
}

void Object::CheckAlive() const {
    if (destroyed_) {
        throw MissingReferenceException("The object '" + name_ +
                                        "' has been destroyed but you are still trying to access it.");
    }
}

void Object::MarkDestroyed() {
    if (destroyed_) return;
    destroyed_ = true;
    if (destroyCancellation_) destroyCancellation_->Cancel();
}

void Object::Destroy(Object* object, float delay) {
    if (!object || object->destroyed_) return;
    if (dynamic_cast<Transform*>(object)) {
        Debug::LogError(
            "[Object] Destroying the Transform component is not permitted; destroy the object instead.",
            object);
        return;
    }
    auto self = object->weak_from_this().lock();
    // An object that no shared_ptr owns can't be queued, so the call does nothing.
    if (!self) return;
    if (delay > 0) {
        // A weak pointer keeps the timer from prolonging the object's life; if it is gone by then,
        // the callback does nothing.
        std::weak_ptr<Object> weak = self;
        Scheduler::Instance().AddTimerCallback(Clock::Game, delay, [weak] {
            if (auto s = weak.lock()) Destroy(s.get());
        });
        return;
    }
    // Repeated calls in a frame queue the object once. A delayed call doesn't set the flag, so an
    // immediate Destroy still works meanwhile.
    if (object->destroyQueued_) return;
    object->destroyQueued_ = true;
    Runtime::QueueDestroy(std::move(self));
}

void Object::DestroyImmediate(Object* object) {
    if (!object || object->destroyed_) return;
    if (dynamic_cast<Transform*>(object)) {
        Debug::LogError(
            "[Object] Destroying the Transform component is not permitted; destroy the object instead.",
            object);
        return;
    }
    // Memory stays until the end of the frame, so a caller inside the object's own method is safe.
    if (auto self = object->weak_from_this().lock()) Runtime::KeepUntilEndOfFrame(std::move(self));
    object->DestroyNow();
}

CancellationToken Object::GetCancellationTokenOnDestroy() {
    if (!destroyCancellation_) {
        destroyCancellation_ = std::make_unique<CancellationTokenSource>();
        // A token first requested after destruction comes back already cancelled.
        if (destroyed_) destroyCancellation_->Cancel();
    }
    return destroyCancellation_->Token();
}

}  // namespace engine
