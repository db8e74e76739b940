// The log of settled box openings: read once, kept for the process, written whole after every new
// record; records are never changed or removed. Main thread only.
#pragma once

#include "game/Core/Singleton.h"
#include "game/Economy/UserOpenBoxModel.h"

#include "engine/json/DateTime.h"

#include <optional>
#include <string>
#include <vector>

namespace game {

class UserOpenBoxManager : public Singleton<UserOpenBoxManager> {
  public:
    static constexpr const char* kSaveKey = "LocalUserOpenBoxDatas";

    // A span of device UTC time, start included, end excluded.
    struct Span {
        engine::DateTime start;
        engine::DateTime end;
    };
    // Today by the device's UTC date: from 00:00 to 00:00 of the next day. What every daily count of
    // openings (the box screens' limits, the mystery gift's badge) uses.
    [[nodiscard]] static Span Today();

    // The log, read on first use through the save records' one path.
    std::vector<UserOpenBoxModel>& UserOpenBoxDatas();
    std::vector<UserOpenBoxModel> LoadUserOpenBoxDatas();
    // Writes the loaded log whole; false (logged, not raised) when it was not written: the records stay
    // in memory for the next save.
    bool SaveUserOpenBoxDatas();
    // Appends one opening dated now, saves, and logs the BlindBox action; answers whether it was saved.
    bool AddUserOpenBoxDatas(GetBoxWay way, std::string key, int boxId, float probability,
                             std::vector<IsHasRewardModel> rewards);
    // The openings of the box (every box for -1) with startTime <= OpenTime < endTime, in log order;
    // default bounds are open.
    [[nodiscard]] std::vector<UserOpenBoxModel> GetUserOpenBoxDatas(int boxId, engine::DateTime startTime,
                                                                    engine::DateTime endTime);

    // The first opening with this way, key (exact text) and box; none, logged, when there is none.
    [[nodiscard]] std::optional<UserOpenBoxModel> GetUserOpenBoxById(GetBoxWay way, const std::string& key,
                                                                     int boxId);
    [[nodiscard]] const std::vector<UserOpenBoxModel>& GetAllUserOpenBoxRewardConfigs() {
        return UserOpenBoxDatas();
    }

    // Forgets the log in memory, so that the next use reads the store again (tests).
    void ResetForTests();

  private:
    friend class Singleton<UserOpenBoxManager>;
    UserOpenBoxManager() = default;
};

}  // namespace game
