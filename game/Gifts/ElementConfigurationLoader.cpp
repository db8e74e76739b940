#include "game/Gifts/ElementConfigurationLoader.h"

#include "game/Gifts/ElementController.h"

namespace game {

engine::Task<void> ElementConfigurationLoader::PostProcessConfiguration() {
    // A failure here fails the loader's initialisation; a list that cannot be written is not one (it is
    // logged and kept in memory), so a full disk never stops the boot.
    if (_configurationData && _configurationData->elementConfigModels) {
        for (const ElementModel& model : *_configurationData->elementConfigModels)
            (void)ElementController::AddNewElement(model);
    }
    co_return;
}

}  // namespace game
