// The player's business-event records over days of the server clock: status and routing of an entry
// and its event, the feature's badge, the evaluation of the open days and the grand reward, and the
// claims, which pay and record together or not at all.
#include "tests/game/LiveFeatures/BizEventProgressFixture.h"

#include "game/Economy/RewardController.h"

#include <gtest/gtest.h>

namespace live_testing {
namespace {

using game::BizEventController;
using game::BizEventStatus;
using game::RewardStatus;

// This fixture adds no state of its own. Its tests share one rhythm: load configs, build the
// event's record through Choose or AddUserBizEventData, log actions, call Evaluate, then read the
// record's statuses. Claims and choices answer through callbacks that write to locals captured by
// reference, and the tests read those locals right after the call, so they rely on the answer
// arriving before the call returns.
class BizEventProgressTest : public BizEventTest {};

// Builds the record directly, with no entry or role involved. The start date is the midnight of
// the clock's date, not 10:00, so a seven-day event begun on 4 March covers 4 to 10 March and ends
// as 11 March begins.
TEST_F(BizEventProgressTest, AnEventBuiltOnADayRunsUntilItsLastDayAndABackwardClockEndsIt) {
    auto event = Event();
    ASSERT_TRUE(BizEventController::AddUserBizEventData(event.get()));
    auto record = BizEventController::GetUserBizEventData("EV");
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->startDate, D(0).Date());
    ASSERT_EQ(record->claimedLevelGroup.size(), 7u);
    EXPECT_TRUE(record->claimedLevelGroup[0].isUnlocked);
    EXPECT_EQ(record->claimedLevelGroup[0].unlockedDate, D(0).Date());
    EXPECT_FALSE(record->claimedLevelGroup[1].isUnlocked);
    // The three action tasks plus the stage task, which is stored as an ordinary fourth entry at
    // index 3.
    EXPECT_EQ(record->claimedLevelGroup[0].claimedLevelRewards.size(), 4u);
    struct Case {
        const char* when;
        engine::DateTime now;
        BizEventStatus status;
    };
    // The two middle cases sit one second apart around the midnight of D + 7, which pins the end
    // to a date boundary. Counted from 10:00, the event would still be running at that midnight.
    const Case cases[] = {
        {"the first day", D(0), BizEventStatus::InProgress},
        {"the last second of D + 6", D(7).Date().AddSeconds(-1), BizEventStatus::InProgress},
        {"D + 7", D(7).Date(), BizEventStatus::End},
        {"a clock before the start", D(-1), BizEventStatus::End},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        SetNow(c.now);
        EXPECT_EQ(BizEventController::GetBizEventStatus(*event), c.status);
    }
    // Saved whole: the next start reads the same record.
    NextStart();
    EXPECT_EQ(BizEventController::GetUserBizEventData("EV")->claimedLevelGroup.size(), 7u);
}

// A new version of an event is a new run: its days, its completion and its grand reward start over,
// and what the old version paid stays paid.
class BizEventNewVersion : public BizEventTest {};

// Runs the event once to its paid grand reward, raises the version, then earns the same reward
// again. Day 0 alone is enough each time because the grand target is 1.
TEST_F(BizEventNewVersion, StartsUncompletedAndItsGrandRewardCanBeEarnedAgain) {
    auto event = Event(0, 1);  // one completed day reaches the grand reward
    Choose();
    PlayDay();
    Evaluate();
    const int gems = Gems();
    bool paid = false;
    // The grand reward belongs to no day, so the claim passes group -1, the reward's own id 100
    // and the grand flag set to true.
    BizEventController::ClaimReward(*event, -1, 100, true, [&](bool ok, auto) { paid = ok; });
    ASSERT_TRUE(paid);
    ASSERT_EQ(Gems(), gems + 30);
    ASSERT_TRUE(BizEventController::IsEventCompleted("EV")) << "the event's unlock rule is met";

    SetNow(D(3));
    // Event() returns the same object it hands to the controller, so changing the version here
    // also changes the loaded config. The stored record still says v1, and that difference gives
    // NeedReset although the run is only on its fourth day of seven.
    event->version = "v2";
    EXPECT_EQ(BizEventController::GetBizEventStatus(*event), BizEventStatus::NeedReset);
    // The second value is the status found before the rebuild, so it still reads NeedReset after
    // the record has been replaced.
    auto [rebuilt, before] = BizEventController::ProcessBizEventDataStatus(*event);
    EXPECT_EQ(before, BizEventStatus::NeedReset);
    EXPECT_TRUE(log_->Contains("更新活动数据成功，ID：EV 版本号：v2"));
    NextStart();
    // The record is fetched again because NextStart resets the manager. The checks below therefore
    // read what was saved, not the object returned by the rebuild.
    rebuilt = BizEventController::GetUserBizEventData("EV");
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_EQ(rebuilt->version, "v2");
    // The new run counts its seven days from D + 3, so the status further down is InProgress
    // again.
    EXPECT_EQ(rebuilt->startDate, D(3).Date());
    EXPECT_FALSE(rebuilt->claimedLevelGroup[0].isCompleted);
    EXPECT_FALSE(rebuilt->isCompleted);
    EXPECT_EQ(rebuilt->rewardStatus, RewardStatus::CanNotClaim);
    EXPECT_EQ(rebuilt->currentAccumulateValue, 0);
    EXPECT_TRUE(rebuilt->rewardClaimed.Key.empty());
    EXPECT_FALSE(BizEventController::IsEventCompleted("EV")) << "the new run has not been completed";
    EXPECT_EQ(BizEventController::GetBizEventStatus(*event), BizEventStatus::InProgress);
    EXPECT_EQ(Gems(), gems + 30) << "the old version's claim stays paid";

    // Played on D + 3, the new run's first date. One completed day reaches the target of 1 again,
    // and the second claim brings the total to 30 + 30 = 60 gems.
    PlayDay();
    Evaluate();
    EXPECT_EQ(BizEventController::GetUserBizEventData("EV")->rewardStatus, RewardStatus::CanClaim);
    paid = false;
    BizEventController::ClaimReward(*event, -1, 100, true, [&](bool ok, auto) { paid = ok; });
    EXPECT_TRUE(paid);
    EXPECT_EQ(Gems(), gems + 60);
    EXPECT_TRUE(BizEventController::IsEventCompleted("EV"));
}

// Walks one entry through its life. Destination 0 is the entry page and 1 the role page. ToWhere
// itself changes state: the first look at a new version answers 0 and records that version, so the
// next look with a chosen role answers 1.
TEST_F(BizEventProgressTest, TheEntryRoutesToTheRolePageOnceChosenAndANewVersionReturnsToTheEntryOnce) {
    auto entry = Entry();
    auto event = Event();
    struct Step {
        const char* what;
        std::function<void()> before;
        int where;
    };
    // isNew starts as false, so the check after the call also fails if the callback never ran.
    auto choose = [&] {
        bool isNew = false;
        BizEventController::AddUserBizEventEnterSelectedId("EN", "R1", "EV",
                                                           [&](bool n, auto config, auto record) {
                                                               isNew = n;
                                                               EXPECT_NE(config, nullptr);
                                                               EXPECT_NE(record, nullptr);
                                                           });
        EXPECT_TRUE(isNew);
    };
    // The steps build on each other and cannot be reordered. The fifth changes nothing and gets a
    // different answer from the fourth just because the fourth look was taken. The last is on D +
    // 20, past the entry's 14 days, and a chosen role still leads to the event.
    const Step steps[] = {
        {"a first look", [] {}, 0},
        {"still no role", [] {}, 0},
        {"a role chosen", choose, 1},
        {"a new entry version", [&] { entry->version = "v2"; }, 0},
        {"after that version's first look", [] {}, 1},
        {"the entry period over, with a role", [&] { SetNow(D(20)); }, 1},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.before();
        const auto where = BizEventController::ToWhere(*entry);
        EXPECT_EQ(where.destination, s.where);
        ASSERT_NE(where.entry, nullptr);
        // A record and an event are expected with destination 1 only; for destination 0 the test
        // asks for nothing but the entry.
        if (s.where == 1) {
            EXPECT_NE(where.record, nullptr);
            ASSERT_NE(where.bizEvent, nullptr);
            EXPECT_EQ(where.bizEvent->id, "EV");
        }
    }
    EXPECT_EQ(BizEventController::GetUserBizEventEnter("EN")->selectedRoleId, "R1");
    EXPECT_EQ(BizEventController::GetUserBizEventEnter("EN")->version, "v2");
    // A second choice keeps the first role and is not new.
    bool again = true;
    // The flag starts as true, so a callback that never came would fail the check too.
    BizEventController::AddUserBizEventEnterSelectedId("EN", "R2", "EV",
                                                       [&](bool n, auto, auto) { again = n; });
    EXPECT_FALSE(again);
    EXPECT_EQ(BizEventController::GetUserBizEventEnter("EN")->selectedRoleId, "R1");
}

// Choosing a role stores the choice, builds its event's record and gives the role, together.
class BizEventRoleChoice : public BizEventTest {
  protected:
    // The base set-up resets the controller, so it must run before the configs are loaded. The
    // final ToWhere creates the entry's record, which Chosen() dereferences without a null check.
    void SetUp() override {
        BizEventTest::SetUp();
        KnowRoles();
        Entry();
        Event();
        (void)BizEventController::ToWhere(*entry_);
    }
    // All three start as false; called tells a refusal that was answered from a callback that
    // never ran.
    struct Answer {
        bool called = false;
        bool isNew = false;
        bool withRecord = false;
    };
    // Always asks for the event EV, whichever role is given, and reduces the record to whether
    // there was one, so no test holds on to it across a restart.
    static Answer ChooseRole(const char* role) {
        Answer a;
        BizEventController::AddUserBizEventEnterSelectedId("EN", role, "EV",
                                                           [&](bool isNew, auto, auto record) {
                                                               a.called = true;
                                                               a.isNew = isNew;
                                                               a.withRecord = record != nullptr;
                                                           });
        return a;
    }
    static std::string Chosen() { return BizEventController::GetUserBizEventEnter("EN")->selectedRoleId; }
};

// The choice, the event's record and the role are all read after a restart, so each must have
// reached the disk. The second choice still hands back the event's record, but it neither replaces
// R1 nor gives R2.
TEST_F(BizEventRoleChoice, TheChoiceItsEventAndItsRoleAreSavedTogetherOnce) {
    const Answer first = ChooseRole("R1");
    EXPECT_TRUE(first.called && first.isNew && first.withRecord);
    NextStart();
    EXPECT_EQ(Chosen(), "R1");
    EXPECT_NE(BizEventController::GetUserBizEventData("EV"), nullptr);
    EXPECT_TRUE(OwnsRole("R1"));
    const Answer second = ChooseRole("R2");
    EXPECT_FALSE(second.isNew) << "the stored choice stays";
    EXPECT_TRUE(second.withRecord);
    EXPECT_EQ(Chosen(), "R1");
    EXPECT_FALSE(OwnsRole("R2"));
}

// The entry's record was saved in SetUp, before writes fail, so the choice can still be read after
// the restart. The empty choice is checked twice: before the restart for what memory holds, after
// it for what the disk holds.
TEST_F(BizEventRoleChoice, AChoiceThatIsNotSavedStoresNothingAndCanBeMadeAgain) {
    FailWrites();  // a full disk
    const Answer failed = ChooseRole("R1");
    // Writes work again before the restart and the second attempt, so the retry is judged under
    // normal conditions.
    FailWrites(false);
    EXPECT_TRUE(failed.called);
    EXPECT_FALSE(failed.isNew);
    EXPECT_FALSE(failed.withRecord);
    EXPECT_EQ(Chosen(), "");
    EXPECT_TRUE(log_->Contains("[BizEventController]选择角色未能保存：EN R1"));
    NextStart();
    EXPECT_EQ(Chosen(), "");
    EXPECT_EQ(BizEventController::GetUserBizEventData("EV"), nullptr);
    EXPECT_FALSE(OwnsRole("R1"));

    const Answer again = ChooseRole("R1");
    EXPECT_TRUE(again.isNew) << "the choice is still new, so its role and its join follow";
    EXPECT_TRUE(OwnsRole("R1"));
}

// The entry keeps its time of day, 15:00, as its start, yet its 14 days are counted in dates: 4 to
// 17 March. It ends at 00:00 on 18 March, not at 15:00 that day.
TEST_F(BizEventProgressTest, AnEndedEntryWithoutARoleStillLeadsToTheEntryAndTheStatusStepsAtMidnight) {
    auto entry = Entry();
    SetNow(D(0).AddHours(5));  // 15:00
    (void)BizEventController::ToWhere(*entry);
    EXPECT_EQ(BizEventController::GetUserBizEventEnter("EN")->startDate, D(0).AddHours(5));
    SetNow(D(14).Date().AddSeconds(-1));
    EXPECT_EQ(BizEventController::GetBizEventEnterStatus(*entry), BizEventStatus::InProgress);
    SetNow(D(14).Date());
    EXPECT_EQ(BizEventController::GetBizEventEnterStatus(*entry), BizEventStatus::End);
    EXPECT_EQ(BizEventController::ToWhere(*entry).destination, 0);
}

// Event() is not called and NOPE is no loaded id. The callback must still come, with false and two
// nulls, so that a caller waiting for an answer gets one.
TEST_F(BizEventProgressTest, ARoleWhoseEventIsNotLoadedStoresNothing) {
    auto entry = Entry();
    (void)BizEventController::ToWhere(*entry);
    bool called = false;
    BizEventController::AddUserBizEventEnterSelectedId("EN", "R9", "NOPE",
                                                       [&](bool isNew, auto config, auto record) {
                                                           called = true;
                                                           EXPECT_FALSE(isNew);
                                                           EXPECT_EQ(config, nullptr);
                                                           EXPECT_EQ(record, nullptr);
                                                       });
    EXPECT_TRUE(called);
    EXPECT_TRUE(BizEventController::GetUserBizEventEnter("EN")->selectedRoleId.empty());
    EXPECT_TRUE(log_->Contains("未找到活动ID为NOPE的活动配置"));
}

// The badge is a sum, and each stage of the test adds one part to it. Statuses are written
// straight into the record, without Evaluate, so the count is tested apart from the rules that
// make a reward claimable.
TEST_F(BizEventProgressTest, TheBadgeCountsAFirstLookThenClaimablesOfOpenDaysThenTheGrandReward) {
    auto entry = Entry();
    auto event = Event();
    // This must come before ToWhere, which would create the entry's record; the next line shows
    // that counting leaves it absent.
    EXPECT_EQ(BizEventController::GetEnterRedDotCount("EN"), 1) << "never opened";
    EXPECT_EQ(BizEventController::GetUserBizEventEnter("EN"), nullptr) << "the count creates nothing";
    (void)BizEventController::ToWhere(*entry);
    EXPECT_EQ(BizEventController::GetEnterRedDotCount("EN"), 1) << "opened, no role yet";
    Choose();
    EXPECT_EQ(BizEventController::GetEnterRedDotCount("EN"), 0);
    auto record = BizEventController::GetUserBizEventData("EV");
    record->claimedLevelGroup[0].claimedLevelRewards[0].rewardStatus = RewardStatus::CanClaim;
    record->claimedLevelGroup[0].claimedLevelRewards[1].rewardStatus = RewardStatus::CanClaim;
    // Three tasks are now claimable but day 1 is still locked, so the count is 2.
    record->claimedLevelGroup[1].claimedLevelRewards[0].rewardStatus = RewardStatus::CanClaim;  // day closed
    EXPECT_EQ(BizEventController::GetEnterRedDotCount("EN"), 2);
    record->rewardStatus = RewardStatus::CanClaim;
    EXPECT_EQ(BizEventController::GetEnterRedDotCount("EN"), 2) << "days remain";
    // Completing the days does not unlock them, so day 1's claimable task stays out: 2 from day 0
    // plus 1 for the grand reward makes 3.
    for (auto& day : record->claimedLevelGroup) day.isCompleted = true;
    EXPECT_EQ(BizEventController::GetEnterRedDotCount("EN"), 3);
    EXPECT_EQ(BizEventController::GetEnterRedDotCount("OTHER"), 0);
}

// A day opens, on a date after the day before it was opened, once that day is complete, and keeps its
// date while it stays open: what was done on earlier dates of an open day still counts.
class BizEventDayProgress : public BizEventTest {};

// Follows days 0 to 2 over three dates. Day() gives a raw pointer into the record's list, so it is
// called again for later checks, above all after NextStart.
TEST_F(BizEventDayProgress, ACompletedDayOpensTheNextOnALaterDateAndAnOpenDayKeepsItsDateAndProgress) {
    auto event = Event();
    Choose();
    PlayDay();  // login, a level, three eliminations on D
    Evaluate();
    auto* day0 = Day(0);
    EXPECT_TRUE(day0->isCompleted);
    // The loop includes the stage task, which becomes claimable in the same evaluation as the
    // three tasks it counts.
    for (const auto& task : day0->claimedLevelRewards) EXPECT_EQ(task.rewardStatus, RewardStatus::CanClaim);
    EXPECT_FALSE(Day(1)->isUnlocked) << "day 1 does not open on D";

    SetNow(D(1));
    Evaluate();
    ASSERT_TRUE(Day(1)->isUnlocked);
    EXPECT_EQ(Day(1)->unlockedDate, D(1).Date());
    // Day 1 on D + 1: the login and two of the three eliminations.
    Log(game::UserActionsType::Login);
    Log(game::UserActionsType::Eliminate, 2);
    Evaluate();
    EXPECT_EQ(Day(1)->claimedLevelRewards[0].rewardStatus, RewardStatus::CanClaim);
    EXPECT_EQ(Day(1)->claimedLevelRewards[2].rewardStatus, RewardStatus::CanNotClaim);
    // The three eliminations of D are not carried over: day 1 counts from its own date, so the
    // value is 2, not 5.
    EXPECT_EQ(Day(1)->claimedLevelRewards[2].currentAccumulateValue, 2);

    // On D + 2 the open day keeps its date: the eliminations of D + 1 still count.
    SetNow(D(2));
    Evaluate();
    EXPECT_EQ(Day(1)->unlockedDate, D(1).Date());
    EXPECT_EQ(Day(1)->claimedLevelRewards[2].currentAccumulateValue, 2);
    EXPECT_FALSE(Day(2)->isUnlocked);
    // Two eliminations from D + 1 and one from today make 3. The login of D + 1 still counts, so
    // the won level was the last thing missing.
    Log(game::UserActionsType::Eliminate, 1);
    Log(game::UserActionsType::PassLevel);
    Evaluate();
    EXPECT_EQ(Day(1)->claimedLevelRewards[2].currentAccumulateValue, 3);
    for (const auto& task : Day(1)->claimedLevelRewards) EXPECT_EQ(task.rewardStatus, RewardStatus::CanClaim);
    EXPECT_TRUE(Day(1)->isCompleted) << "a day played over two dates";
    // Day 1 was opened before today, so day 2 follows at once, dated today.
    ASSERT_TRUE(Day(2)->isUnlocked);
    EXPECT_EQ(Day(2)->unlockedDate, D(2).Date());
    NextStart();
    EXPECT_TRUE(Day(1)->isCompleted) << "saved";
    EXPECT_EQ(Day(1)->unlockedDate, D(1).Date());
}

TEST_F(BizEventProgressTest, TheStageTaskNeedsItsValueOfTheOtherTasksOrAllOfThemWhenZeroOrTooLarge) {
    struct Case {
        int stageValue;
        int tasksDone;
        bool complete;
    };
    // With three other tasks, 0 asks for all of them, 2 for two of them, and 5 is more than there
    // are, so it also means all three. In the case {2, 2, true} the day completes with the
    // eliminations undone.
    const Case cases[] = {{0, 2, false}, {0, 3, true},  {2, 2, true},
                          {2, 1, false}, {5, 2, false}, {5, 3, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "stage " << c.stageValue << ", done " << c.tasksDone);
        // Drops the records and the action log of the previous case; otherwise its logins and
        // levels would count here too. The loaded entry stays, and Event() replaces the event with
        // the new stage value.
        ForgetEvents();
        auto event = Event(c.stageValue);
        Choose();
        if (c.tasksDone >= 1) Log(game::UserActionsType::Login);
        if (c.tasksDone >= 2) Log(game::UserActionsType::PassLevel);
        if (c.tasksDone >= 3) Log(game::UserActionsType::Eliminate, 3);
        Evaluate();
        EXPECT_EQ(Day(0)->isCompleted, c.complete);
        EXPECT_EQ(Day(0)->claimedLevelRewards[3].rewardStatus,
                  c.complete ? RewardStatus::CanClaim : RewardStatus::CanNotClaim);
        // The stage task's progress is the number of other tasks done, whatever its target.
        EXPECT_EQ(Day(0)->claimedLevelRewards[3].currentAccumulateValue, c.tasksDone);
    }
}

// A grand value of 3 asks for three completed days and 0 for all seven. The period is ten days, so
// seven dates of play fit inside it.
TEST_F(BizEventProgressTest, TheGrandRewardOpensWithItsDaysTargetAndAfterTheLastDay) {
    struct Case {
        const char* what;
        int grandValue;
        int days;  // days completed, one per date
        bool claimable;
        bool completed;
    };
    // The last case must stay last: the check after the loop goes on from its finished record. In
    // the second case the event counts as completed after 3 of its 7 days, because completion
    // follows the grand target.
    const Case cases[] = {
        {"value 3 of 7 after 2 days", 3, 2, false, false},
        {"value 3 of 7 after 3 days", 3, 3, true, true},
        {"value 0 after 6 days", 0, 6, false, false},
        {"value 0 after the last day", 0, 7, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ForgetEvents();
        auto event = Event(0, c.grandValue, 10);
        Choose();
        for (int d = 0; d < c.days; ++d) {
            SetNow(D(d));
            Evaluate();  // opens the day
            PlayDay();
            Evaluate();
            ASSERT_TRUE(Day(d)->isCompleted);
        }
        auto record = BizEventController::GetUserBizEventData("EV");
        EXPECT_EQ(record->rewardStatus == RewardStatus::CanClaim, c.claimable);
        EXPECT_EQ(record->isCompleted, c.completed);
        auto progress = BizEventController::GetBizEventProgressData(event.get());
        // The progress is measured against all seven days even when the grand reward needs fewer:
        // 3 days done give 3 / 7.
        EXPECT_EQ(progress.daysTarget, 7);
        EXPECT_EQ(progress.completedDays, c.days);
        EXPECT_FLOAT_EQ(progress.taskFraction, c.days / 7.0f);
    }
    // After the last day, the next date's evaluation completes the event again with its line.
    SetNow(D(7));
    Evaluate();
    EXPECT_TRUE(log_->Contains("活动EV奖励组6已经是最最后一个组，活动完成"));
}

// Day 6 has no following day whose opening would trigger another look at it, so its late
// completion must itself open the grand reward.
TEST_F(BizEventProgressTest, ALastDayFinishedButFirstEvaluatedTheNextDateStillOpensTheGrandReward) {
    auto event = Event(0, 0, 10);
    Choose();
    for (int d = 0; d < 6; ++d) {
        SetNow(D(d));
        Evaluate();
        PlayDay();
        Evaluate();
    }
    SetNow(D(6));
    // This dates day 6 to D + 6, so the tasks done that day still count when they are evaluated
    // after midnight.
    Evaluate();                       // opens the last day
    PlayDay();                        // its tasks done on D + 6, with no evaluation that day
    SetNow(D(7).Date().AddHours(1));  // past midnight: D + 7, within the 10-day period
    Evaluate();
    auto record = BizEventController::GetUserBizEventData("EV");
    EXPECT_TRUE(record->claimedLevelGroup[6].isCompleted);
    EXPECT_TRUE(record->isCompleted);
    EXPECT_EQ(record->rewardStatus, RewardStatus::CanClaim) << "the grand reward is not lost";
}

TEST_F(BizEventProgressTest, ADayTaskPaysOnceFromCanClaimOnlyAndTheRecordIsSavedWithThePay) {
    auto event = Event();
    Choose();
    Log(game::UserActionsType::Login);
    Evaluate();
    const int coins = Coins();
    struct Case {
        const char* what;
        int groupId;
        int rewardId;
        bool paid;
        const char* warning;
    };
    // Each case names its log line. The refusals cover an unmet task, a locked day and unknown
    // ids; the met task comes before its repeat, as the repeat is refused because of that payment.
    const Case cases[] = {
        {"an unmet task", 0, 2, false, "活动EV奖励2未达成，无法领取"},
        {"a closed day", 1, 1, false, "活动EV奖励组1未解锁，无法领取"},
        {"no such day", 9, 1, false, "活动EV奖励组9不存在，无法领取"},
        {"no such task", 0, 77, false, "活动EV奖励77未解锁，无法领取"},
        {"the met task", 0, 1, true, "活动EV奖励1已领取"},
        {"the same task again", 0, 1, false, "活动EV奖励1已领取，无需重复操作"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Empty until the callback runs, so a missing answer differs from a refusal. The claimed
        // record is expected with a payment and absent without one.
        std::optional<bool> answer;
        std::optional<game::UserBizEventRewardTaskRecord> got;
        BizEventController::ClaimReward(*event, c.groupId, c.rewardId, false, [&](bool ok, auto record) {
            answer = ok;
            got = record;
        });
        ASSERT_TRUE(answer.has_value());
        EXPECT_EQ(*answer, c.paid);
        EXPECT_EQ(got.has_value(), c.paid);
        EXPECT_TRUE(log_->Contains(c.warning));
    }
    // Six claims, one payment of 10 coins. The same total after the restart shows that the coins
    // were saved along with the Claimed status read below.
    EXPECT_EQ(Coins(), coins + 10);
    NextStart();
    EXPECT_EQ(Coins(), coins + 10);
    const auto& task = Day(0)->claimedLevelRewards[0];
    EXPECT_EQ(task.rewardStatus, RewardStatus::Claimed);
    EXPECT_EQ(task.rewardClaimed.Key, "COIN");
    EXPECT_EQ(task.rewardStatusUpdateDate, D(0).Date());
}

TEST_F(BizEventProgressTest, TheGrandRewardPaysOnlyWhenClaimableAndAnEndedEventStillPays) {
    auto event = Event(0, 1, 7);
    Choose();
    std::optional<bool> answer;
    // Clears the previous answer first, so an earlier success cannot pass for this one, and treats
    // no answer as a refusal.
    auto claim = [&](int group, int id, bool grand) {
        answer.reset();
        BizEventController::ClaimReward(*event, group, id, grand, [&](bool ok, auto) { answer = ok; });
        return answer.value_or(false);
    };
    const int gems = Gems();
    EXPECT_FALSE(claim(-1, 100, true)) << "not reached";
    EXPECT_TRUE(log_->Contains("活动EV最终奖励已领取，无需重复操作"));
    PlayDay();
    Evaluate();
    EXPECT_EQ(BizEventController::GetUserBizEventData("EV")->rewardStatus, RewardStatus::CanClaim);
    // The period ends; what was claimable stays claimable.
    SetNow(D(30));
    Evaluate();
    // The event ended at D + 7, yet on D + 30 both rewards earned on D are paid: 5 gems for the
    // eliminations, then 30 for the grand reward.
    EXPECT_TRUE(claim(0, 3, false));
    EXPECT_TRUE(claim(-1, 100, true));
    EXPECT_EQ(Gems(), gems + 5 + 30);
    EXPECT_FALSE(claim(-1, 100, true)) << "paid once";
    EXPECT_EQ(Gems(), gems + 5 + 30);
    EXPECT_EQ(BizEventController::GetUserBizEventData("EV")->rewardStatus, RewardStatus::Claimed);
}

// The prize is a gift card the player already owns, so the claim must pay its replacement and
// store that replacement, not the card.
TEST_F(BizEventProgressTest, AnOwnedOneTimePrizeIsPaidAsItsSubstituteAndRecordedSo) {
    OwnGiftCard101();
    auto event = Event();
    // Edits the loaded config in place, before Choose builds the record from it.
    event->dayRewardGroups[0].levelRewards[0].reward = Prize(game::PrizeType::ELEMENT, "101", "1");
    Choose();
    Log(game::UserActionsType::Login);
    Evaluate();
    // Asks for the substitute separately, to have the expected value without repeating the number
    // here. The ASSERTs below stop the test if the ownership or the conversion is not in place, as
    // the claim would then prove nothing.
    const auto [owned, substitute] =
        game::RewardController::ProcessOneTimeReward(event->dayRewardGroups[0].levelRewards[0].reward);
    ASSERT_TRUE(game::ElementController::GetUserElementConfig(101).has_value()) << "the card is owned";
    ASSERT_TRUE(owned);
    ASSERT_EQ(substitute.Type, game::PrizeType::CURRENCY);
    ASSERT_EQ(substitute.Key, "COIN");
    const int coins = Coins();
    bool ok = false;
    BizEventController::ClaimReward(*event, 0, 1, false, [&](bool success, auto) { ok = success; });
    EXPECT_TRUE(ok);
    EXPECT_EQ(Coins(), coins + std::stoi(substitute.Value));
    const auto& claimed = Day(0)->claimedLevelRewards[0].rewardClaimed;
    EXPECT_EQ(claimed.Type, game::PrizeType::CURRENCY);
    EXPECT_EQ(claimed.Key, "COIN");
    EXPECT_EQ(claimed.Value, substitute.Value);
}

// CanClaim was stored before writes fail, so the restart finds the task still claimable. Coins and
// status are checked before and after it: a claim kept in memory would show in the first pair, a
// partly written one in the second.
TEST_F(BizEventProgressTest, AClaimWhoseSaveFailsPaysNothingAndStaysClaimable) {
    auto event = Event();
    Choose();
    Log(game::UserActionsType::Login);
    Evaluate();
    const int coins = Coins();
    FailWrites();
    // Starts as true, so the check needs the callback to come and to report failure.
    bool ok = true;
    BizEventController::ClaimReward(*event, 0, 1, false, [&](bool success, auto) { ok = success; });
    FailWrites(false);
    EXPECT_FALSE(ok);
    EXPECT_EQ(Coins(), coins);
    EXPECT_EQ(Day(0)->claimedLevelRewards[0].rewardStatus, RewardStatus::CanClaim);
    NextStart();
    EXPECT_EQ(Coins(), coins);
    EXPECT_EQ(Day(0)->claimedLevelRewards[0].rewardStatus, RewardStatus::CanClaim);
}

}  // namespace
}  // namespace live_testing
