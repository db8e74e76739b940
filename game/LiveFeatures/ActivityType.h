// What a festival activity counts.
#pragma once

#include "engine/json/JsonRecord.h"

namespace game {

// The kind stored in a record's eventType. ActivityManager selects by exact equality, so a query
// for one kind never returns a related one.
enum class ActivityType : int {
    // The default of ActivitySO; a record left at it matches no query for a real kind.
    None = -1,
    // The queries recognise a group by isEventGroup, not by this value.
    Group = 0,
    VIPPurchase = 1,
    AccumulateRecharge = 2,
    AccumulateConsumptionWithGems = 3,
    AccumulateConsumptionWithCoins = 4,
    AccumulateLoginDays = 5,
    AccumulateElimination = 6,
    AccumulateAdViews = 7,
    AccumulateLuckValue = 8,
    AccumulateSignInDays = 9,
    AccumulatePlayLevel = 10,
    UserLevelUpgrade = 11,
    UserElementUpgrade = 12,
    AccumulateLevelUpgrade = 13,
    AccumulateElementUpgrade = 14,
    AccumulateWinSubLevel = 15,
    AccumulateUnlockRes = 16,
    AccumulateOpenbox = 17,
    UnlockByDay = 18,
    NotAccumulate = 19,
};
// This list is separate from the enum, so a new kind has to be added in both places.
ENGINE_JSON_ENUM(ActivityType, None, Group, VIPPurchase, AccumulateRecharge, AccumulateConsumptionWithGems,
                 AccumulateConsumptionWithCoins, AccumulateLoginDays, AccumulateElimination,
                 AccumulateAdViews, AccumulateLuckValue, AccumulateSignInDays, AccumulatePlayLevel,
                 UserLevelUpgrade, UserElementUpgrade, AccumulateLevelUpgrade, AccumulateElementUpgrade,
                 AccumulateWinSubLevel, AccumulateUnlockRes, AccumulateOpenbox, UnlockByDay, NotAccumulate)

}  // namespace game
