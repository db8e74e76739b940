/*
 * Combines the build's tool switch, off unless defined, with run-time conditions.
 */
#include "game/Core/DevToolsGate.h"

#include "engine/core/Application.h"

#ifndef ZEPHRIN_DEBUG_TOOLS
#define ZEPHRIN_DEBUG_TOOLS 0
#endif

namespace game {

const bool DevToolsGate::DebugToolsEnabled = ZEPHRIN_DEBUG_TOOLS != 0;

bool DevToolsGate::ToolsActive() {
    // A set override wins in both directions, even over a build without the tools.
    return toolsActiveOverride.value_or(DebugToolsEnabled && toolsRequested &&
                                        !engine::Application::isHeadless());
}

}  // namespace game
