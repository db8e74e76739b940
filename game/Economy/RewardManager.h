// The store of the reward boxes and reward pools of the common game file. Each list is taken from the
// loaded file on its first read and kept for the rest of the process (the file's own list, shared, not
// copied); the draws never change a configured record. Main thread only.
#pragma once

#include "game/Core/Singleton.h"
#include "game/Economy/BoxModel.h"
#include "game/Economy/RewardPoolModel.h"

#include <memory>
#include <string>
#include <vector>

namespace game {

class RewardManager : public Singleton<RewardManager> {
  public:
    template <class T>
    using List = std::shared_ptr<const std::vector<T>>;

    // Never null. A file without the section gives an empty list.
    [[nodiscard]] const List<BoxModel>& BoxDatas();
    [[nodiscard]] const List<RewardPoolModel>& RewardPoolDatas();

    // The first open box with that id, with the look-up's log lines; none when no open box has it.
    [[nodiscard]] const BoxModel* GetBoxById(int boxId);
    [[nodiscard]] const RewardPoolModel* GetRewardPoolById(const std::string& rewardPoolId);
    [[nodiscard]] const std::vector<BoxModel>& GetAllBoxRewardConfigs() { return *BoxDatas(); }
    [[nodiscard]] const std::vector<RewardPoolModel>& GetAllRewardPoolConfigs() { return *RewardPoolDatas(); }

    // Forgets both lists, so that the next read takes them from the loaded file again (tests).
    void ResetForTests();

  private:
    friend class Singleton<RewardManager>;
    RewardManager() = default;

    List<BoxModel> boxes_;
    List<RewardPoolModel> pools_;
};

}  // namespace game
