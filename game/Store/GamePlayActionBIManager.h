// Analytics of play sessions: a session id per game start and the periodic session report.
#pragma once

#include "game/Core/IDontDestroyOnLoad.h"
#include "game/Core/MonoSingleton.h"

#include <string>

namespace game {

class GamePlayActionBIManager : public MonoSingleton<GamePlayActionBIManager>, public IDontDestroyOnLoad {
  public:
    // A new session id, published and kept as the current session.
    void StartGameSession();

    [[nodiscard]] const std::string& CurrentSessionId() const { return sessionId_; }

  private:
    std::string sessionId_;
};

}  // namespace game
