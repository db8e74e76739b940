// The frame clocks, read by game code: game time (scaled), unscaled time, real time since start.
// The runtime owns and advances them; in tests Runtime::Step advances real time too.
#pragma once

#include "engine/async/Clock.h"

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
};

}  // namespace engine
