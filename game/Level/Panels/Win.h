// The win screen's report: when the settlement screen shows it sends the level-end record and the
// completed chapter. It grants nothing: the coins of a won level are the gift-turn panel's, granted
// before its rewards popup flies them; the screen only shows that amount.
#pragma once

#include "engine/core/Component.h"
#include "engine/object/Ref.h"

namespace engine {
class Text;
}

namespace game {

class Win : public engine::ComponentBase<Win> {
  public:
    // The level's coins from the gift-turn panel; hidden at 0.
    engine::Ref<engine::Text> textCoin;
    int rewardAdMultiplier = 1;

    // The coins the gift-turn panel paid in the current level.
    [[nodiscard]] static int LevelCoins() { return levelCoins_; }
    static void AddLevelCoins(int amount) { levelCoins_ += amount; }
    static void ResetLevelCoins() { levelCoins_ = 0; }

  protected:
    void OnEnable() override;

  private:
    // Nothing sets it; the chapter report carries it as its score.
    int rewardCoin = 0;
    static inline int levelCoins_ = 0;
};

// Starts each level scene's coin count at 0.
class LevelCoinsTally : public engine::ComponentBase<LevelCoinsTally> {
  protected:
    void Awake() override { Win::ResetLevelCoins(); }
};

}  // namespace game
