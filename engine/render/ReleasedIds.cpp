/*
 * Guards the list with one mutex; Take swaps it out whole, so each Release is reported once.
 */
#include "engine/render/ReleasedIds.h"

namespace engine {

void ReleasedIds::Release(uint64_t id) {
    std::lock_guard lock(mutex_);
    released_.push_back(id);
}

std::vector<uint64_t> ReleasedIds::Take() {
    std::lock_guard lock(mutex_);
    std::vector<uint64_t> out;
    out.swap(released_);
    return out;
}

}  // namespace engine
