// Loader of the level file; the level catalogue reads its record directly.
#pragma once

#include "game/Config/Loaders/ConfigDataLoader.h"
#include "game/Config/Loaders/GameLevels.h"

namespace game {

// Instantiated once, in the loader's own source file.
extern template class ConfigurationSystem::Loaders::ConfigDataLoader<GameLevels>;

class LevelConfigurationLoader : public ConfigurationSystem::Loaders::ConfigDataLoader<GameLevels> {
  public:
    [[nodiscard]] std::string ConfigResourcePath() const override { return "Json/GameLevel/0"; }
};

}  // namespace game
