// A business-event claim killed inside: a child process claims a day task or the grand reward, or
// chooses the event's role, and is killed right after one of the store's writes; after the next start
// the task is either claimable and unpaid, or claimed and paid, never paid and still claimable; the
// choice is either absent or stored with its event's record and its role.
#include "tests/game/LiveFeatures/BizEventProgressFixture.h"
#include "tests/support/level/KilledAfterWrite.h"

#include "game/Economy/UserAssetsClaimJournal.h"

#include <gtest/gtest.h>

#include <functional>

namespace live_testing {
namespace {

using game::BizEventController;
using game::RewardStatus;

class BizEventClaimKillTest : public BizEventTest {
  protected:
    void StartAgain() {
        NextStart();
        EXPECT_TRUE(game::UserAssetsClaimJournal::Recover());
    }
    // 0: claimable and unpaid; 1: claimed and paid; anything else a mix.
    void KillAfterEachWrite(const std::function<bool()>& claim, const std::function<int()>& state) {
        int killAfter = 1;
        for (; testing_support::RunKilledAfterWrite(claim, killAfter); ++killAfter) {
            SCOPED_TRACE(killAfter);
            StartAgain();
            EXPECT_EQ(state(), 0) << "killed before the claim committed";
            ASSERT_LT(killAfter, 40);
        }
        EXPECT_GT(killAfter, 2) << "the claim writes more than one record";
        StartAgain();
        EXPECT_EQ(state(), 1);
    }
    static bool Claim(const game::BizEventSO& event, int group, int id, bool grand) {
        bool ok = false;
        BizEventController::ClaimReward(event, group, id, grand, [&](bool success, auto) { ok = success; });
        return ok;
    }
};

TEST_F(BizEventClaimKillTest, ADayTaskClaimKilledAfterAnyWriteIsWholeOrAbsent) {
    auto event = Event();
    Choose();
    Log(game::UserActionsType::Login);
    Evaluate();
    StartAgain();
    const int coins = Coins();
    KillAfterEachWrite([&] { return Claim(*event, 0, 1, false); },
                       [&] {
                           const RewardStatus status = Day(0)->claimedLevelRewards[0].rewardStatus;
                           if (status == RewardStatus::Claimed && Coins() == coins + 10) return 1;
                           if (status == RewardStatus::CanClaim && Coins() == coins) return 0;
                           return 2;
                       });
}

TEST_F(BizEventClaimKillTest, AGrandClaimKilledAfterAnyWriteIsWholeOrAbsent) {
    auto event = Event(0, 1);
    Choose();
    PlayDay();
    Evaluate();
    StartAgain();
    ASSERT_EQ(BizEventController::GetUserBizEventData("EV")->rewardStatus, RewardStatus::CanClaim);
    const int gems = Gems();
    KillAfterEachWrite([&] { return Claim(*event, -1, 100, true); },
                       [&] {
                           const auto record = BizEventController::GetUserBizEventData("EV");
                           if (record->rewardStatus == RewardStatus::Claimed && Gems() == gems + 30 &&
                               record->rewardClaimed.Key == "GEM")
                               return 1;
                           if (record->rewardStatus == RewardStatus::CanClaim && Gems() == gems) return 0;
                           return 2;
                       });
}

TEST_F(BizEventClaimKillTest, BizEventRoleChoiceKilledAfterAnyWriteIsWholeOrAbsent) {
    KnowRoles();
    auto entry = Entry();
    Event();
    (void)BizEventController::ToWhere(*entry);  // the entry seen: its record stands
    StartAgain();
    auto choose = [] {
        bool isNew = false;
        BizEventController::AddUserBizEventEnterSelectedId("EN", "R1", "EV",
                                                           [&](bool n, auto, auto) { isNew = n; });
        return isNew;
    };
    // 0: no choice, no event record, no role; 1: all three; anything else a mix.
    auto state = [] {
        const std::string chosen = BizEventController::GetUserBizEventEnter("EN")->selectedRoleId;
        const bool record = BizEventController::GetUserBizEventData("EV") != nullptr;
        const bool role = OwnsRole("R1");
        if (chosen == "R1" && record && role) return 1;
        if (chosen.empty() && !record && !role) return 0;
        return 2;
    };
    // The role's own notices (its unlock action) are written once the claim has committed: a kill
    // there finds the choice whole, and ends the walk.
    int killAfter = 1;
    int found = 0;
    for (; found == 0 && testing_support::RunKilledAfterWrite(choose, killAfter); ++killAfter) {
        SCOPED_TRACE(killAfter);
        StartAgain();
        found = state();
        EXPECT_NE(found, 2) << "a choice without its record or its role";
        ASSERT_LT(killAfter, 40);
    }
    EXPECT_GT(killAfter, 3) << "the choice, the record and the role are three writes";
    if (found == 0) {  // the last run was not killed
        StartAgain();
        found = state();
    }
    EXPECT_EQ(found, 1);
}

}  // namespace
}  // namespace live_testing
