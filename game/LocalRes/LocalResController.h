// Facade of the local resource catalogue: entries by kind and key, their built-in sprites, and the
// small picture of a prize by kind, sub-kind and amount.
#pragma once

#include "game/Config/Reward.h"
#include "game/LocalRes/LocalResData.h"

#include <memory>
#include <optional>
#include <string>

namespace engine {
class Sprite;
}

namespace game {

class LocalResController {
  public:
    LocalResController() = delete;

    [[nodiscard]] static std::optional<LocalResModel> GetLocalResConfig(LocalResType type,
                                                                        const std::string& key,
                                                                        int index = -1, bool isIndex = false);
    // The built-in sprite of the entry; none (with a warning) when the kind has no entry.
    [[nodiscard]] static std::shared_ptr<engine::Sprite> GetResource(LocalResType type,
                                                                     const std::string& key, int index = -1,
                                                                     bool isIndex = false);
    [[nodiscard]] static std::shared_ptr<engine::Sprite> GetRewardSprite(PrizeType prizeType,
                                                                         const std::string& childKey,
                                                                         int number);
    // The prize-sprite key GetRewardSprite looks up; none for kinds without a small picture.
    [[nodiscard]] static std::optional<std::string> RewardSpriteKey(PrizeType prizeType,
                                                                    const std::string& childKey, int number);
};

}  // namespace game
