// Loader of "Json/BlackHole/0". The configuration store does not create it: the level scene reads the
// file when it builds the challenge (cached copy, else the built-in one), and the values are checked.
#pragma once

#include "game/Config/Loaders/ConfigDataLoader.h"
#include "game/Level/BlackHole/BlackHoleConfiguration.h"

namespace game {

// Instantiated once, in the loader's own source file.
extern template class ConfigurationSystem::Loaders::ConfigDataLoader<BlackHoleConfiguration>;

class BlackHoleConfigurationLoader
    : public ConfigurationSystem::Loaders::ConfigDataLoader<BlackHoleConfiguration> {
  public:
    [[nodiscard]] std::string ConfigResourcePath() const override { return "Json/BlackHole/0"; }

    // The local file's record, checked; the defaults when no copy can be read.
    [[nodiscard]] static BlackHoleConfiguration LoadChecked();
};

}  // namespace game
