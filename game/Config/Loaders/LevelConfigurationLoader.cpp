/*
 * Holds the one instantiation that the loader header declares as extern.
 */
#include "game/Config/Loaders/LevelConfigurationLoader.h"

#include "game/Config/Loaders/ConfigDataLoaderMembers.h"

namespace game {

template class ConfigurationSystem::Loaders::ConfigDataLoader<GameLevels>;

}  // namespace game
