/*
 * Keeps one filtered and sorted copy of the gift catalogue and answers look-ups by gift id from
 * it. The public calls, apart from the request for the whole file, go through Enabled(), which
 * builds the copy once the configuration is loaded and returns null before that. Each caller turns
 * that null into an empty list, a null pointer or a default value.
 */
#include "game/Gifts/ElementManager.h"

#include "game/Config/AppConfig.h"
#include "game/Config/ConfigurationDataStore.h"

#include <algorithm>

namespace game {

const std::vector<ElementModel>* ElementManager::Enabled() {
    if (_elementDatas) return &*_elementDatas;
    ElementConfigurationLoader& loader = AppConfig::Data().ElementConfig;
    if (!loader.Data()) {
        // Nothing to keep yet: an empty catalogue kept now would hide every gift for the process.
        (void)loader.GetAllElementConfigs();  // says so in the log
        return nullptr;
    }
    std::vector<ElementModel> enabled;
    for (const ElementModel& gift : loader.GetAllElementConfigs()) {
        if (gift.Status == static_cast<int>(ElementModel::ModelStatus::Default)) enabled.push_back(gift);
    }
    std::stable_sort(enabled.begin(), enabled.end(),
                     [](const ElementModel& a, const ElementModel& b) { return a.Sort < b.Sort; });
    _elementDatas = std::move(enabled);
    // The kept vector is not changed after this point, which is what keeps the pointers from
    // GetElementConfig usable; adding to it or sorting it later would break them.
    return &*_elementDatas;
}

std::vector<ElementModel> ElementManager::GetAllEnabledElementConfigs() {
    const std::vector<ElementModel>* enabled = Enabled();
    return enabled ? *enabled : std::vector<ElementModel>{};
}

std::vector<ElementModel> ElementManager::LoadElementData(bool includeDisabled) {
    // This branch goes round the kept copy, so the list comes in the loader's order and not sorted
    // by Sort.
    if (includeDisabled) return AppConfig::Data().ElementConfig.GetAllElementConfigs();
    return GetAllEnabledElementConfigs();
}

const ElementModel* ElementManager::GetElementConfig(int id) {
    const std::vector<ElementModel>* enabled = Enabled();
    if (!enabled) return nullptr;
    for (const ElementModel& gift : *enabled) {
        if (gift.Id == id) return &gift;
    }
    return nullptr;
}

// Element is also the answer for an unknown or disabled id, so a caller who must tell the cases
// apart has to ask GetElementConfig.
ModelType ElementManager::GetModelType(int id) {
    const ElementModel* gift = GetElementConfig(id);
    return gift ? gift->ModelType : ModelType::Element;
}

float ElementManager::GetTriggerProbability(int id) {
    const ElementModel* gift = GetElementConfig(id);
    return gift ? gift->TriggerProbability : 0.0f;
}

int ElementManager::GetUnlockCondition(int id) {
    const ElementModel* gift = GetElementConfig(id);
    return gift ? gift->UnlockId : 0;
}

}  // namespace game
