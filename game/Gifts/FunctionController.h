// The home features of the common configuration. Every lookup but GetAllFunctionConfigs skips the
// features that are not open.
#pragma once

#include "game/Gifts/FunctionModel.h"

#include <memory>
#include <string_view>
#include <vector>

namespace game {

class FunctionController {
  public:
    FunctionController() = delete;
    using Function = std::shared_ptr<FunctionModel>;

    [[nodiscard]] static const std::vector<Function>& GetAllFunctionConfigs();
    [[nodiscard]] static Function GetFunctionByEnum(FunctionEnum functionEnum);
    [[nodiscard]] static Function GetFunctionByName(std::string_view functionName);
    [[nodiscard]] static std::vector<Function> GetFunctionsByGroup(std::string_view groupName);

    // Replaces the list (tests); Reset reads the configuration again on next use.
    static void SetFunctionDatas(std::vector<Function> functions);
    static void Reset();

  private:
    static inline std::vector<Function> FunctionDatas;
    static inline bool loaded_ = false;
};

}  // namespace game
