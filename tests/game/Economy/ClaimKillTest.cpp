// A process killed inside a claim that writes several save records: a child process runs a service
// grant or the daily claim and is killed right after one of its writes; after the next start the saved
// records are those from before the claim, or (when it ran to its end) those after it, never a mix.
#include "tests/game/Economy/EconomyFixture.h"
#include "tests/support/level/KilledAfterWrite.h"

#include "game/Core/ClaimJournal.h"
#include "game/Core/LocalKeyData.h"
#include "game/Economy/RewardController.h"
#include "game/Economy/RewardManager.h"
#include "game/Economy/UserAssetsClaimJournal.h"
#include "game/Economy/UserOpenBoxManager.h"

#include "engine/object/Exceptions.h"
#include "engine/storage/Storage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace {

using game::CURRENCY;
using game::LocalUserSGFKey;
using game::Privilege;
using game::ServiceType;
using game::UserAssetsController;

constexpr const char* kServices = R"({
  "serviceLevelConfig":[
    {"ServiceType":0,"ServiceLevel":1,"ExpireDays":7,"PrivilegeDetailIds":["InfiniteEnergy","DailyCoins"]}],
  "privilegeDetailsConfig":[
    {"PrivilegeId":"InfiniteEnergy","PrivilegeType":5,"PrivilegeLevel":1},
    {"PrivilegeId":"DailyCoins","PrivilegeType":1,"PrivilegeLevel":1,"MaxUseTimes":1,
     "Reward":{"Type":1,"Value":"100","Key":"COIN"}}]})";

using Files = testing_support::SavedFiles;

class ClaimKillTest : public economy_testing::EconomyTest {
  protected:
    void SetUp() override {
        EconomyTest::SetUp();
        LoadCommonConfig(kServices);
        UserAssetsController::Init();
        game::Utils::SetServerDateTime(engine::DateTime(2026, 5, 4, 10, 0, 0, engine::DateTimeKind::Utc));
    }
    // Every covered save file as the next process finds it.
    static Files Saved() { return testing_support::ClaimJournalFiles(); }
    // Runs the claim in a child process that is killed right after the store's killAfter-th write (0:
    // it runs to its end). Answers whether it was killed.
    static bool RunInChild(const std::function<void()>& claim, int killAfter) {
        return testing_support::RunKilledAfterWrite(
            [&] {
                claim();
                return true;
            },
            killAfter);
    }
    // The next start: the start-up recovery, then the store reads its lists again.
    static void NextStart() {
        Restart();
        EXPECT_TRUE(game::UserAssetsClaimJournal::Recover());
        EXPECT_FALSE(std::filesystem::exists(game::UserAssetsClaimJournal::Journal().Journal()));
    }
};

TEST_F(ClaimKillTest, AServiceGrantKilledBetweenItsWritesLeavesTheRecordsFromBeforeIt) {
    const Files before = Saved();
    // The service list, then one privilege list per privilege: three writes.
    auto claim = [] { UserAssetsController::UpdateUserAssetsServiceDatas(ServiceType::VIP, 1); };
    for (int killAfter : {1, 2, 3}) {
        SCOPED_TRACE(killAfter);
        ASSERT_TRUE(RunInChild(claim, killAfter)) << "the grant writes at least three records";
        NextStart();
        EXPECT_EQ(Saved(), before);
        EXPECT_FALSE(UserAssetsController::GetUserAssetsServiceDatas(ServiceType::VIP));
        EXPECT_FALSE(UserAssetsController::HasPrivilege("InfiniteEnergy"));
    }
    ASSERT_FALSE(RunInChild(claim, 0));
    NextStart();
    EXPECT_NE(Saved(), before);
    EXPECT_EQ(UserAssetsController::GetUserAssetsServiceDatas(ServiceType::VIP)->serviceLevel, 1);
    EXPECT_TRUE(UserAssetsController::HasPrivilege("InfiniteEnergy"));
    EXPECT_TRUE(UserAssetsController::HasPrivilege("DailyCoins"));
}

TEST_F(ClaimKillTest, ADailyClaimKilledBetweenItsWritesNeitherCountsTheDayNorPays) {
    UserAssetsController::UpdateUserAssetsServiceDatas(ServiceType::VIP, 1);
    Restart();
    const Files before = Saved();
    // The daily reset's save, the counted use, then the coins: three writes.
    auto claim = [] { UserAssetsController::ClaimUserAssetsPrivilege("DailyCoins"); };
    for (int killAfter : {1, 2, 3}) {
        SCOPED_TRACE(killAfter);
        ASSERT_TRUE(RunInChild(claim, killAfter));
        NextStart();
        EXPECT_EQ(Saved(), before);
        EXPECT_EQ(UserAssetsController::GetUserAssetsCurrencyDatas(CURRENCY::COIN), 20);
        EXPECT_TRUE(UserAssetsController::CheckUserAssetsPrivilegeCanUse(Privilege::DailyCoins));
        Restart();  // the check above saves the privilege list again; the next round starts as before
    }
    ASSERT_FALSE(RunInChild(claim, 0));
    NextStart();
    EXPECT_EQ(UserAssetsController::GetUserAssetsCurrencyDatas(CURRENCY::COIN), 120);
    EXPECT_FALSE(UserAssetsController::CheckUserAssetsPrivilegeCanUse(Privilege::DailyCoins));
}

