// The home features of the common configuration, as the icons, the tutorial, the home screen and the
// progression notifier look them up. Every lookup but GetAllFunctionConfigs skips the features that
// are not open.
#pragma once

#include "game/Gifts/FunctionManager.h"

#include <memory>
#include <string_view>
#include <vector>

namespace game {

class FunctionController {
  public:
    FunctionController() = delete;
    using Function = FunctionManager::Function;

    [[nodiscard]] static const std::vector<Function>& GetAllFunctionConfigs() {
        return Manager().GetAllFunctionConfigs();
    }
    [[nodiscard]] static Function GetFunctionByEnum(FunctionEnum functionEnum) {
        return Manager().GetFunctionByEnum(functionEnum);
    }
    [[nodiscard]] static Function GetFunctionByName(std::string_view functionName) {
        return Manager().GetFunctionByName(functionName);
    }
    [[nodiscard]] static std::vector<Function> GetFunctionsByGroup(std::string_view groupName) {
        return Manager().GetFunctionsByGroup(groupName);
    }
    // Recomputes the badge count "FunctionIcon_<feature>" from the feature's state: a feature the
    // tutorial holds back or that is only announced shows none, a locked one keeps its count (the
    // business event alone goes to 0), and where a feature has nothing to show the count is left.
    static void FunctionCheckIfRedDot(FunctionEnum functionEnum) {
        Manager().FunctionCheckIfRedDot(functionEnum);
    }

    // Replaces the list (tests); Reset reads the configuration again on next use.
    static void SetFunctionDatas(std::vector<Function> functions) {
        Manager().SetFunctionDatas(std::move(functions));
    }
    static void Reset() { Manager().Reset(); }

  private:
    static FunctionManager& Manager() {
        if (!functionManager_) functionManager_ = &FunctionManager::Instance();
        return *functionManager_;
    }
    static inline FunctionManager* functionManager_ = nullptr;
};

}  // namespace game
