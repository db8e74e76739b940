// Loader of the common game file.
#pragma once

#include "game/Config/Loaders/ConfigDataLoader.h"
#include "game/Gifts/GameCommonConfigData.h"

namespace game {

class GameCommonConfiguratioLoader
    : public ConfigurationSystem::Loaders::ConfigDataLoader<GameCommonConfigData> {
  public:
    [[nodiscard]] std::string ConfigResourcePath() const override { return "Json/GameCommonConfig/0"; }
};

}  // namespace game
