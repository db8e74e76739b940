// Holds the home features of the common configuration: the list is taken from the loaded file at the
// first read that finds it and kept for the rest of the process.
#pragma once

#include "game/Core/Singleton.h"
#include "game/Gifts/FunctionModel.h"

#include <memory>
#include <string_view>
#include <vector>

namespace game {

class FunctionManager : public Singleton<FunctionManager> {
  public:
    using Function = std::shared_ptr<FunctionModel>;

    // The whole list, open or not; empty (and asked again next time) while the file gives none.
    [[nodiscard]] const std::vector<Function>& FunctionDatas();
    [[nodiscard]] const std::vector<Function>& GetAllFunctionConfigs() { return FunctionDatas(); }
    // The first open entry of the feature, or null.
    [[nodiscard]] Function GetFunctionByEnum(FunctionEnum functionEnum);
    [[nodiscard]] Function GetFunctionByName(std::string_view functionName);
    // The open entries of the group, in configuration order.
    [[nodiscard]] std::vector<Function> GetFunctionsByGroup(std::string_view groupName);
    // Recomputes the badge count of the feature's home icon from the state of the feature.
    void FunctionCheckIfRedDot(FunctionEnum functionEnum);

    // Replaces the list (tests); Reset reads the configuration again on next use.
    void SetFunctionDatas(std::vector<Function> functions);
    void Reset();

  private:
    friend class Singleton<FunctionManager>;
    FunctionManager() = default;

    std::vector<Function> functionDatas_;
    bool loaded_ = false;
};

}  // namespace game
