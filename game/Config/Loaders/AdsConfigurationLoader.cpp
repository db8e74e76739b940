#include "game/Config/Loaders/AdsConfigurationLoader.h"

namespace game {

engine::Task<void> AdsConfigurationLoader::PostProcessConfiguration() {
    if (_configurationData) engine::Debug::Log("[ConfigDataLoader] Ads config processed: AdsConfig loaded");
    co_return;
}

}  // namespace game
