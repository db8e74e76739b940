/*
 * Emits the single compiled copy of the loader template that the header's extern declaration
 * promises.
 */
#include "game/ImagePacks/ImagePackInStoreConfigurationLoader.h"

#include "game/Config/Loaders/ConfigDataLoaderMembers.h"

namespace game {

template class ConfigurationSystem::Loaders::ConfigDataLoader<ImagePackInStoreConfig>;

}  // namespace game
