// The log of settled box openings: read once, kept for the process, written whole after every new
// record; records are never changed or removed. Main thread only.
#pragma once

#include "game/Core/Singleton.h"
#include "game/Economy/UserOpenBoxModel.h"

#include "engine/json/DateTime.h"

#include <vector>

namespace game {

class UserOpenBoxManager : public Singleton<UserOpenBoxManager> {
  public:
    static constexpr const char* kSaveKey = "LocalUserOpenBoxDatas";

    std::vector<UserOpenBoxModel>& UserOpenBoxDatas();
    std::vector<UserOpenBoxModel> LoadUserOpenBoxDatas();
    void SaveUserOpenBoxDatas();
    // Appends one opening dated now, saves, and logs the BlindBox action.
    void AddUserOpenBoxDatas(GetBoxWay way, std::string key, int boxId, float probability,
                             std::vector<IsHasRewardModel> rewards);
    // The openings of the box (every box for -1) with startTime <= OpenTime < endTime, in log order;
    // default bounds are open.
    [[nodiscard]] std::vector<UserOpenBoxModel> GetUserOpenBoxDatas(int boxId, engine::DateTime startTime,
                                                                    engine::DateTime endTime);

    // Forgets the log in memory, so that the next use reads the store again (tests).
    void ResetForTests();

  private:
    friend class Singleton<UserOpenBoxManager>;
    UserOpenBoxManager() = default;
};

}  // namespace game
