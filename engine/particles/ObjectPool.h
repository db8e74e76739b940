// A pool of engine objects with a cap on idle ones: Get reuses an idle object (or creates one),
// Release returns it, and an object released while the pool already holds maxSize idle ones is
// destroyed instead. Idle objects destroyed elsewhere are skipped. With collectionCheck, releasing
// an object that is already idle is logged and ignored.
#pragma once

#include "engine/log/Debug.h"
#include "engine/object/Object.h"
#include "engine/object/Ref.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace engine {

template <class T>
class ObjectPool {
  public:
    ObjectPool(std::function<T*()> create, std::function<void(T*)> onGet = {},
               std::function<void(T*)> onRelease = {}, std::function<void(T*)> onDestroy = {},
               bool collectionCheck = true, int defaultCapacity = 10, int maxSize = 10000)
        : create_(std::move(create)),
          onGet_(std::move(onGet)),
          onRelease_(std::move(onRelease)),
          onDestroy_(std::move(onDestroy)),
          collectionCheck_(collectionCheck),
          maxSize_(std::max(1, maxSize)) {
        idle_.reserve(static_cast<std::size_t>(std::max(0, defaultCapacity)));
    }
    ObjectPool(const ObjectPool&) = delete;
    ObjectPool& operator=(const ObjectPool&) = delete;
    ~ObjectPool() { Clear(); }

    // An idle object, or a new one; null only when creation fails.
    T* Get() {
        T* item = nullptr;
        while (!idle_.empty() && !item) {
            item = idle_.back().get();
            idle_.pop_back();
            if (!item) --countAll_;  // destroyed while idle
        }
        if (!item) {
            item = create_ ? create_() : nullptr;
            if (!item) return nullptr;
            ++countAll_;
        }
        if (onGet_) onGet_(item);
        return item;
    }

    void Release(T* item) {
        if (!item) return;
        if (collectionCheck_ &&
            std::any_of(idle_.begin(), idle_.end(), [&](const Ref<T>& r) { return r.get() == item; })) {
            Debug::LogError(
                "[ObjectPool] An object was released to the pool twice; the second release is ignored.");
            return;
        }
        if (onRelease_) onRelease_(item);
        Prune();
        if (static_cast<int>(idle_.size()) < maxSize_) {
            idle_.emplace_back(item);
        } else {
            --countAll_;
            if (onDestroy_) onDestroy_(item);
        }
    }

    // Destroys every idle object.
    void Clear() {
        auto idle = std::move(idle_);
        idle_.clear();
        for (auto& r : idle) {
            if (T* item = r.get()) {
                if (onDestroy_) onDestroy_(item);
            }
            --countAll_;
        }
        if (countAll_ < 0) countAll_ = 0;
    }

    int CountAll() const { return countAll_; }
    int CountInactive() const {
        return static_cast<int>(
            std::count_if(idle_.begin(), idle_.end(), [](const Ref<T>& r) { return bool(r); }));
    }
    int CountActive() const { return countAll_ - static_cast<int>(idle_.size()); }
    int maxSize() const { return maxSize_; }

  private:
    void Prune() {
        auto dead = std::remove_if(idle_.begin(), idle_.end(), [](const Ref<T>& r) { return !r; });
        countAll_ -= static_cast<int>(idle_.end() - dead);
        idle_.erase(dead, idle_.end());
    }

    std::function<T*()> create_;
    std::function<void(T*)> onGet_, onRelease_, onDestroy_;
    bool collectionCheck_;
    int maxSize_;
    std::vector<Ref<T>> idle_;
    int countAll_ = 0;
};

}  // namespace engine
