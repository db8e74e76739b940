/*
 * Emits the loader template's members for the currency-items file, once, here.
 */
#include "game/Gifts/CurrencyItemsConfigurationLoader.h"

#include "game/Config/Loaders/ConfigDataLoaderMembers.h"

namespace game {

template class ConfigurationSystem::Loaders::ConfigDataLoader<CurrencyItemsConfigData>;

}  // namespace game
