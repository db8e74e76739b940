// The new-player and tuning values of the common configuration ("gameInitConfig"), taken from the
// loaded file on first use and kept; asked for again while the file has none.
#pragma once

#include "game/Core/Singleton.h"
#include "game/Gifts/GameCommonConfigData.h"

#include <memory>

namespace game {

class GameInitManager : public Singleton<GameInitManager> {
  public:
    // None when the file gives no "gameInitConfig" (or is not loaded yet).
    [[nodiscard]] const GameInitModel* GetGameInitModel();

    void ResetForTests() { _gameInitModel.reset(); }

  private:
    friend class Singleton<GameInitManager>;
    GameInitManager() = default;

    std::shared_ptr<const GameInitModel> _gameInitModel;
};

}  // namespace game
