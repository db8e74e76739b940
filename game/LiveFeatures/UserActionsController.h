// The one way the rest of the game reaches the user-action log: logging an action (and asking for an
// unlock scan), time online, the counting queries of tasks and unlock rules, and the merge of old
// records.
#pragma once

#include "game/LiveFeatures/UserActionsManager.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class UserActionsController {
  public:
    UserActionsController() = delete;
    using KeyFilter = UserActionsManager::KeyFilter;

    // Appends the action and saves the log; with isSendUnlockEvent, raises EventManager::UnlockEvent
    // afterwards, in the same call. Inside a claim of the assets' journal an unsaved action undoes it.
    static void AddUserActionsConfig(UserActionsType type, engine::Decimal count, std::string key,
                                     std::string keyValue, bool isSendUnlockEvent);
    static void UpdateOnlineTime(int count);
    // The records that `statsWay` counts: LatestEntry the newest in the range, All every one (at most
    // count when count > 0), DailyDeduplication the first of each UTC day (key ignored), Daily and
    // Weekly every record of the current UTC day or week whatever the bounds and count.
    [[nodiscard]] static std::vector<UserActionsModel> GetUserActionsRecords(
        UserActionsType type, const KeyFilter& key, StatsWay statsWay, engine::DateTime startDate,
        engine::DateTime endDate, int count);
    // Every matching record, newest first.
    [[nodiscard]] static std::vector<UserActionsModel> GetUserActionsConfigs(UserActionsType type,
                                                                             const KeyFilter& key,
                                                                             engine::DateTime startDate,
                                                                             engine::DateTime endDate);
    [[nodiscard]] static std::optional<UserActionsModel> GetUserAction(UserActionsType type,
                                                                       std::string_view key,
                                                                       std::string_view keyValue,
                                                                       engine::DateTime startDate,
                                                                       engine::DateTime endDate);
    [[nodiscard]] static std::vector<UserActionsModel> GetUserActionsDailyDeduplication(
        UserActionsType type, engine::DateTime startDate, engine::DateTime endDate);
    // Merges the records older than ClearUserActionsDataDays days (15 unless configured).
    static void IntegrateUserActionsConfig();

    // [start, next midnight) of the current UTC day and [Monday 00:00, next Monday) of its week.
    static void GetDailyRange(engine::DateTime& start, engine::DateTime& end);
    static void GetWeeklyRange(engine::DateTime& start, engine::DateTime& end);

  private:
    static UserActionsManager& Manager();
    static inline UserActionsManager* _baseManager = nullptr;
};

}  // namespace game
