// Loader of the image-pack file; after every load the packs that need no unlock go to the player.
#pragma once

#include "game/Config/Loaders/ConfigDataLoader.h"
#include "game/ImagePacks/ImagePackGameConfig.h"

namespace game {

class ImagePackGameConfigurationLoader
    : public ConfigurationSystem::Loaders::ConfigDataLoader<ImagePackGameConfig> {
  public:
    [[nodiscard]] std::string ConfigResourcePath() const override { return "Json/ImagePackGame/0"; }

  protected:
    engine::Task<void> PostProcessConfiguration() override;
};

}  // namespace game
