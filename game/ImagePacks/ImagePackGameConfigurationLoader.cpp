#include "game/ImagePacks/ImagePackGameConfigurationLoader.h"

#include "game/ImagePacks/ImagePackGameController.h"

namespace game {

engine::Task<void> ImagePackGameConfigurationLoader::PostProcessConfiguration() {
    if (_configurationData) ImagePackGameController::GrantUnlockFreeEntries(*_configurationData);
    co_return;
}

}  // namespace game
