/*
 * Instantiates the free-chest loader's base and returns its chests as a copy, so callers cannot
 * change the loaded record.
 */
#include "game/Config/Loaders/FreeChestConfigurationLoader.h"

#include "game/Config/Loaders/ConfigDataLoaderMembers.h"

namespace game {

template class ConfigurationSystem::Loaders::ConfigDataLoader<FreeChestConfig>;

std::vector<ChestData> FreeChestConfigurationLoader::GetFreeChestData() const {
    if (!_configurationData || !_configurationData->Config) return {};
    return _configurationData->Config->ChestDataList;
}

}  // namespace game
