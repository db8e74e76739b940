// The three clocks the runtime owns: game time (scaled by Time::timeScale), unscaled time, and real
// (wall-clock) time since start. Waits and time-outs name the clock they count on.
#pragma once

namespace engine {

enum class Clock { Game = 0, Unscaled = 1, Realtime = 2 };

}  // namespace engine
