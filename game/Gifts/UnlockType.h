// The kinds of condition an unlock rule can name; the numbers are those of the configuration files.
#pragma once

#include "engine/json/JsonRecord.h"

namespace game {

// Configuration data depends on these numbers, so a new kind needs an unused number and existing
// ones must not be changed.
enum class UnlockType : int {
    None = 0,
    Manual = 1,
    Coin = 2,
    Gem = 3,
    RoleShard = 4,
    Activity = 5,
    VIP = 6,
    UserLevel = 7,
    ElementLevel = 8,
    LoginDays = 9,
    Openbox = 10,
    IAP_STORE = 11,
    GAME_STORE_GEM = 12,
    GAME_STORE_COIN = 13,
    USER_BASE_DATA = 14,
    // UnlockModel starts with this kind, so it applies when a rule gives no type.
    USER_STATISTICS_DATA = 15,
    StayTuned = 16,
    SignIn = 17,
    CompleteActivity = 18,
    AccumulateOpenbox = 19,
    CompleteStageTask = 20,
    RewardAd = 21,
    Elimination = 22,
    BizEventManual = 23,
    BizEventComplete = 24,
    LoginAuto = 25,
};
// Lists the names for JSON and name look-ups such as UnlockManager::GetUnlockDetail; keep it in
// step with the enum above.
ENGINE_JSON_ENUM(UnlockType, None, Manual, Coin, Gem, RoleShard, Activity, VIP, UserLevel, ElementLevel,
                 LoginDays, Openbox, IAP_STORE, GAME_STORE_GEM, GAME_STORE_COIN, USER_BASE_DATA,
                 USER_STATISTICS_DATA, StayTuned, SignIn, CompleteActivity, AccumulateOpenbox,
                 CompleteStageTask, RewardAd, Elimination, BizEventManual, BizEventComplete, LoginAuto)

}  // namespace game
