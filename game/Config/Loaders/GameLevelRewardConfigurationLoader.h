// Loader of the level-reward file, and the coins a finished level pays.
#pragma once

#include "game/Config/Loaders/ConfigDataLoader.h"
#include "game/Config/Loaders/GameLevelRewardConfigData.h"

#include <functional>

namespace game {

// Instantiated once, in the loader's own source file.
extern template class ConfigurationSystem::Loaders::ConfigDataLoader<GameLevelRewardConfigData>;

class GameLevelRewardConfigurationLoader
    : public ConfigurationSystem::Loaders::ConfigDataLoader<GameLevelRewardConfigData> {
  public:
    [[nodiscard]] std::string ConfigResourcePath() const override { return "Json/GameLevelReward/0"; }

    // The coins for a level's result; 0 for none.
    [[nodiscard]] int GetGameLevelReward(int mainLevelId, int subLevelId, GameZT gameStatus) const;

    // Draws a whole number from low inclusive to high inclusive; tests replace it.
    using RandomRange = std::function<int(int low, int high)>;
    void SetRandomForTesting(RandomRange random) { random_ = std::move(random); }

  private:
    int Pay(const std::optional<RewardData>& reward) const;
    int Draw(int low, int high) const;

    RandomRange random_;
};

}  // namespace game
