#include "game/Config/Loaders/FreeChestConfigurationLoader.h"

namespace game {

std::vector<ChestData> FreeChestConfigurationLoader::GetFreeChestData() const {
    if (!_configurationData || !_configurationData->Config) return {};
    return _configurationData->Config->ChestDataList;
}

}  // namespace game
