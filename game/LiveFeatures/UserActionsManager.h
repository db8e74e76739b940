// Owns the user-action log: the list is read once from "LocalUserActionsDatas", kept in memory for the
// process and written back whole after every change. Queries scan the list and answer new lists.
// Main thread only.
#pragma once

#include "game/Core/Singleton.h"
#include "game/LiveFeatures/UserActionsModel.h"

#include "engine/json/DateTime.h"
#include "engine/json/Decimal.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class UserActionsManager : public Singleton<UserActionsManager> {
  public:
    // The key argument of the queries: "" matches any key, a value only that key, none (a null key)
    // only records whose key is null, which no record is, since every writer gives a text.
    using KeyFilter = std::optional<std::string>;

    static constexpr const char* kSaveKey = "LocalUserActionsDatas";

    // The log, read on first use.
    std::vector<UserActionsModel>& UserActionsDatas();
    std::vector<UserActionsModel> LoadUserActionsDatas();
    // Writes the whole list; false (logged) when it was not written, the change stays in memory.
    bool SaveUserActionsDatas();

    // Appends one record dated now with `date` as its ClearDate (a Register first, before the very first
    // Login), then saves once; false when the save failed (the record stays in memory).
    bool AddUserActionsData(UserActionsType type, engine::Decimal count, std::string key,
                            std::string keyValue, engine::DateTime date);
    // The records of the kind and key in [startDate, endDate), newest first (ties keep append order),
    // at most `count` when count > 0. Bounds not marked UTC are local times; default bounds are open.
    [[nodiscard]] std::vector<UserActionsModel> GetUserActionsData(UserActionsType type, const KeyFilter& key,
                                                                   engine::DateTime startDate,
                                                                   engine::DateTime endDate, int count) const;
    // The first record in append order with exactly this key and key value in the range (bounds as
    // given), or none.
    [[nodiscard]] std::optional<UserActionsModel> GetUserAction(UserActionsType type, std::string_view key,
                                                                std::string_view keyValue,
                                                                engine::DateTime startDate,
                                                                engine::DateTime endDate) const;
    // The first record of each UTC calendar day in the range (bounds as given), key not compared.
    [[nodiscard]] std::vector<UserActionsModel> GetUserActionsDailyDeduplication(
        UserActionsType type, engine::DateTime startDate, engine::DateTime endDate) const;
    // Removes the records of the kind dated before clearDate, then saves.
    void ClearUserActionsData(UserActionsType type, engine::DateTime clearDate);
    // Every record older than dateTime becomes part of one record per kind dated dateTime, except task
    // claims, which are folded per task (its key and id kept, dated at its newest claim); one save, and
    // none when nothing is left to merge. Answers whether anything was merged.
    bool IntegrateUserActionsData(engine::DateTime dateTime);
    // Adds the seconds to today's OnlineTime record (a new one when today has none), then saves.
    void UpdateOnlineTime(int count);

    // Forgets the list in memory, so that the next use reads the store again (tests).
    void ResetForTests();

  private:
    friend class Singleton<UserActionsManager>;
    UserActionsManager() = default;

    void Append(UserActionsType type, engine::Decimal count, std::string key, std::string keyValue,
                engine::DateTime now, engine::DateTime clearDate);
};

}  // namespace game
