// Loader of the gift catalogue; after every load each configured gift becomes a gift of the player.
#pragma once

#include "game/Config/Loaders/ConfigDataLoader.h"
#include "game/Gifts/ElementConfigModels.h"

namespace game {

class ElementConfigurationLoader
    : public ConfigurationSystem::Loaders::ConfigDataLoader<ElementConfigModels> {
  public:
    [[nodiscard]] std::string ConfigResourcePath() const override { return "Json/GameCard/0"; }

  protected:
    engine::Task<void> PostProcessConfiguration() override;
};

}  // namespace game
