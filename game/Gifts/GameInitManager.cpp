/*
 * Loads the starting values lazily; the returned raw pointer stays good while the manager holds
 * the record.
 */
#include "game/Gifts/GameInitManager.h"

#include "game/Config/AppConfig.h"
#include "game/Config/ConfigurationDataStore.h"

namespace game {

const GameInitModel* GameInitManager::GetGameInitModel() {
    if (!_gameInitModel) _gameInitModel = AppConfig::Data().GameCommonConfig.GetGameInitModel();
    return _gameInitModel.get();
}

}  // namespace game
