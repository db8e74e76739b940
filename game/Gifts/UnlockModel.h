// One unlock rule of the common configuration ("unlockConfig"): what kind of condition, its target and
// key, and the localisation keys of the texts that tell the player what to do.
#pragma once

#include "game/Gifts/UnlockType.h"

#include "engine/json/JsonRecord.h"

#include <optional>
#include <string>

namespace game {

struct UnlockModel {
    int Id = 0;
    // A rule that names no type counts user statistics.
    UnlockType Type = UnlockType::USER_STATISTICS_DATA;
    std::optional<std::string> Key;
    int Value = 0;
    std::optional<std::string> AssociatedCondition;
    std::optional<std::string> UnlockDesc;
    std::optional<std::string> UnlockSimpleDesc;
};
ENGINE_JSON_RECORD(UnlockModel, Id, Type, Key, Value, AssociatedCondition, UnlockDesc, UnlockSimpleDesc)

}  // namespace game
