// A process killed inside a sign-in, task or chest claim: a child process claims and is killed right
// after one of the store's writes; after the next start the record and the pay are both there or
// both absent, never one without the other.
#include "tests/game/LiveFeatures/LiveFeaturesFixture.h"
#include "tests/support/level/KilledAfterWrite.h"

#include "game/Economy/UserAssetsClaimJournal.h"
#include "game/LiveFeatures/SignInController.h"
#include "game/LiveFeatures/TaskController.h"

#include <gtest/gtest.h>

#include <functional>

namespace live_testing {
namespace {

class LiveClaimKillTest : public LiveFeaturesTest {
  protected:
    // The next start: the journal put back first, then every record read again.
    void StartAgain() {
        NextStart();
        EXPECT_TRUE(game::UserAssetsClaimJournal::Recover());
    }
    // Kills the claim after each of its writes in turn, then lets it run to its end; `paidAndRecorded`
    // reads the next start's state: 0 neither, 1 both, anything else a mix.
    void KillAfterEachWrite(const std::function<bool()>& claim, const std::function<int()>& paidAndRecorded) {
        int killAfter = 1;
        for (; testing_support::RunKilledAfterWrite(claim, killAfter); ++killAfter) {
            SCOPED_TRACE(killAfter);
            StartAgain();
            EXPECT_EQ(paidAndRecorded(), 0) << "killed before the claim committed";
            ASSERT_LT(killAfter, 40);
        }
        EXPECT_GT(killAfter, 2) << "the claim writes more than one record";
        StartAgain();
        EXPECT_EQ(paidAndRecorded(), 1);
    }
};

TEST_F(LiveClaimKillTest, ASeventhDaySignInKilledAfterAnyWriteIsWholeOrAbsent) {
    game::UserSignInModel six;
    six.SignInRound = "20300301";
    for (int d = 1; d <= 6; ++d)
        six.SignInRecords.push_back({DateTime(2030, 3, d, 12, 0, 0, DateTimeKind::Local), d});
    ASSERT_TRUE(game::SaveRecords::Save(game::SignInController::kSaveKey, six));
    SetNow(DateTime(2030, 3, 7, 10, 0, 0, DateTimeKind::Utc));
    StartAgain();
    const int coins = Coins();
    const int gems = Gems();
    auto claim = [] {
        game::SignInController::Claim c;
        c.index = 6;
        c.roundId = "20300301";
        c.dayReward = game::SignInController::GetCurrentSignInConfig().signInReward->at(6);
        c.bonus = game::SignInController::PrepareBonus(
            *game::SignInController::GetCurrentSignInConfig().earnedReward7);
        return game::SignInController::ClaimDay(c).result == game::SignInController::ClaimResult::Paid;
    };
    KillAfterEachWrite(claim, [&] {
        const bool recorded = game::SignInController::GetSignInDays() == 7;
        const bool paid = Coins() - coins == 70 && Gems() - gems == 20;
        const bool nothing = Coins() == coins && Gems() == gems;
        return recorded && paid ? 1 : !recorded && nothing ? 0 : 2;
    });
}

TEST_F(LiveClaimKillTest, ATaskClaimKilledAfterAnyWriteIsWholeOrAbsent) {
    Log(game::UserActionsType::Login);
    StartAgain();
    const int coins = Coins();
    auto claim = [] {
        return game::TaskController::ClaimTask("D1").result == game::TaskController::ClaimResult::Paid;
    };
    KillAfterEachWrite(claim, [&] {
        const auto model = *game::TaskController::GetTaskDisplayModel("D1");
        const bool recorded = model.status == game::TaskStatus::Claimed;
        const bool paid = Coins() - coins == 20;
        return recorded && paid ? 1 : !recorded && Coins() == coins ? 0 : 2;
    });
}

TEST_F(LiveClaimKillTest, AChestClaimKilledAfterAnyWriteIsWholeOrAbsent) {
    game::UserLocalChestDataManager::InitLocalData();
    StartAgain();
    const int coins = Coins();
    auto claim = [] {
        return game::UserLocalChestDataManager::ClaimChest(1) ==
               game::UserLocalChestDataManager::ClaimResult::Paid;
    };
    KillAfterEachWrite(claim, [&] {
        (void)game::UserLocalChestDataManager::CompareTime();
        const auto& chain = game::UserLocalChestDataManager::userChestData->userLocalChestData;
        const bool recorded = chain[0].isDone && chain[1].isReceive;
        const bool untouched = !chain[0].isDone && !chain[1].isReceive;
        const bool paid = Coins() - coins == 30;
        return recorded && paid ? 1 : untouched && Coins() == coins ? 0 : 2;
    });
}

}  // namespace
}  // namespace live_testing
