/*
 * Holds the one instantiation of the loader template that the header declares extern.
 */
#include "game/LiveFeatures/TasksConfigurationLoader.h"

#include "game/Config/Loaders/ConfigDataLoaderMembers.h"

namespace game {

template class ConfigurationSystem::Loaders::ConfigDataLoader<TasksConfigData>;

}  // namespace game
