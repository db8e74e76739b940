// Runs the game loop: headless (fixed steps, paced to the wall clock or back to back) or in an SDL2
// window with an OpenGL 3.3 core context (events pumped, mouse as touch, real frame deltas).
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

struct RunOptions {
    bool headless = false;
    bool fast = false;           // headless: frames back to back, no pacing
    long long frames = -1;       // stop after this many frames (-1: no limit)
    double seconds = -1;         // stop after this much real time (-1: no limit)
    std::string screenshotPath;  // windowed: PNG of the last frame
    std::string title = "Zephrin";
    int width = 405;
    int height = 720;
    float headlessDelta = 1.0f / 60.0f;
};

// The drawing the runner asks for once per frame in the window (the renderer plugs in here).
struct WindowHooks {
    std::function<void(int width, int height)> onContextReady;
    std::function<void(int width, int height)> onDraw;
    std::function<void()> onContextLost;
};

class Runner {
  public:
    // Runs until the window closes, the application quits or a limit is reached; answers the exit code.
    static int Run(const RunOptions& options, const WindowHooks& hooks = {});
    // Pointer state of the window, for the input system (mouse as a single touch).
    struct Pointer {
        float x = 0, y = 0;
        bool down = false;
    };
    static Pointer CurrentPointer();
    // The pointer's presses, moves and releases since the last call, in window pixels (top-left
    // origin), in the order they happened; a press and release within one frame both arrive.
    struct PointerEvent {
        enum class Kind { Down, Move, Up } kind;
        float x, y;
    };
    static std::vector<PointerEvent> TakePointerEvents();
    static void WindowSize(int& width, int& height);
};

}  // namespace engine
