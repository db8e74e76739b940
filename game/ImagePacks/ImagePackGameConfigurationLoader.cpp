/*
 * Hands the packs and roles of a freshly loaded configuration to ImagePackGameController, packs
 * first and roles second. The controller tests the unlock rules and looks packs up in its own
 * catalogue, so that catalogue has to be readable by the time this step runs. An entry that is
 * null or throws a std::exception is logged, and the walk goes on with the next.
 */
#include "game/ImagePacks/ImagePackGameConfigurationLoader.h"

#include "game/Config/Loaders/ConfigDataLoaderMembers.h"

#include "game/ImagePacks/ImagePackGameController.h"

#include "engine/log/Debug.h"

#include <fmt/format.h>

namespace game {

template class ConfigurationSystem::Loaders::ConfigDataLoader<ImagePackGameConfig>;

namespace {

// Every rule counts a pack's chapters as the shorter of its resource and experience lists; a pack
// whose lists differ is named once per load.
void WarnOfUnequalChapterLists(const ImagePackGameModel& pack) {
    const std::size_t res = pack.SubLevelRes ? pack.SubLevelRes->size() : 0;
    const std::size_t exp = pack.SubLevelExp ? pack.SubLevelExp->size() : 0;
    if (res == exp) return;
    engine::Debug::LogWarning(fmt::format(
        "[ImagePackGameConfigurationLoader] Pack {0}: SubLevelRes has {1} chapters and SubLevelExp {2}; "
        "the pack plays {3}",
        pack.Id.value_or(""), res, exp, pack.ChapterCount()));
}

}  // namespace

engine::Task<void> ImagePackGameConfigurationLoader::PostProcessConfiguration() {
    if (!_configurationData) {
        engine::Debug::LogError(
            "[ConfigDataLoader] ImagePackGameConfigurationLoader processed failed: configuration data is "
            "null");
        // Nothing in this body is awaited; the co_return is what makes the function a coroutine
        // that produces its own engine::Task.
        co_return;
    }
    // Only records that do not exist yet are added, so running this at every boot is harmless.
    if (_configurationData->imagePackGame) {
        for (const std::optional<ImagePackGameModel>& entry : *_configurationData->imagePackGame) {
            if (!entry) {
                engine::Debug::LogWarning(
                    "[ConfigDataLoader] ImagePackGameConfigurationLoader found null item in imagePackGame "
                    "list");
                continue;
            }
            const ImagePackGameModel& pack = *entry;
            WarnOfUnequalChapterLists(pack);
            // Branch packs with UnlockId 0 are offered here; a main pack arrives with its role in
            // the second loop. The role of a branch pack is judged by its unlock rule and not by
            // the player's record of it, so packs can be offered before roles.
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
        for (const std::optional<RoleOrThemeModel>& entry : *_configurationData->roleOrTheme) {
            if (!entry) {
                engine::Debug::LogWarning(
                    "[ConfigDataLoader] ImagePackGameConfigurationLoader found null item in roleOrTheme "
                    "list");
                continue;
            }
            if (entry->Id == "Guide") continue;
            try {
                // Passing false keeps the role's rule in force. Once it is met, the role and its
                // main pack are added together, the pack without a test of its own rule.
                ImagePackGameController::AddUserRoleOrTheme(&*entry, false);
            } catch (const std::exception& e) {
                engine::Debug::LogError(
                    std::string("[ImagePackGameConfigurationLoader] Error AddUserRoleOrTheme  : ") +
                    e.what());
            }
        }
    }
}

}  // namespace game
