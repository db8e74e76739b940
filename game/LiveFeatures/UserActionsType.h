// The kinds of logged user actions and the ways of counting them, as tasks and the action log name them.
#pragma once

#include "engine/json/JsonRecord.h"

namespace game {

// The values run from 0 to 37 without a gap. The kind is a saved member of UserActionsModel, so
// records in a player's log refer to it: treat names and numbers as fixed and put a new kind at
// the end. A default-made record has the kind Login.
enum class UserActionsType : int {
    Login = 0,
    Logout = 1,
    Register = 2,
    OnlineTime = 3,
    SignIn = 4,
    Game = 5,
    ActiveAd = 6,
    PassiveAd = 7,
    InGamePurchase = 8,
    ActiveVip = 9,
    Eliminate = 10,
    SpendGold = 11,
    GetGold = 12,
    SpendDiamond = 13,
    GetDiamond = 14,
    UseItem = 15,
    GetItem = 16,
    GetEnergy = 17,
    UseEnergy = 18,
    CompleteTask = 19,
    CompleteActivity = 20,
    PassLevel = 21,
    GetResource = 22,
    GetDailyBox = 23,
    PlayerLevelUp = 24,
    RoleHeartbeatLevelUp = 25,
    UpgradeElement = 26,
    GetPrivilege = 27,
    RemovePrivilege = 28,
    PurchaseService = 29,
    RemoveServiceExpire = 30,
    GetRoleShards = 31,
    UseRoleShards = 32,
    SpendAdSkipTicket = 33,
    GetAdSkipTicket = 34,
    RoleOrThemeUnlock = 35,
    ElementUnlock = 36,
    BlindBox = 37,
};
// The macro is handed the enumerators one by one, so a new kind has to be added here as well as in
// the enum.
ENGINE_JSON_ENUM(UserActionsType, Login, Logout, Register, OnlineTime, SignIn, Game, ActiveAd, PassiveAd,
                 InGamePurchase, ActiveVip, Eliminate, SpendGold, GetGold, SpendDiamond, GetDiamond, UseItem,
                 GetItem, GetEnergy, UseEnergy, CompleteTask, CompleteActivity, PassLevel, GetResource,
                 GetDailyBox, PlayerLevelUp, RoleHeartbeatLevelUp, UpgradeElement, GetPrivilege,
                 RemovePrivilege, PurchaseService, RemoveServiceExpire, GetRoleShards, UseRoleShards,
                 SpendAdSkipTicket, GetAdSkipTicket, RoleOrThemeUnlock, ElementUnlock, BlindBox)

enum class StatsWay : int { LatestEntry = 0, DailyDeduplication = 1, All = 2, Daily = 3, Weekly = 4 };
// Same rule as for the kinds above: the enum and this list are kept in step by hand.
ENGINE_JSON_ENUM(StatsWay, LatestEntry, DailyDeduplication, All, Daily, Weekly)

}  // namespace game
