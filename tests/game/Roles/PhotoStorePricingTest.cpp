// The photo prices: gem prices by rarity or by rule, discounts, shard prices and what a store cell
// shows for a photo.
#include "game/Economy/AssetTypes.h"
#include "game/LocalRes/LocalResController.h"
#include "game/Locale/LocaleManager.h"
#include "game/Roles/PhotoStorePricing.h"

#include "tests/support/RuntimeFixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace game {
namespace {

// Builds photos in memory and runs the price functions over them, without a store, a catalogue or
// a home. Without a rarity the photo gets no catalogue entry at all, which forces the price to
// come from the rule. The odd values for Id, CurrentValue and the two texts let the display test
// tell which fields are carried over and which are replaced.
CharacterPhoto Photo(std::optional<Rarity> rarity, UnlockType type, int value) {
    CharacterPhoto photo;
    photo.RoleId = "P";
    if (rarity) {
        photo.photoData = std::make_shared<CharacterPhotoItem>();
        photo.photoData->CharacterPhotoRarity = *rarity;
    }
    photo.UnlockDetail = std::make_shared<UnlockDetail>();
    photo.UnlockDetail->Id = 77;
    photo.UnlockDetail->UnlockType = type;
    photo.UnlockDetail->Value = value;
    photo.UnlockDetail->CurrentValue = 4;
    photo.UnlockDetail->AssociatedCondition = "cond";
    photo.UnlockDetail->UnlockDesc = "own";
    return photo;
}

TEST(PhotoStorePricingTest, GemPricesFollowRarityElseTheRuleWithDiscountsInTenths) {
    struct Case {
        std::optional<Rarity> rarity;
        UnlockType type;
        int value;
        float discount;
        int gems;
    };
    // SR costs 180, SSR 320 and R 120 whatever the rule's value is; UR, N and a photo without an
    // entry go by the rule. There a coin counts 0.6 gems and a shard 20, so 151 coins give 90.6
    // and then 91. A discount multiplies by tenths: 180 * 7.5 / 10 = 135. The last three cases
    // show that a rarity price alone does not put a photo on sale.
    const Case cases[] = {
        {Rarity::SR, UnlockType::Gem, 999, 0, 180},
        {Rarity::SR, UnlockType::Gem, 999, 8, 144},
        {Rarity::SR, UnlockType::Gem, 999, 7.5f, 135},
        {Rarity::UR, UnlockType::Coin, 151, 0, 91},  // 90.6 rounded up
        {Rarity::UR, UnlockType::RoleShard, 3, 0, 60},
        {Rarity::SSR, UnlockType::Coin, 500, 0, 320},  // the rarity price wins
        {Rarity::R, UnlockType::RoleShard, 1, 0, 120},
        {Rarity::N, UnlockType::Gem, 77, 0, 77},
        {std::nullopt, UnlockType::Coin, 100, 0, 60},  // no entry: by the rule
        {Rarity::SR, UnlockType::Gem, 0, 0.0f, 180},
        {Rarity::SR, UnlockType::Gem, 0, -3.0f, 180},  // a discount of 0 or less is none
        {Rarity::UR, UnlockType::Gem, -50, 0, 0},      // never below 0
        {Rarity::UR, UnlockType::Gem, 10, 0.1f, 1},    // 0.1 rounded up
        {Rarity::SR, UnlockType::VIP, 6, 0, 0},        // not for sale
        {Rarity::SR, UnlockType::BizEventComplete, 0, 8, 0},
        {Rarity::SR, UnlockType::None, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const CharacterPhoto photo = Photo(c.rarity, c.type, c.value);
        EXPECT_EQ(PhotoStorePricing::GetGemPrice(&photo, c.discount), c.gems)
            << static_cast<int>(c.type) << " " << c.value << " " << c.discount;
    }
    // A missing photo, and one with neither entry nor rule, cost 0 and do not crash.
    EXPECT_EQ(PhotoStorePricing::GetGemPrice(nullptr, 0), 0);
    CharacterPhoto bare;
    EXPECT_EQ(PhotoStorePricing::GetGemPrice(&bare, 0), 0);
    EXPECT_FALSE(PhotoStorePricing::SupportsPurchase(nullptr));
}

TEST(PhotoStorePricingTest, ShardPricesAreTwentyGemsEachRoundedUp) {
    // Any started block of 20 gems costs a whole shard: 144 gems are 7.2 blocks and so 8 shards,
    // 20 gems are 1 and 21 already 2.
    const std::pair<int, int> cases[] = {{120, 6}, {180, 9}, {320, 16}, {144, 8},
                                         {0, 0},   {1, 1},   {20, 1},   {21, 2}};
    for (auto [gems, shards] : cases) EXPECT_EQ(PhotoStorePricing::GetShardPrice(gems), shards) << gems;
}

// The display detail needs locale texts and a reward sprite, hence the runtime world that the
// plain price tests do without.
class PhotoDisplayTest : public testing_support::RuntimeTest {};

TEST_F(PhotoDisplayTest, APhotoForSaleShowsAGemPriceAndOneNotForSaleItsOwnRule) {
    // The one text the detail needs; {0} takes the price after the discount.
    LocaleManager::AddLocaleData(LocaleData{"en", {{"SpendDiamond", "Spend {0} gems"}}});
    LocaleManager::Setup();
    const CharacterPhoto shards = Photo(Rarity::SSR, UnlockType::RoleShard, 3);
    // SSR at 8 tenths is 320 * 8 / 10 = 256. The rule's three shards, worth 60 gems, play no part.
    auto shown = PhotoStorePricing::GetDisplayDetail(&shards, 8);
    ASSERT_NE(shown, nullptr);
    // The result must be a separate object: writing the gem price into the photo's own detail
    // would lose its real rule. Id, CurrentValue and AssociatedCondition are carried over, while
    // type, value, texts and sprite are new.
    EXPECT_NE(shown, shards.UnlockDetail);
    EXPECT_EQ(shown->Id, 77);
    EXPECT_EQ(shown->UnlockType, UnlockType::Gem);
    EXPECT_EQ(shown->Value, 256);
    EXPECT_FALSE(shown->IsUnlock);
    EXPECT_EQ(shown->CurrentValue, 4);
    EXPECT_EQ(shown->AssociatedCondition, "cond");
    EXPECT_EQ(shown->UnlockDesc, "Spend 256 gems");
    EXPECT_EQ(shown->UnlockSimpleDesc, "x256");
    EXPECT_EQ(shown->Sprite, LocalResController::GetRewardSprite(PrizeType::CURRENCY, "GEM", 256));
    EXPECT_EQ(shards.UnlockDetail->UnlockType, UnlockType::RoleShard);  // the photo's own rule is untouched

    // With nothing to sell there is nothing to rewrite, so the very same detail comes back and the
    // discount is ignored.
    const CharacterPhoto vip = Photo(Rarity::SR, UnlockType::VIP, 1);
    EXPECT_EQ(PhotoStorePricing::GetDisplayDetail(&vip, 8), vip.UnlockDetail);
    EXPECT_EQ(PhotoStorePricing::GetDisplayDetail(nullptr, 0), nullptr);
    CharacterPhoto bare;
    EXPECT_EQ(PhotoStorePricing::GetDisplayDetail(&bare, 0), nullptr);
}

}  // namespace
}  // namespace game
