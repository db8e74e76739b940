// One record of the user-action log: one action of one kind with an exact count, two free qualifiers
// and the UTC time it was logged. A merged record sums everything of its kind before its ClearDate.
// The members are the save format of "LocalUserActionsDatas".
#pragma once

#include "game/LiveFeatures/UserActionsType.h"

#include "engine/json/DateTime.h"
#include "engine/json/Decimal.h"
#include "engine/json/JsonRecord.h"

#include <string>

namespace game {

struct UserActionsModel {
    UserActionsType type = UserActionsType::Login;
    engine::Decimal Count;
    std::string Key;
    std::string KeyValue;
    engine::DateTime Date;       // when it was appended (device UTC)
    engine::DateTime ClearDate;  // the minimum for ordinary records; a merged record's threshold
};
ENGINE_JSON_RECORD(UserActionsModel, type, Count, Key, KeyValue, Date, ClearDate)

}  // namespace game
