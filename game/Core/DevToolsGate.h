// What the rooms below the developer tools read of them: whether this run has the tools (the build's
// switch, the run's and a window) and, while the developer panel's manager lives, its debug flag and the
// two waits the loading screen holds for the panel. The manager (game/DevTools) is the one gate: it
// derives from this class and installs the lookup of its live instance, so that the boot and the
// screens read the tools without including them.
#pragma once

#include "engine/async/Task.h"

#include <optional>

namespace game {

class DevToolsGate {
  public:
    // The build's switch (the ZEPHRIN_DEBUG_TOOLS option, on in the dev preset).
    static const bool DebugToolsEnabled;
    // The run's switch: a developer asked for the tools (`--dev-tools`). Players never get them, even
    // from a build that has them.
    static inline bool toolsRequested = false;
    // Whether this run's manager takes the enabled wake-up: the build's switch, the run's and a window.
    // Tests set it.
    static inline std::optional<bool> toolsActiveOverride;
    [[nodiscard]] static bool ToolsActive();

    // The live manager, or null (before the boot made it, and after it is gone).
    [[nodiscard]] static DevToolsGate* Current() { return currentLookup ? currentLookup() : nullptr; }

    [[nodiscard]] virtual bool IsDebug() const = 0;
    // Complete at once without a panel.
    [[nodiscard]] virtual engine::Task<void> AwaitDebugPanelFinished() = 0;
    [[nodiscard]] virtual engine::Task<void> AwaitDebugPanelClosed() = 0;

  protected:
    DevToolsGate() = default;
    DevToolsGate(const DevToolsGate&) = default;
    DevToolsGate& operator=(const DevToolsGate&) = default;
    virtual ~DevToolsGate() = default;

    // Installed by the manager when it wakes; a plain pointer, so that it is set before any static
    // constructor runs.
    static inline DevToolsGate* (*currentLookup)() = nullptr;
};

}  // namespace game
