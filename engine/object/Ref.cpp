/*
 * Records the Refs made during a clone so they can be pointed at the copies afterwards.
 * BeginClonedRefs opens the registry, Refs add and remove themselves by address, and EndClonedRefs
 * remaps them or AbandonClonedRefs forgets them. The registry is per thread, so a clone must begin
 * and end on the same one.
 */
#include "engine/object/Ref.h"

#include <unordered_map>

namespace engine::detail {
namespace {
struct CloneRegistry {
    bool active = false;
    std::unordered_map<void*, void (*)(void*, const void*)> refs;
};
thread_local CloneRegistry t_clone;
}  // namespace

bool CloneInProgress() {
    return t_clone.active;
}
void RegisterClonedRef(void* ref, void (*remap)(void*, const void*)) {
    t_clone.refs[ref] = remap;
}
void UnregisterClonedRef(void* ref) {
    // A Ref that dies during the clone must leave, or the remap would write to a dead address.
    t_clone.refs.erase(ref);
}

Object* RemapClonedObject(const void* context, Object* original) {
    const auto& map = *static_cast<const std::unordered_map<const Object*, Object*>*>(context);
    auto it = map.find(original);
    // Null means the object is outside the cloned tree; the Ref then keeps its target.
    return it == map.end() ? nullptr : it->second;
}

bool BeginClonedRefs() {
    // A nested clone gets false and adds to the outer registry; passing that false back makes its
    // End or Abandon do nothing.
    if (t_clone.active) return false;
    t_clone.active = true;
    t_clone.refs.clear();
    return true;
}

void EndClonedRefs(bool outer, const void* originalToCopy) {
    if (!outer) return;
    // Closed before remapping, because assigning a Ref during a clone registers it and would
    // change the map being walked.
    t_clone.active = false;
    auto refs = std::move(t_clone.refs);
    t_clone.refs.clear();
    for (auto& [ref, remap] : refs) remap(ref, originalToCopy);
}

void AbandonClonedRefs(bool outer) {
    if (!outer) return;
    t_clone.active = false;
    t_clone.refs.clear();
}

}  // namespace engine::detail
