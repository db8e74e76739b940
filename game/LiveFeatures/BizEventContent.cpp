/*
 * Registers the record types behind the two business-event labels with the content loaders, and
 * hands each changed record list on to the controller's static lists, so the controller answers
 * from the list that arrived last without asking the managers.
 */
#include "game/LiveFeatures/BizEventContent.h"

#include "game/Core/ContentLoaders.h"
#include "game/LiveFeatures/BizEventController.h"
#include "game/LiveFeatures/BizEventControllerAddressableManager.h"
#include "game/LiveFeatures/BizEventEnterAddressableManager.h"

namespace game {

void BizEventContent::Install() {
    ContentLoaders::RegisterRecord<BizEventSO>();
    ContentLoaders::RegisterRecord<BizEventEnterSO>();
}

void BizEventControllerAddressableManager::OnRecordsChanged(
    const std::vector<std::shared_ptr<BizEventSO>>& records) {
    BizEventController::SetLoadedEventConfigs(records);
}

void BizEventEnterAddressableManager::OnRecordsChanged(
    const std::vector<std::shared_ptr<BizEventEnterSO>>& records) {
    BizEventController::SetLoadedEnterConfigs(records);
}

}  // namespace game
