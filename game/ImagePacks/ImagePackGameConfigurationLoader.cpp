#include "game/ImagePacks/ImagePackGameConfigurationLoader.h"

#include "game/ImagePacks/ImagePackGameController.h"

#include "engine/log/Debug.h"

namespace game {

engine::Task<void> ImagePackGameConfigurationLoader::PostProcessConfiguration() {
    if (!_configurationData) {
        engine::Debug::LogError(
            "[ConfigDataLoader] ImagePackGameConfigurationLoader processed failed: configuration data is "
            "null");
        co_return;
    }
    // Only records that do not exist yet are added, so running this at every boot is harmless.
    if (_configurationData->imagePackGame) {
        for (const ImagePackGameModel& pack : *_configurationData->imagePackGame) {
            if (pack.Id == "Guide" || pack.UnlockId != 0 || pack.MainOrBranch != MainOrBranch::Branch)
                continue;
            try {
                ImagePackGameController::AddUserImagePackGame(&pack, false);
            } catch (const std::exception& e) {
                engine::Debug::LogError(
                    std::string(
                        "[ConfigDataLoader] ImagePackGameConfigurationLoader Error AddUserImagePackGame: ") +
                    e.what());
            }
        }
    }
    if (_configurationData->roleOrTheme) {
        for (const RoleOrThemeModel& role : *_configurationData->roleOrTheme) {
            if (role.Id == "Guide") continue;
            try {
                ImagePackGameController::AddUserRoleOrTheme(&role, false);
            } catch (const std::exception& e) {
                engine::Debug::LogError(
                    std::string("[ImagePackGameConfigurationLoader] Error AddUserRoleOrTheme  : ") +
                    e.what());
            }
        }
    }
}

}  // namespace game
