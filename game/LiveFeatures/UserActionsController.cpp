/*
 * Turns the game's questions about logged actions into queries on the UserActionsManager
 * singleton. Its own work is choosing the time window and record limit for each StatsWay, and
 * tying a failed save to a running claim. The rest passes straight through to the manager, which
 * holds the list and saves it.
 */
#include "game/LiveFeatures/UserActionsController.h"

#include "game/Core/EventManager.h"
#include "game/Core/Utils.h"
#include "game/Economy/UserAssetsClaimJournal.h"
#include "game/Gifts/GameCommonController.h"

namespace game {

using engine::DateTime;

// Looked up on first use and kept as a raw pointer for all later calls.
UserActionsManager& UserActionsController::Manager() {
    if (!_baseManager) _baseManager = &UserActionsManager::Instance();
    return *_baseManager;
}

void UserActionsController::AddUserActionsConfig(UserActionsType type, engine::Decimal count, std::string key,
                                                 std::string keyValue, bool isSendUnlockEvent) {
    // Inside a claim the action is part of what the claim records: unsaved, the claim is undone.
    if (!Manager().AddUserActionsData(type, count, std::move(key), std::move(keyValue), DateTime()))
        UserAssetsClaimJournal::FailRunning("the user action could not be saved");
    // Comes after the append, so whatever the event triggers already finds the new action in the
    // log.
    if (isSendUnlockEvent) EventManager::UnlockEvent();
}

void UserActionsController::UpdateOnlineTime(int count) {
    Manager().UpdateOnlineTime(count);
}

void UserActionsController::GetDailyRange(DateTime& start, DateTime& end) {
    DateTime lastSecond;
    Utils::GetThisDay(start, lastSecond);
    // The end from Utils is dropped because the manager's ranges exclude their end: a record at
    // 23:59:59.5 still counts for the day, one at the next 00:00 does not.
    end = start.AddDays(1);
}

void UserActionsController::GetWeeklyRange(DateTime& start, DateTime& end) {
    DateTime lastTick;
    Utils::GetThisWeek(start, lastTick);
    // Exclusive end again: a week starting Monday the 1st ends at 00:00 on Monday the 8th.
    end = start.AddDays(7);
}

std::vector<UserActionsModel> UserActionsController::GetUserActionsRecords(UserActionsType type,
                                                                           const KeyFilter& key,
                                                                           StatsWay statsWay,
                                                                           DateTime startDate,
                                                                           DateTime endDate, int count) {
    UserActionsManager& m = Manager();
    DateTime start;
    DateTime end;
    switch (statsWay) {
        case StatsWay::LatestEntry:
            // A limit of 1 gives the newest record because the manager sorts newest first before
            // it cuts the list.
            return m.GetUserActionsData(type, key, startDate, endDate, 1);
        case StatsWay::All:
            return m.GetUserActionsData(type, key, startDate, endDate, count);
        case StatsWay::DailyDeduplication:
            return m.GetUserActionsDailyDeduplication(type, startDate, endDate);
        case StatsWay::Daily:
            GetDailyRange(start, end);
            // A limit of 0 means no limit, so a day with 40 matching records returns all 40; the
            // caller's `count` plays no part.
            return m.GetUserActionsData(type, key, start, end, 0);
        case StatsWay::Weekly:
            GetWeeklyRange(start, end);
            return m.GetUserActionsData(type, key, start, end, 0);
    }
    // Reached only by a value that matches no case: default bounds are open on both sides, so
    // every record of the type that passes the key filter is returned.
    return m.GetUserActionsData(type, key, DateTime(), DateTime(), 0);
}

std::vector<UserActionsModel> UserActionsController::GetUserActionsConfigs(UserActionsType type,
                                                                           const KeyFilter& key,
                                                                           DateTime startDate,
                                                                           DateTime endDate) {
    return Manager().GetUserActionsData(type, key, startDate, endDate, 0);
}

std::optional<UserActionsModel> UserActionsController::GetUserAction(UserActionsType type,
                                                                     std::string_view key,
                                                                     std::string_view keyValue,
                                                                     DateTime startDate, DateTime endDate) {
    // Both strings must match exactly, so an empty key finds only records with an empty key,
    // whereas an empty KeyFilter matches any. The first match in log order is returned, not the
    // newest.
    return Manager().GetUserAction(type, key, keyValue, startDate, endDate);
}

std::vector<UserActionsModel> UserActionsController::GetUserActionsDailyDeduplication(UserActionsType type,
                                                                                      DateTime startDate,
                                                                                      DateTime endDate) {
    // Keeps the first record in log order for each date, so three logins on one day and one on the
    // next give two records.
    return Manager().GetUserActionsDailyDeduplication(type, startDate, endDate);
}

void UserActionsController::IntegrateUserActionsConfig() {
    const int days = GameCommonController::GetGameInitValues().ClearUserActionsDataDays;
    // The setting is negated to reach back in time: with 15 days, records dated before this moment
    // 15 days ago are merged. When nothing needs folding, the manager returns without saving.
    Manager().IntegrateUserActionsData(DateTime::UtcNow().AddDays(-days));
}

}  // namespace game
