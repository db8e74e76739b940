#include "game/Gifts/ElementConfigurationLoader.h"

#include "game/Gifts/ElementController.h"

namespace game {

engine::Task<void> ElementConfigurationLoader::PostProcessConfiguration() {
    // A failure here fails the loader's initialisation.
    if (_configurationData && _configurationData->elementConfigModels) {
        for (const ElementModel& model : *_configurationData->elementConfigModels)
            ElementController::AddNewElement(model);
    }
    co_return;
}

}  // namespace game
