// Loader of the task file.
#pragma once

#include "game/Config/Loaders/ConfigDataLoader.h"
#include "game/LiveFeatures/TasksConfigData.h"

namespace game {

// Instantiated once, in the loader's own source file.
extern template class ConfigurationSystem::Loaders::ConfigDataLoader<TasksConfigData>;

class TasksConfigurationLoader : public ConfigurationSystem::Loaders::ConfigDataLoader<TasksConfigData> {
  public:
    [[nodiscard]] std::string ConfigResourcePath() const override { return "Json/Task/0"; }
};

}  // namespace game
