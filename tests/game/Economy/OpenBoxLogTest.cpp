// The box-opening log "LocalUserOpenBoxDatas": created on first use, read through the save records'
// one path, counted by the device's UTC day, looked up by way and key; and a settled opening, which
// pays what can be paid and records it in one claim.
#include "tests/game/Economy/RewardFixture.h"

#include "game/Economy/UserAssetsClaimJournal.h"
#include "game/ImagePacks/ImagePackGameController.h"
#include "game/LiveFeatures/UserActionsType.h"

#include "engine/core/DeviceClock.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using economy_testing::RewardTest;
using engine::DateTime;
using engine::DateTimeKind;
using game::GetBoxWay;
using game::RewardController;
using game::UserOpenBoxManager;

UserOpenBoxManager& Log() {
    return UserOpenBoxManager::Instance();
}

TEST_F(RewardTest, TheLogIsCreatedEmptyAndCountsOpeningsByTheDevicesUtcDay) {
    std::vector<std::string> actions;
    game::EventManager::OnUserActionsEvent.Subscribe(
        [&](game::UserActionsType type, engine::Decimal count, std::string key, std::string, bool) {
            if (type == game::UserActionsType::BlindBox && count == engine::Decimal(1))
                actions.push_back(key);
        });
    EXPECT_TRUE(RewardController::GetUserOpenBoxDatas().empty());
    EXPECT_EQ(StoredText(UserOpenBoxManager::kSaveKey), "[]");

    engine::DeviceClock::SetUtcNow(DateTime(2030, 3, 6, 23, 59, 59, DateTimeKind::Utc));
    Log().AddUserOpenBoxDatas(GetBoxWay::ANNOUNCEMENT, "news-1", 10001, 12.5f, {});
    engine::DeviceClock::SetUtcNow(DateTime(2030, 3, 7, 0, 0, 0, DateTimeKind::Utc));
    Log().AddUserOpenBoxDatas(GetBoxWay::ANNOUNCEMENT, "news-1", 10001, 60.0f, {});
    Log().AddUserOpenBoxDatas(GetBoxWay::BOXBLIND, "lesson", 10001, 0, {});  // a free draw counts too
    Log().AddUserOpenBoxDatas(GetBoxWay::BOXBLIND, "GEM", 10002, 5, {});
    EXPECT_EQ(actions, (std::vector<std::string>{"10001", "10001", "10001", "10002"}));

    EXPECT_EQ(RewardController::GetTodayUserOpenBoxRecords(10001).size(), 2u);  // 00:00:00 is the new day
    EXPECT_EQ(RewardController::GetTodayUserOpenBoxRecords(-1).size(), 3u);
    engine::DeviceClock::SetUtcNow(DateTime(2030, 3, 6, 8, 0, 0, DateTimeKind::Utc));
    auto yesterday = RewardController::GetTodayUserOpenBoxRecords(10001);
    ASSERT_EQ(yesterday.size(), 1u);  // 23:59:59 counted for its own day
    EXPECT_EQ(yesterday[0].Probability, 12.5f);
    EXPECT_EQ(RewardController::GetUserOpenBoxRecords(-1, {}, {}).size(), 4u);

    // Two openings of one announcement's box: both kept, the look-up answers the first.
    auto first = RewardController::GetUserOpenBoxDetail(GetBoxWay::ANNOUNCEMENT, "news-1", 10001);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->Probability, 12.5f);
    EXPECT_FALSE(RewardController::GetUserOpenBoxDetail(GetBoxWay::ANNOUNCEMENT, "News-1", 10001));
    EXPECT_FALSE(RewardController::GetUserOpenBoxDetail(GetBoxWay::BOXBLIND, "news-1", 10001));
    EXPECT_TRUE(log_->Contains("[RewardManager] 未找到匹配的用户开箱数据"));

    // The next process reads the same log.
    Restart();
    Log().ResetForTests();
    EXPECT_EQ(RewardController::GetUserOpenBoxDatas().size(), 4u);
}

