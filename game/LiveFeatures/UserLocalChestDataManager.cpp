/*
 * Keeps the daily chain of free chests: one saved state holds the day it was built and, per
 * configured chest, whether it is open for claiming and whether it is done. A new state opens the
 * chest with the lowest id, and each claim opens the one with the next id. The state must be
 * loaded, by InitLocalData or CompareTime, before the other methods have entries to work on.
 * ClaimChest reloads it, checks the reward, then marks, opens and pays inside one journal step.
 */
#include "game/LiveFeatures/UserLocalChestDataManager.h"

#include "game/Config/AppConfig.h"
#include "game/Config/ConfigurationDataStore.h"
#include "game/Core/EventManager.h"
#include "game/Core/SaveRecords.h"
#include "game/Economy/RewardController.h"
#include "game/Economy/UserAssetsClaimJournal.h"
#include "game/LiveFeatures/UserActionsType.h"

#include "engine/log/Debug.h"
#include "engine/storage/Storage.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>
#include <string>

namespace game {

namespace {

engine::DateTime TodayUtc() {
    return engine::DateTime::SpecifyKind(engine::DateTime::UtcNow().Date(), engine::DateTimeKind::Utc);
}

}  // namespace

// Sorted by id because Fresh opens whichever chest comes first: ids configured as 3, 1, 2 start
// with chest 1 open.
std::vector<ChestData> UserLocalChestDataManager::ConfiguredChests() {
    std::vector<ChestData> chests = AppConfig::Data().freeChestConfig.GetFreeChestData();
    std::stable_sort(chests.begin(), chests.end(),
                     [](const ChestData& a, const ChestData& b) { return a.id < b.id; });
    return chests;
}

UserChestData UserLocalChestDataManager::Fresh() {
    UserChestData state;
    state.lastLogin = TodayUtc();
    bool first = true;
    for (const ChestData& chest : ConfiguredChests()) {
        state.userLocalChestData.push_back({chest.id, first, false});
        first = false;
    }
    return state;
}

void UserLocalChestDataManager::InitLocalData() {
    userChestData = SaveRecords::LoadOrCreate<UserChestData>(kSaveKey, [] { return Fresh(); });
}

// Rereads the save, replacing the state in memory, and compares whole UTC days. Returns -1 without
// a state, 0 for the same day, 2 for an earlier one and 1 for a later one: saved on the 3rd and
// read on the 4th gives 2.
int UserLocalChestDataManager::CompareTime() {
    userChestData = SaveRecords::Load<UserChestData>(kSaveKey);
    if (!userChestData) return -1;
    const engine::DateTime saved = userChestData->lastLogin.Date();
    const engine::DateTime today = TodayUtc();
    if (saved == today.Date()) return 0;
    // Any earlier day starts a new chain; a day ahead of the clock keeps its state.
    return saved < today.Date() ? 2 : 1;
}

void UserLocalChestDataManager::DeleteData() {
    // An absent key is not an error, so nothing is logged for it. The state in memory stays as it
    // was.
    auto& store = engine::Storage::SaveGames();
    if (store.Exists(kSaveKey) && !store.Delete(kSaveKey))
        engine::Debug::LogError("[UserLocalChestDataManager] The free-chest state could not be deleted");
}

bool UserLocalChestDataManager::UpdateData(int id, bool isReceive, bool isDone) {
    if (!userChestData) return false;
    for (UserLocalChestData& entry : userChestData->userLocalChestData) {
        if (entry.id != id) continue;
        entry.isReceive = isReceive;
        entry.isDone = isDone;
        if (isDone)
            EventManager::UserActionsEvent(UserActionsType::GetDailyBox, 1, std::to_string(id), "", false);
    }
    return SaveUserChestData();
}

// Counts chests not done yet, including those still waiting to be opened: three chests with one
// claimed give 2.
int UserLocalChestDataManager::CheckRewardNeedReceive() {
    if (!userChestData) return 0;
    return static_cast<int>(std::count_if(userChestData->userLocalChestData.begin(),
                                          userChestData->userLocalChestData.end(),
                                          [](const UserLocalChestData& c) { return !c.isDone; }));
}

bool UserLocalChestDataManager::SaveUserChestData() {
    if (!userChestData) return true;
    return SaveRecords::Save(kSaveKey, *userChestData);
}

UserLocalChestDataManager::ClaimResult UserLocalChestDataManager::ClaimChest(int id) {
    // A 0 also means that userChestData was loaded, which the dereference below relies on.
    if (CompareTime() != 0) return ClaimResult::NotClaimable;
    const auto& entries = userChestData->userLocalChestData;
    auto entry = std::find_if(entries.begin(), entries.end(),
                              [id](const UserLocalChestData& c) { return c.id == id; });
    if (entry == entries.end() || !entry->isReceive || entry->isDone) return ClaimResult::NotClaimable;
    const std::vector<ChestData> chests = ConfiguredChests();
    auto chest = std::find_if(chests.begin(), chests.end(), [id](const ChestData& c) { return c.id == id; });
    const Reward reward = chest != chests.end() ? chest->reward.value_or(Reward{}) : Reward{};
    // This text stays when the chest is missing, since the short-circuit then skips CanPrize,
    // which could otherwise replace it.
    std::string why = "the chest is not configured";
    if (chest == chests.end() || !RewardController::CanPrize(reward, &why)) {
        engine::Debug::LogError(fmt::format(
            "[FreeChest] The reward of chest {0} cannot be paid ({1}); the claim is refused", id, why));
        return ClaimResult::Refused;
    }
    const bool committed = UserAssetsClaimJournal::Apply([&] {
        if (!UpdateData(id, true, true)) throw std::runtime_error("the chest's claim could not be saved");
        // The next chest is found by id + 1, not by position. Claiming 2 of 1, 2, 3 opens 3;
        // claiming 3 opens nothing and is still paid.
        const bool hasNext =
            std::any_of(userChestData->userLocalChestData.begin(), userChestData->userLocalChestData.end(),
                        [id](const UserLocalChestData& c) { return c.id == id + 1; });
        if (hasNext && !UpdateData(id + 1, true, false))
            throw std::runtime_error("the next chest could not be opened");
        std::optional<bool> answer;
        RewardController::Prize(reward.Type, RewardController::ParseAmount(reward.Value), reward.Key,
                                GetRewardWay::DAILYBOX, [&answer](bool ok, int) { answer = ok; });
        if (answer == false) throw std::runtime_error("the chest's reward could not be saved");
    });
    // By now UpdateData may have changed the entries in memory, so they cannot be kept after a
    // failed claim.
    if (!committed) {
        engine::Debug::LogError(
            fmt::format("[FreeChest] The claim of chest {0} was not saved; nothing is paid", id));
        // The put-back files are the truth: read them again.
        userChestData = SaveRecords::Load<UserChestData>(kSaveKey);
        return ClaimResult::NotSaved;
    }
    return ClaimResult::Paid;
}

}  // namespace game
