// The frame clocks, read by game code: game time (scaled), unscaled time, real time since start.
// The runtime owns and advances them; in tests Runtime::Step advances real time too.
#pragma once

#include "engine/async/Clock.h"

#include <chrono>
#include <cstdint>

namespace engine {

class Time {
  public:
    static float deltaTime();
    static float unscaledDeltaTime();
    static float timeScale();
    static void SetTimeScale(float scale);
    static double time();
    static double unscaledTime();
    static double realtimeSinceStartup();
    static std::int64_t frameCount();
    static float fixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);
    // The current reading of a clock, in seconds.
    static double Now(Clock clock);

  private:
    friend class Runtime;
    struct Clocks {
        float deltaTime = 0;
        float unscaledDeltaTime = 0;
        float timeScale = 1;
        double time = 0;
        double unscaledTime = 0;
        double realtime = 0;
        std::int64_t frameCount = 0;
        float fixedDeltaTime = 0.02f;
        double fixedAccumulator = 0;
        bool inFixed = false;
        bool realClock = false;  // real time follows the wall clock instead of the steps
        std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    };
    // The runtime's side: back to zero, and one frame of `dt` unscaled seconds.
    static void Reset(float fixedDeltaTime, bool realClock);
    static Clocks& Advance(float dt);
    static Clocks& C();
    static double SinceStart();
};

}  // namespace engine
