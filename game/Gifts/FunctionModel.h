// One home feature of the common configuration's feature list: whether it exists and shows, its
// groups, unlock rule, caption key and tutorial condition.
#pragma once

#include "game/Gifts/FunctionEnum.h"

#include "engine/json/JsonRecord.h"

#include <string>
#include <vector>

namespace game {

enum class OnboardingEntryCondition : int { None = 0, EnteredAnyLevel = 1, ClosedSignIn = 2 };
ENGINE_JSON_ENUM(OnboardingEntryCondition, None, EnteredAnyLevel, ClosedSignIn)

struct FunctionModel {
    FunctionEnum Function = FunctionEnum::None;
    std::string FunctionName;
    bool IsOpen = false;
    bool IsShow = false;
    std::vector<std::string> FunctionGroups;
    int UnlockId = 0;
    std::string SkinName;
    std::string LangKey;
    OnboardingEntryCondition EntryCondition = OnboardingEntryCondition::None;
    bool ComingSoon = false;
    std::string BizId;
};
ENGINE_JSON_RECORD(FunctionModel, Function, FunctionName, IsOpen, IsShow, FunctionGroups, UnlockId, SkinName,
                   LangKey, EntryCondition, ComingSoon, BizId)

}  // namespace game
