// The state of the day's free-chest chain ("LocalUserFreeCheckDatas"): made fresh for each UTC day, one
// entry per configured chest, the first open. The state is loaded when the chest screen first opens in
// a process; until then the home badge counts nothing. A claim marks the chest done, opens the next
// id, logs GetDailyBox and pays the chest's reward in one claim of the assets' journal.
#pragma once

#include "game/Config/Loaders/FreeChestConfig.h"

#include "engine/json/DateTime.h"
#include "engine/json/JsonRecord.h"

#include <optional>
#include <vector>

namespace game {

struct UserLocalChestData {
    int id = 0;
    bool isReceive = false;  // open for claiming
    bool isDone = false;     // claimed
};
ENGINE_JSON_RECORD(UserLocalChestData, id, isReceive, isDone)

struct UserChestData {
    engine::DateTime lastLogin;  // the UTC date the chain was made for
    std::vector<UserLocalChestData> userLocalChestData;
};
ENGINE_JSON_RECORD(UserChestData, lastLogin, userLocalChestData)

class UserLocalChestDataManager {
  public:
    UserLocalChestDataManager() = delete;

    static constexpr const char* kSaveKey = "LocalUserFreeCheckDatas";

    // The configured chests by ascending id.
    [[nodiscard]] static std::vector<ChestData> ConfiguredChests();
    // Loads the saved state; with none saved, makes today's fresh chain and saves it.
    static void InitLocalData();
    // Reloads the state and compares its day with today's UTC date: -1 nothing saved, 0 today, 2 an
    // earlier day (a new chain is due), 1 a later day.
    [[nodiscard]] static int CompareTime();
    static void DeleteData();
    // Sets both flags on every entry with that id; each entry set done logs GetDailyBox. Saves either
    // way; false when the store did not save it.
    static bool UpdateData(int id, bool isReceive, bool isDone);
    // The chests not yet claimed (open or still locked); 0 while no state is loaded in this process.
    [[nodiscard]] static int CheckRewardNeedReceive();
    // Writes the state as held (the retry of a failed write); true when there is nothing to write.
    static bool SaveUserChestData();

    enum class ClaimResult {
        Paid,          // marked, the next opened, logged and paid, committed
        NotClaimable,  // not today's chain, not open or already claimed: nothing changed
        Refused,       // a reward that cannot be paid (logged): nothing changed
        NotSaved,      // the store refused a write: nothing changed
    };
    // The claim of chest `id` of today's chain.
    static ClaimResult ClaimChest(int id);

    // The last loaded state; none until the chest screen loads it.
    static inline std::optional<UserChestData> userChestData;

  private:
    static UserChestData Fresh();
};

}  // namespace game
