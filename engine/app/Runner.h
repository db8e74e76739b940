// Runs the game loop: headless (fixed steps, paced to the wall clock or back to back) or in an SDL2
// window with an OpenGL 3.3 core context (events pumped into Input, the mouse as one touch, real frame
// deltas), drawing each frame through the render pipeline (a null renderer when headless).
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

// A scripted tap of a windowed run: a press and, a frame later, a release of the left mouse button at
// (x, y) in window pixels from the top-left corner, once `seconds` have passed (see TapScript).
struct ScriptedTap {
    int x = 0;
    int y = 0;
    double seconds = 0;
    // Taken in turn: the tap first waits for a log line holding this text, written after the tap before it.
    std::string afterLog;
    // A drag instead: pressed at (x, y), moved over kDragFrames frames to (toX, toY), released there.
    bool drag = false;
    int toX = 0;
    int toY = 0;
    static constexpr int kDragFrames = 24;
};

struct RunOptions {
    bool headless = false;
    bool fast = false;           // headless: frames back to back, no pacing
    long long frames = -1;       // stop after this many frames (-1: no limit)
    double seconds = -1;         // stop after this much real time (-1: no limit)
    std::string screenshotPath;  // windowed: PNG of the last frame
    // Windowed: with a text, the screenshot is taken `screenshotOnLogDelay` seconds after the first log
    // line that contains it, instead of at the last frame (a moment of play rather than an end time).
    std::string screenshotOnLog;
    double screenshotOnLogDelay = 0;
    std::vector<ScriptedTap> taps;  // windowed: taps delivered as the window's own mouse events
    // Windowed: with a text, the taps' seconds count from the first log line that contains it (a moment
    // of the game rather than the start of the run, which a slow machine reaches later).
    std::string tapsAfterLog;
    // Windowed: each tap's seconds count from the tap before it (or from its `afterLog` line) in the
    // game's own time, the frames' steps, rather than real time from the start.
    bool tapsInTurn = false;
    // With a text, the run ends at the first log line holding it once every scripted tap was made.
    std::string quitOnLog;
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
    // The drawable size of the window (the headless size when headless).
    static void WindowSize(int& width, int& height);
};

}  // namespace engine
