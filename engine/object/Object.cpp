/*
 * Gives objects their ids and carries out their destruction in stages. Destroy puts an object in
 * the queue, or in the delayed list until its time runs out; RunDestroyQueue then calls DestroyNow
 * on it and moves ownership to the graveyard, which holds the memory until ReleaseEndOfFrame. All
 * of these share the one DestroyState behind D().
 */
#include "engine/object/Object.h"

#include "engine/log/Debug.h"

#include <atomic>
#include <vector>

namespace engine {
namespace {
std::atomic<int> g_nextInstanceId{1};

struct DelayedDestroy {
    // Weak, so a pending delay does not keep the object in memory; an entry whose object has gone
    // is dropped.
    std::weak_ptr<Object> object;
    float remaining;
};

struct DestroyState {
    std::vector<std::shared_ptr<Object>> queue;
    std::vector<DelayedDestroy> delayed;
    std::vector<std::shared_ptr<Object>> graveyard;  // destroyed objects kept until the frame ends
};

DestroyState& D() {
    static DestroyState state;
    return state;
}
}  // namespace

// Lets the free functions in detail reach the private flag and the protected DestroyNow through
// Object's friend declaration.
struct DestroyQueueAccess {
    static bool& Queued(Object* o) { return o->destroyQueued_; }
    static void DestroyNow(Object* o) { o->DestroyNow(); }
};

Object::Object() : instanceId_(g_nextInstanceId++) {}
Object::Object(std::string name) : name_(std::move(name)), instanceId_(g_nextInstanceId++) {}
// Only the name is copied. The flags start at their defaults and the listener stays with the
// original, so the copy is alive and not queued.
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
        // Reads name_ directly, since name() would call CheckAlive again.
        throw MissingReferenceException("The object '" + name_ +
                                        "' has been destroyed but you are still trying to access it.");
    }
}

void Object::MarkDestroyed() {
    if (destroyed_) return;
    // Set before the listener runs, so the listener sees a dead object and a nested call returns
    // at the first line.
    destroyed_ = true;
    if (destroyListener_) destroyListener_->OnObjectDestroyed();
}

void Object::SetDestroyListener(std::unique_ptr<DestroyListener> listener) {
    destroyListener_ = std::move(listener);
    if (destroyed_ && destroyListener_) destroyListener_->OnObjectDestroyed();
}

void Object::Destroy(Object* object, float delay) {
    if (!object || object->destroyed_) return;
    if (auto refusal = object->DestroyRefusal(); !refusal.empty()) {
        Debug::LogError(refusal, object);
        return;
    }
    // An object that no shared_ptr owns cannot be queued, and the call does nothing.
    auto self = object->weak_from_this().lock();
    if (!self) return;
    if (delay > 0) {
        // The queued flag stays clear here, so an undelayed Destroy can still overtake the delay.
        D().delayed.push_back({self, delay});
        return;
    }
    if (object->destroyQueued_) return;
    object->destroyQueued_ = true;
    D().queue.push_back(std::move(self));
}

void Object::DestroyImmediate(Object* object) {
    if (!object || object->destroyed_) return;
    if (auto refusal = object->DestroyRefusal(); !refusal.empty()) {
        Debug::LogError(refusal, object);
        return;
    }
    // Memory stays until the end of the frame, so a caller inside the object's own method is safe.
    if (auto self = object->weak_from_this().lock()) detail::KeepUntilEndOfFrame(std::move(self));
    object->DestroyNow();
}

void Object::DontDestroyOnLoad(Object* object) {
    if (!object || object->destroyed_) return;
    object->KeepAcrossLoads();
}

namespace detail {

void RunDestroyQueue() {
    auto& st = D();
    // OnDestroy may destroy more objects; they go in the same pass.
    while (!st.queue.empty()) {
        // The batch is moved out because DestroyNow may push to st.queue, which would invalidate
        // the loop's iterators.
        auto queue = std::move(st.queue);
        st.queue.clear();
        for (auto& object : queue) {
            DestroyQueueAccess::Queued(object.get()) = false;
            // DestroyImmediate may have reached the object while it waited in the queue.
            if (object->IsDestroyed()) continue;
            // The batch releases its references when this pass ends, so the graveyard must take
            // one first.
            st.graveyard.push_back(object);
            DestroyQueueAccess::DestroyNow(object.get());
        }
    }
}

void AdvanceDelayedDestroys(float gameDeltaTime) {
    auto& delayed = D().delayed;
    if (delayed.empty()) return;
    // Destroy may add delayed entries while this runs; they wait for the next frame.
    std::vector<std::shared_ptr<Object>> due;
    std::size_t out = 0;
    for (std::size_t i = 0; i < delayed.size(); ++i) {
        auto& entry = delayed[i];
        entry.remaining -= gameDeltaTime;
        if (entry.remaining <= 0) {
            if (auto object = entry.object.lock()) due.push_back(std::move(object));
            continue;
        }
        if (entry.object.expired()) continue;
        // Survivors slide down over removed entries. With a step of 0.5, remaining times 0.5 and
        // 2.0 become 0 and 1.5: the first is due, the second moves to slot 0, and the list shrinks
        // to one.
        if (out != i) delayed[out] = std::move(entry);
        ++out;
    }
    delayed.resize(out);
    // Runs after the list is compacted, and goes through Destroy again, so the refusal and
    // duplicate checks apply at this moment too.
    for (auto& object : due) Object::Destroy(object.get());
}

void KeepUntilEndOfFrame(std::shared_ptr<Object> object) {
    if (object) D().graveyard.push_back(std::move(object));
}

void ReleaseEndOfFrame() {
    D().graveyard.clear();
}

void ResetDestroyQueue() {
    // Runs first, as its callbacks may still add delayed entries or graveyard objects, which the
    // next two lines drop.
    RunDestroyQueue();
    D().delayed.clear();
    D().graveyard.clear();
}

}  // namespace detail

}  // namespace engine
