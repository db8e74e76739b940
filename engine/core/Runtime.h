// The loop: Step(dt) runs exactly one frame (fixed steps, Start and Update, task resumption, worker
// hand-offs, LateUpdate, scene loads, destruction, drawing hooks, end of frame) and advances the three
// clocks. The windowed and headless runners call it; tests call it directly and never sleep.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Component;

struct RuntimeOptions {
    std::string dataDir;  // empty: the XDG data and cache homes
    std::string version = "0.1.0";
    std::string language;    // empty: from the environment (LANG)
    bool realClock = false;  // real time follows the wall clock (the program) or the steps (tests)
    bool headless = true;
    float fixedDeltaTime = 0.02f;
    int maxFixedStepsPerFrame = 8;
};

class Runtime {
  public:
    enum class StartupPhase { BeforeSceneLoad, AfterSceneLoad };
    // AfterFixedUpdate runs after every FixedUpdate pass (none while game time is frozen).
    enum class FramePhase { AfterFixedUpdate, AfterLateUpdate, Render };
    enum class ComponentPass { FixedUpdate, Update, LateUpdate };

    static void Initialize(const RuntimeOptions& options = {});
    // Unloads every scene, drops pending waits and resets the clocks.
    static void Shutdown();
    static bool IsInitialized();
    static const RuntimeOptions& Options();

    // Runs the startup hooks around the load of the first scene.
    static void Boot(const std::string& firstScene);
    // Hooks registered at any time before Boot (static registration is fine).
    static void AddStartupHook(StartupPhase phase, std::function<void()> hook);

    // One frame with the given unscaled delta.
    static void Step(float dt);
    // Steps frames of `dt` until pred answers true or `maxRealSeconds` of wall time pass, waiting for
    // worker threads between frames instead of spinning. Answers pred's last value.
    static bool PumpUntil(const std::function<bool()>& pred, double maxRealSeconds = 10.0,
                          float dt = 1.0f / 60.0f);
    static bool InFrame();

    // Work the renderer, layout or physics do each frame.
    static int AddFrameHook(FramePhase phase, std::function<void()> hook);
    static void RemoveFrameHook(int id);
    // The hook is still registered (Shutdown drops every hook).
    static bool HasFrameHook(int id);

    // Internals used by the object model.
    static void RegisterActive(Component* component);
    static void UnregisterActive(Component* component);
    static void AddPendingStart(Component* component);
    // Components enabled and waiting for their first Start.
    static std::size_t PendingStartCount();
    static std::size_t ActiveComponentCount();
    // The active components a pass still calls: those of a type with its own override of it, and those
    // of a type whose first call has not run yet.
    static std::size_t PassComponentCount(ComponentPass pass);
};

}  // namespace engine
