// Ids for objects the GPU keeps copies of (textures, meshes). An object may die on any thread; its id is
// kept here until the back end takes the list at its next frame and frees the copies.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

namespace engine {

class ReleasedIds {
  public:
    // A new id, never 0.
    uint64_t Next() { return next_++; }
    void Release(uint64_t id);
    // The ids released since the last call.
    std::vector<uint64_t> Take();

  private:
    std::atomic<uint64_t> next_{1};
    std::mutex mutex_;
    std::vector<uint64_t> released_;
};

}  // namespace engine
