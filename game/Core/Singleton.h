// Base of the plain managers that hold data and rules: one process-wide instance per type, made on
// first use with the type's parameterless constructor and never replaced.
#pragma once

#include <atomic>
#include <mutex>

namespace game {

// class PlayerGameDataManager : public Singleton<PlayerGameDataManager> { ... };
// A type with a private constructor befriends Singleton<T>.
template <class T>
class Singleton {
  public:
    // Safe from any thread: creation is serialised, reads after it take no lock. A constructor that
    // throws leaves no instance, and the next call tries again.
    static T& Instance() {
        if (T* existing = _instance.load(std::memory_order_acquire)) return *existing;
        std::lock_guard guard(_lock);
        T* current = _instance.load(std::memory_order_relaxed);
        if (!current) {
            current = new T();
            _instance.store(current, std::memory_order_release);
        }
        return *current;
    }

  protected:
    Singleton() = default;
    ~Singleton() = default;
    Singleton(const Singleton&) = delete;
    Singleton& operator=(const Singleton&) = delete;

  private:
    // The instance lives until the process ends (never deleted, so no exit-order hazards).
    static inline std::atomic<T*> _instance{nullptr};
    static inline std::mutex _lock;
};

}  // namespace game
