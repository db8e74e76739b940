// Media downloads take a slot here, a few at a time, so that a chapter's background fetches do not all
// start at once and crowd out the one the player waits for: a foreground download goes ahead of
// every background one still waiting.
#pragma once

#include "engine/async/Task.h"

#include <cstdint>
#include <deque>

namespace game {

class MediaDownloadQueue {
  public:
    enum class Priority { Background, Foreground };

    // A slot held; given back when it is released or destroyed.
    class Slot {
      public:
        Slot() = default;
        explicit Slot(std::uint64_t generation) : generation_(generation), held_(true) {}
        Slot(Slot&& other) noexcept : generation_(other.generation_), held_(other.held_) {
            other.held_ = false;
        }
        Slot& operator=(Slot&& other) noexcept;
        Slot(const Slot&) = delete;
        Slot& operator=(const Slot&) = delete;
        ~Slot() { Release(); }
        void Release();

      private:
        std::uint64_t generation_ = 0;
        bool held_ = false;
    };

    MediaDownloadQueue() = delete;

    // Downloads at once; a setting.
    static inline int MaxRunning = 3;

    // Completes with a slot once one is free (at once when one is).
    [[nodiscard]] static engine::Task<Slot> Acquire(Priority priority);
    [[nodiscard]] static int Running();
    [[nodiscard]] static int Waiting();
    // Tests: empty, with slots still held from before counting for nothing.
    static void Reset();

  private:
    static void Give(std::uint64_t generation);
};

}  // namespace game
