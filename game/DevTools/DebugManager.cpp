#include "game/DevTools/DebugManager.h"

namespace game::Corvanta::DebugBox {

DebugManager* DebugManager::Instance() {
    return nullptr;
}

engine::Task<void> DebugManager::AwaitDebugPanelFinished() {
    co_return;
}

engine::Task<void> DebugManager::AwaitDebugPanelClosed() {
    co_return;
}

}  // namespace game::Corvanta::DebugBox