// A box of three prizes in place of the services.
class OpeningKillTest : public ClaimKillTest {
  protected:
    void SetUp() override {
        EconomyTest::SetUp();
        game::RewardManager::Instance().ResetForTests();
        game::UserOpenBoxManager::Instance().ResetForTests();
        LoadCommonConfig(R"({"boxConfig":[{"Id":10001,"IsOpen":true,"BoxRewardModels":[
            {"IsGuaranteed":true,"Reward":{"Type":1,"Key":"COIN","Value":"10"}},
            {"IsGuaranteed":true,"Reward":{"Type":2,"Key":"GO1","Value":"1"}},
            {"IsGuaranteed":true,"Reward":{"Type":8,"Key":"","Value":"2"}}]}]})");
        UserAssetsController::Init();
        Restart();
    }
    void TearDown() override {
        game::RewardManager::Instance().ResetForTests();
        game::UserOpenBoxManager::Instance().ResetForTests();
        ClaimKillTest::TearDown();
    }
};

TEST_F(OpeningKillTest, ASettledOpeningKilledBetweenItsWritesLeavesNoneOrAllOfItsPrizesAndItsRecord) {
    auto log = [] {
        game::UserOpenBoxManager::Instance().ResetForTests();
        return game::RewardController::GetUserOpenBoxDatas();
    };
    EXPECT_TRUE(log().empty());  // the first read creates the empty log
    const Files before = Saved();
    auto open = [] {
        (void)game::RewardController::OpenBoxReward(10001, game::GetBoxWay::BOXBLIND, "AD", true);
    };
    // Killed after each write in turn (the first is the first prize's), until the opening runs through.
    int killAfter = 1;
    for (; RunInChild(open, killAfter); ++killAfter) {
        SCOPED_TRACE(killAfter);
        NextStart();
        EXPECT_EQ(Saved(), before);
        EXPECT_EQ(UserAssetsController::GetUserAssetsCurrencyDatas(CURRENCY::COIN), 20);
        EXPECT_EQ(UserAssetsController::GetUserAssetsPropDatas(game::PROP::GO1), 0);
        EXPECT_TRUE(log().empty());
        ASSERT_LT(killAfter, 40);
    }
    EXPECT_GE(killAfter, 5) << "three prizes and the record are at least four writes";
    NextStart();
    EXPECT_EQ(UserAssetsController::GetUserAssetsCurrencyDatas(CURRENCY::COIN), 30);
    EXPECT_EQ(UserAssetsController::GetUserAssetsPropDatas(game::PROP::GO1), 1);
    const auto records = log();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].Rewards.size(), 3u);
}

// The energy list refuses its write, after the coins and the prop were written: the opening is undone,
// and a kill at any write of it or of its undo leaves the records from before it.
TEST_F(OpeningKillTest, AFailingPrizeKilledBetweenItsWritesLeavesTheRecordsFromBeforeTheOpening) {
    auto log = [] {
        game::UserOpenBoxManager::Instance().ResetForTests();
        return game::RewardController::GetUserOpenBoxDatas();
    };
    EXPECT_TRUE(log().empty());
    const Files before = Saved();
    auto open = [] {
        engine::Storage::SaveGames().Protect(LocalUserSGFKey::LocalUserEnergyDatas_SGFkey);
        try {
            (void)game::RewardController::OpenBoxReward(10001, game::GetBoxWay::BOXBLIND, "AD", true);
        } catch (const engine::InvalidOperationException&) {
            return true;  // refused, as it must be
        }
        return false;
    };
    int killAfter = 1;
    for (; testing_support::RunKilledAfterWrite(open, killAfter); ++killAfter) {
        SCOPED_TRACE(killAfter);
        NextStart();
        EXPECT_EQ(Saved(), before);
        EXPECT_EQ(UserAssetsController::GetUserAssetsCurrencyDatas(CURRENCY::COIN), 20);
        EXPECT_TRUE(log().empty());
        ASSERT_LT(killAfter, 40);
    }
    EXPECT_GE(killAfter, 5) << "two prizes and their two undoing writes";
    NextStart();
    EXPECT_EQ(Saved(), before);
    EXPECT_EQ(UserAssetsController::GetUserAssetsPropDatas(game::PROP::GO1), 0);
}

}  // namespace
