// The state of the day's free-chest chain ("LocalUserFreeCheckDatas"), as the home badge asks it: the
// state is loaded when the chest screen first opens in a process, and until then nothing waits.
#pragma once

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

    // The chests not yet claimed (open or still locked); 0 while no state is loaded in this process.
    [[nodiscard]] static int CheckRewardNeedReceive() {
        if (!userChestData) return 0;
        int n = 0;
        for (const UserLocalChestData& chest : userChestData->userLocalChestData)
            if (!chest.isDone) ++n;
        return n;
    }

    // The last loaded state; none until the chest screen loads it.
    static inline std::optional<UserChestData> userChestData;
};

}  // namespace game
