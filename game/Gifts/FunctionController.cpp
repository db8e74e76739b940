#include "game/Gifts/FunctionController.h"

#include "game/Config/AppConfig.h"
#include "game/Config/ConfigurationDataStore.h"
#include "game/Core/Utils.h"

#include <algorithm>

namespace game {

const std::vector<FunctionController::Function>& FunctionController::GetAllFunctionConfigs() {
    if (loaded_) return FunctionDatas;
    const auto& data = AppConfig::Data().GameCommonConfig.Data();
    // Read only once the configuration is there; until then every lookup answers none.
    if (!data) return FunctionDatas;
    loaded_ = true;
    FunctionDatas = Utils::ParseEach<FunctionModel>(data->functionConfig, "FunctionController");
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
    loaded_ = true;
}

void FunctionController::Reset() {
    FunctionDatas.clear();
    loaded_ = false;
}

}  // namespace game