TEST_F(RewardTest, AnUnreadableLogIsKeptAsideAndNeverReplacedWhileItStands) {
    auto& store = engine::Storage::SaveGames();
    const std::string broken = R"([{"Way":1,"BoxId":)";
    store.WriteText(UserOpenBoxManager::kSaveKey, broken);
    EXPECT_TRUE(RewardController::GetUserOpenBoxDatas().empty());
    EXPECT_TRUE(log_->Contains("加载用户开箱数据失败："));
    Log().AddUserOpenBoxDatas(GetBoxWay::BOXBLIND, "COIN", 10003, 1, {});
    // The broken log lies aside untouched; the key holds only what was opened since.
    bool keptAside = false;
    for (const auto& entry : std::filesystem::directory_iterator(store.folder())) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(std::string(UserOpenBoxManager::kSaveKey) + ".corrupt-", 0) != 0) continue;
        std::ifstream in(entry.path());
        std::stringstream bytes;
        bytes << in.rdbuf();
        EXPECT_EQ(bytes.str(), broken);
        keptAside = true;
    }
    EXPECT_TRUE(keptAside);
    auto stored = Stored<game::UserOpenBoxModel>(UserOpenBoxManager::kSaveKey);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->size(), 1u);
}

TEST_F(RewardTest, ASettledOpeningPaysEveryPrizeThatCanBePaidAndRecordsThem) {
    Boot(R"([{"Id":10001,"IsOpen":true,"BoxRewardModels":[
        {"IsGuaranteed":true,"Reward":{"Type":1,"Key":"COIN","Value":"25"}},
        {"IsGuaranteed":true,"Reward":{"Type":1,"Key":"gem","Value":"5"}},
        {"IsGuaranteed":true,"Reward":{"Type":2,"Key":"GO3","Value":"2"}},
        {"IsGuaranteed":true,"Reward":{"Type":4,"Key":"RSR"}}]}])");
    const int coins = game::UserAssetsController::GetUserAssetsCurrencyDatas(game::CURRENCY::COIN);
    Script({OpeningRoll(33.5f)});
    auto paid = RewardController::OpenBoxReward(10001, GetBoxWay::BOXBLIND, "AD", true);
    // The misspelt currency is left out; the rest is paid and the opening counts.
    ASSERT_EQ(paid.size(), 3u);
    EXPECT_TRUE(log_->Contains("a prize cannot be paid and is left out"));
    EXPECT_EQ(game::UserAssetsController::GetUserAssetsCurrencyDatas(game::CURRENCY::COIN), coins + 25);
    EXPECT_EQ(game::UserAssetsController::GetUserAssetsPropDatas(game::PROP::GO3), 2);
    EXPECT_TRUE(game::ImagePackGameController::GetUserRoleOrTheme("RSR"));
    auto today = RewardController::GetTodayUserOpenBoxRecords(10001);
    ASSERT_EQ(today.size(), 1u);
    EXPECT_EQ(today[0].Way, GetBoxWay::BOXBLIND);
    EXPECT_EQ(today[0].Key, "AD");
    EXPECT_EQ(today[0].Probability, 33.5f);
    ASSERT_EQ(today[0].Rewards.size(), 3u);
    EXPECT_EQ(today[0].Rewards[2].Reward.Key, "RSR");
    EXPECT_FALSE(std::filesystem::exists(game::UserAssetsClaimJournal::Journal().Journal()));

    // The role is the player's now: the next opening pays its substitute, flagged owned.
    engine::Random::SetWordSource(nullptr);
    paid = RewardController::OpenBoxReward(10001, GetBoxWay::BOXBLIND, "AD", true);
    ASSERT_EQ(paid.size(), 3u);
    EXPECT_TRUE(paid[2].IsHas);
    EXPECT_EQ(paid[2].Reward.Type, game::PrizeType::CURRENCY);
    EXPECT_EQ(paid[2].Reward.Value, "150");
    EXPECT_EQ(game::UserAssetsController::GetUserAssetsCurrencyDatas(game::CURRENCY::COIN),
              coins + 25 * 2 + 150);
    EXPECT_EQ(RewardController::GetTodayUserOpenBoxRecords(10001).size(), 2u);
}

}  // namespace
