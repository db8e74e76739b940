// The one price rule of the role photos: whether a photo is for sale (its rule is priced in coins, gems
// or role shards), its gem price by rarity or by its rule, with or without a discount, its shard price,
// and the unlock state a store cell shows for it (always a gem price). Exact decimal arithmetic.
#pragma once

#include "game/Gifts/UnlockDetail.h"
#include "game/Roles/CharacterPhoto.h"

#include <memory>

namespace game {

class PhotoStorePricing {
  public:
    PhotoStorePricing() = delete;

    static constexpr int GemsPerShard = 20;

    // True for a rule of type Coin, Gem or RoleShard.
    [[nodiscard]] static bool SupportsPurchase(const UnlockDetail* detail);
    // 0 for no photo, no rule or a rule not for sale. `discount` is in tenths of the full price; 0 or
    // less is the full price.
    [[nodiscard]] static int GetGemPrice(const CharacterPhoto* photo, float discount);
    // The gem price in shards, rounded up.
    [[nodiscard]] static int GetShardPrice(int gemPrice);
    // None without a photo or a rule; the photo's own rule when it is not for sale; else a new detail
    // priced in gems.
    [[nodiscard]] static std::shared_ptr<UnlockDetail> GetDisplayDetail(const CharacterPhoto* photo,
                                                                        float discount);
};

}  // namespace game
