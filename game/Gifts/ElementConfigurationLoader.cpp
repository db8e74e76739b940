#include "game/Gifts/ElementConfigurationLoader.h"

#include "game/Config/Loaders/ConfigDataLoaderMembers.h"

#include "game/Gifts/ElementController.h"

#include "engine/log/Debug.h"

namespace game {

template class ConfigurationSystem::Loaders::ConfigDataLoader<ElementConfigModels>;

std::vector<ElementModel> ElementConfigurationLoader::GetAllElementConfigs() const {
    if (!_configurationData) {
        engine::Debug::LogWarning(
            "[ElementConfigurationLoader] Configuration data not loaded yet, returning empty list");
        return {};
    }
    if (!_configurationData->elementConfigModels) return {};
    return *_configurationData->elementConfigModels;
}

engine::Task<void> ElementConfigurationLoader::PostProcessConfiguration() {
    if (!_configurationData || !_configurationData->elementConfigModels) {
        // The boot goes on: the player keeps the gifts already owned and the unlock scans grant later.
        engine::Debug::LogWarning(
            "[ElementConfigurationLoader] The gift catalogue has no \"elementConfigModels\"; no gift "
            "granted");
        co_return;
    }
    // Disabled gifts too: a gift switched off for now is the player's once its rule holds. Before the
    // configuration counts as ready, player-level rules see level 0; the unlock scans grant the rest.
    for (const ElementModel& gift : *_configurationData->elementConfigModels)
        ElementController::AddNewElement(&gift, false);
    co_return;
}

}  // namespace game
