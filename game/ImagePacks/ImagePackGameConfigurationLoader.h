// Loader of the image-pack file; after every load the packs and roles whose rules allow it go to the
// player, and a pack whose chapter lists differ in length is named.
#pragma once

#include "game/Config/Loaders/ConfigDataLoader.h"
#include "game/ImagePacks/ImagePackGameConfig.h"

#include <optional>
#include <vector>

namespace game {

// Instantiated once, in the loader's own source file.
extern template class ConfigurationSystem::Loaders::ConfigDataLoader<ImagePackGameConfig>;

class ImagePackGameConfigurationLoader
    : public ConfigurationSystem::Loaders::ConfigDataLoader<ImagePackGameConfig> {
  public:
    [[nodiscard]] std::string ConfigResourcePath() const override { return "Json/ImagePackGame/0"; }

    // The two lists of the loaded file as they came, null entries included; empty before a load.
    [[nodiscard]] std::vector<std::optional<ImagePackGameModel>> GetImagePackGameConfig() const {
        if (!_configurationData || !_configurationData->imagePackGame) return {};
        return *_configurationData->imagePackGame;
    }
    [[nodiscard]] std::vector<std::optional<RoleOrThemeModel>> GetRoleOrThemeConfig() const {
        if (!_configurationData || !_configurationData->roleOrTheme) return {};
        return *_configurationData->roleOrTheme;
    }

  protected:
    engine::Task<void> PostProcessConfiguration() override;
};

}  // namespace game
