#include "game/Config/Loaders/AdsConfigurationLoader.h"

#include "game/Config/Loaders/ConfigDataLoaderMembers.h"

namespace game {

template class ConfigurationSystem::Loaders::ConfigDataLoader<AdsConfig>;

engine::Task<void> AdsConfigurationLoader::PostProcessConfiguration() {
    if (_configurationData) engine::Debug::Log("[ConfigDataLoader] Ads config processed: AdsConfig loaded");
    co_return;
}

}  // namespace game
