/*
 * Loads the feature list from the configuration on first use and answers lookups from that cached
 * list. Every lookup goes through GetAllFunctionConfigs, so none needs a separate loading step.
 */
#include "game/Gifts/FunctionController.h"

#include "game/Config/AppConfig.h"
#include "game/Config/ConfigurationDataStore.h"

#include <algorithm>

namespace game {

const std::vector<FunctionController::Function>& FunctionController::GetAllFunctionConfigs() {
    if (loaded_) return FunctionDatas;
    const GameCommonConfiguratioLoader& loader = AppConfig::Data().GameCommonConfig;
    // Read only once the configuration is there; until then every lookup answers none.
    if (!loader.Data()) return FunctionDatas;
    // Set even if the configuration holds no function list, so an empty result is final and is not
    // read again until Reset.
    loaded_ = true;
    if (auto functions = loader.GetFunctionConfig()) {
        for (const FunctionModel& function : *functions)
            FunctionDatas.push_back(std::make_shared<FunctionModel>(function));
    }
    return FunctionDatas;
}

FunctionController::Function FunctionController::GetFunctionByEnum(FunctionEnum functionEnum) {
    for (const auto& f : GetAllFunctionConfigs())
        if (f && f->IsOpen && f->Function == functionEnum) return f;
    return nullptr;
}

FunctionController::Function FunctionController::GetFunctionByName(std::string_view functionName) {
    for (const auto& f : GetAllFunctionConfigs())
        if (f && f->IsOpen && f->FunctionName == functionName) return f;
    return nullptr;
}

std::vector<FunctionController::Function> FunctionController::GetFunctionsByGroup(
    std::string_view groupName) {
    std::vector<Function> out;
    for (const auto& f : GetAllFunctionConfigs()) {
        if (f && f->IsOpen &&
            std::find(f->FunctionGroups.begin(), f->FunctionGroups.end(), groupName) !=
                f->FunctionGroups.end())
            out.push_back(f);
    }
    return out;
}

void FunctionController::SetFunctionDatas(std::vector<Function> functions) {
    FunctionDatas = std::move(functions);
    // Marks the given list as loaded, even an empty one, so the configuration is not appended to
    // it.
    loaded_ = true;
}

void FunctionController::Reset() {
    FunctionDatas.clear();
    loaded_ = false;
}

}  // namespace game
