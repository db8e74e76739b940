// The local resource catalogue: the prize-sprite table, lookups falling back to a kind's last entry,
// empty kinds, and the inclusive amount bands of the reward sprites.
#include "game/Gifts/FunctionController.h"
#include "game/LocalRes/LocalResController.h"
#include "game/LocalRes/LocalResData.h"
#include "game/LocalRes/LocalResManager.h"
#include "tests/support/RuntimeFixture.h"

#include <gtest/gtest.h>

namespace {

using game::LocalResController;
using game::LocalResType;
using game::PrizeType;

// Checks the resource catalogue from its raw table up to the keys chosen for rewards. A kind's
// entries are built by LocalResData, cached by LocalResManager and looked up through
// LocalResController, which answers an unknown key with the last entry of the kind. Reward amounts
// take another path: RewardSpriteKey turns a prize type, child key and amount into a key. The
// feature icons depend on the list set in FunctionController, which is shared state and has to be
// cleared again.
TEST(LocalResDataTest, ThePrizeSpriteTableHoldsItsRowsInOrder) {
    const auto& table = game::LocalResData::DEFAULT_PRIZE_SPRITE_PATH();
    // The last row is what an unknown key answers, so a row appended to the table changes that
    // fallback as well as the count.
    ASSERT_EQ(table.size(), 86u);
    EXPECT_EQ(table.front().Key, "COIN");
    EXPECT_EQ(table[9].Key, "GEM1");
    EXPECT_EQ(table[9].Value, "Image/RewardType/GEM/1");
    EXPECT_EQ(table[26].Key, "COINSMALL_1");
    EXPECT_EQ(table[26].Value, "Image/RewardType/RewardSmall/CoinSmall1");
    EXPECT_EQ(table.back().Key, "REWARDPOOLBIG_ILLUSTRATION");
    EXPECT_EQ(table.back().Value, "Image/RewardType/RewardBig/REWARDPOOLBIG_ILLUSTRATION");
}

TEST(LocalResLookupTest, AKnownKeyAnswersItsEntryAnUnknownOneTheLastEntry) {
    // Matching is exact: coin in lower case misses COIN, and it answers the last row just as nope
    // and the empty key do. Of the kinds listed, only None has no entries and answers nothing,
    // marked by a null path.
    struct Case {
        LocalResType type;
        const char* key;
        const char* path;  // nullptr: none
    } cases[] = {
        {LocalResType::PrizeSprite, "GO3", "Image/RewardType/Item/xichu"},
        {LocalResType::PrizeSprite, "nope", "Image/RewardType/RewardBig/REWARDPOOLBIG_ILLUSTRATION"},
        {LocalResType::PrizeSprite, "", "Image/RewardType/RewardBig/REWARDPOOLBIG_ILLUSTRATION"},
        {LocalResType::PrizeSprite, "coin", "Image/RewardType/RewardBig/REWARDPOOLBIG_ILLUSTRATION"},
        {LocalResType::RoleBorderStyle, "0", "Image/Role/RoleBorder00"},
        {LocalResType::RoleBorderStyle, "4", "Image/Role/RoleBorder03"},
        {LocalResType::LevelIcon, "1", "Image/Element/LevelIcon/moon"},
        {LocalResType::RarityIcon, "3", "Image/Element/RarityIcon/Bak/Legendary1"},
        {LocalResType::ThemeMaskStyle, "2", "Image/Role/ThemeMask02"},
        {LocalResType::UnlockIcon, "VIP", "Image/lockIcon/VIP"},
        {LocalResType::UnlockIcon, "any", "Image/lockIcon/BizEventComplete"},
        {LocalResType::None, "any", nullptr},
    };
    for (const auto& c : cases) {
        auto entry = LocalResController::GetLocalResConfig(c.type, c.key, -1, false);
        if (!c.path) {
            EXPECT_FALSE(entry) << c.key;
            continue;
        }
        ASSERT_TRUE(entry) << c.key;
        EXPECT_EQ(entry->Value, c.path) << c.key;
    }
    // Each kind is built once and kept under its name.
    EXPECT_EQ(game::LocalResManager::Instance().AllCaches.count("RoleBorderStyle"), 1u);
}

// The warning is read from the log that the runtime fixture captures; the other tests here need no
// fixture and are plain TESTs.
class LocalResResourceTest : public testing_support::RuntimeTest {};

TEST_F(LocalResResourceTest, AKindWithoutEntriesWarnsAndAnswersNone) {
    EXPECT_EQ(LocalResController::GetResource(LocalResType::None, "lock"), nullptr);
    EXPECT_TRUE(log_->Contains("LocalResManager: Resource not found for type None and key lock"));
}

TEST(LocalResRewardSpriteTest, AmountsFallInInclusiveBandsAndOtherKindsHaveNoKey) {
    // Three outcomes are kept apart: a key, an empty key and no key. AdSkipTicket and GOALL answer
    // a present but empty string, BOX and ELEMENT answer nothing. Bands include their upper end: 5
    // coins give COINSMALL_1 and 6 give COINSMALL_2, 300 gives COINSMALL_4 and 301 gives
    // COINSMALL_5.
    struct Case {
        PrizeType type;
        const char* child;
        int number;
        const char* key;  // nullptr: no key
    } cases[] = {
        {PrizeType::CURRENCY, "COIN", 0, "COINSMALL_1"},
        {PrizeType::CURRENCY, "COIN", 5, "COINSMALL_1"},
        {PrizeType::CURRENCY, "COIN", 6, "COINSMALL_2"},
        {PrizeType::CURRENCY, "COIN", 300, "COINSMALL_4"},
        {PrizeType::CURRENCY, "COIN", 301, "COINSMALL_5"},
        {PrizeType::CURRENCY, "COIN", 999, "COINSMALL_6"},
        {PrizeType::CURRENCY, "COIN", 1000, "COINSMALL_7"},
        {PrizeType::CURRENCY, "GEM", 500, "GEMSMALL_4"},
        {PrizeType::CURRENCY, "GEM", 501, "GEMSMALL_5"},
        {PrizeType::CURRENCY, "GEM", 1000, "GEMSMALL_6"},
        {PrizeType::CURRENCY, "AdSkipTicket", 3, ""},
        {PrizeType::PROP, "GO3", 1, "PROPSMALL_2"},
        {PrizeType::PROP, "GOALL", 1, ""},
        {PrizeType::ROLESHARDS, "x", 1, "ROLESHARDSSMALL_1"},
        {PrizeType::SERVICE, "VIP", 2, "VIPSMALL_2"},
        {PrizeType::SERVICE, "VIP", 7, "VIPSMALL_3"},
        {PrizeType::REWARDPOOL, "PHOTO", 1, "REWARDPOOLSMALL_PHOTO"},
        {PrizeType::ENERGY, "", 1, "ENERGYSMALL_1"},
        {PrizeType::BOX, "", 1, nullptr},
        {PrizeType::ELEMENT, "", 1, nullptr},
    };
    for (const auto& c : cases) {
        auto key = LocalResController::RewardSpriteKey(c.type, c.child, c.number);
        if (!c.key) {
            EXPECT_FALSE(key) << c.child << c.number;
        } else {
            ASSERT_TRUE(key) << c.child << c.number;
            EXPECT_EQ(*key, c.key) << c.child << c.number;
        }
    }
    // BOX has no key, so the result is null; the last-entry fallback of an unknown key does not
    // apply.
    EXPECT_EQ(LocalResController::GetRewardSprite(PrizeType::BOX, "", 1), nullptr);
}

}  // namespace

namespace {

TEST(LocalResDataTest, FeatureIconsFollowTheFeatureListInOrder) {
    auto feature = [](game::FunctionEnum f, bool open) {
        auto m = std::make_shared<game::FunctionModel>();
        m->Function = f;
        m->IsOpen = open;
        return m;
    };
    game::FunctionController::SetFunctionDatas(
        {feature(game::FunctionEnum::TaskIcon, true), feature(game::FunctionEnum::BizEventIcon, false)});
    // Build makes the entries from the list just set. A lookup through the controller could answer
    // from the cache kept for the kind.
    const auto icons = game::LocalResData::Build(LocalResType::FunctionIcon);
    // Reset comes before the first ASSERT, which could otherwise leave the test with the two
    // features still set for later tests. The icons are a copy of their own and stay valid.
    game::FunctionController::Reset();
    ASSERT_EQ(icons.size(), 2u) << "closed features get their icon entry too";
    EXPECT_EQ(icons[0].Key, "TaskIcon");
    EXPECT_EQ(icons[0].Value, "FunctionPrefabs/TaskIcon");
    EXPECT_EQ(icons[1].Key, "BizEventIcon");
}

}  // namespace
