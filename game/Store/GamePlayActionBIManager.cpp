#include "game/Store/GamePlayActionBIManager.h"

#include "game/Store/QvbPublisher.h"

#include "engine/crypto/Guid.h"
#include "engine/log/Debug.h"

namespace game {

void GamePlayActionBIManager::StartGameSession() {
    sessionId_ = engine::Guid::NewGuid().ToString();
    QvbPublisher::PublishEvent(QvbLogInfoData("GameSession", sessionId_, 0.0));
    engine::Debug::Log("[GamePlayActionBIManager] Game session " + sessionId_);
}

}  // namespace game
