#include "engine/core/Time.h"

namespace engine {
Time::Clocks& Time::C() {
    static Clocks clocks;
    return clocks;
}

double Time::SinceStart() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - C().start).count();
}

void Time::Reset(float fixedDeltaTime, bool realClock) {
    C() = Clocks{};
    C().fixedDeltaTime = fixedDeltaTime;
    C().realClock = realClock;
}

Time::Clocks& Time::Advance(float dt) {
    auto& clk = C();
    if (dt < 0) dt = 0;
    clk.frameCount++;
    clk.unscaledDeltaTime = dt;
    clk.deltaTime = dt * clk.timeScale;
    clk.time += clk.deltaTime;
    clk.unscaledTime += dt;
    clk.realtime = clk.realClock ? SinceStart() : clk.realtime + dt;
    return clk;
}

float Time::deltaTime() {
    return C().inFixed ? C().fixedDeltaTime : C().deltaTime;
}
float Time::unscaledDeltaTime() {
    return C().unscaledDeltaTime;
}
float Time::timeScale() {
    return C().timeScale;
}
void Time::SetTimeScale(float scale) {
    C().timeScale = scale < 0 ? 0 : scale;
}
double Time::time() {
    return C().time;
}
double Time::unscaledTime() {
    return C().unscaledTime;
}
double Time::realtimeSinceStartup() {
    if (C().realClock) return SinceStart();
    return C().realtime;
}
std::int64_t Time::frameCount() {
    return C().frameCount;
}
float Time::fixedDeltaTime() {
    return C().fixedDeltaTime;
}
void Time::SetFixedDeltaTime(float seconds) {
    C().fixedDeltaTime = seconds;
}
double Time::Now(Clock clock) {
    switch (clock) {
        case Clock::Game:
            return C().time;
        case Clock::Unscaled:
            return C().unscaledTime;
        case Clock::Realtime:
            return C().realtime;
    }
    return 0;
}

}  // namespace engine
