// The developer panel's manager. The panel is not part of a release build: there is no instance, and
// the waits on the panel complete at once.
#pragma once

#include "engine/async/Task.h"

namespace game::Corvanta::DebugBox {

class DebugManager {
  public:
    // None when the developer panel is not part of the app.
    [[nodiscard]] static DebugManager* Instance();

    [[nodiscard]] engine::Task<void> AwaitDebugPanelFinished();
    [[nodiscard]] engine::Task<void> AwaitDebugPanelClosed();
    [[nodiscard]] bool IsDebug() const { return false; }
};

}  // namespace game::Corvanta::DebugBox

namespace game {
using Corvanta::DebugBox::DebugManager;
}
