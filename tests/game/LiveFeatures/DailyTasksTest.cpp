// Daily, weekly and permanent tasks counted from the action log: progress and status by the task's own
// way, claims that record and pay together once per period, the task screen's rows and countdown, and
// the screen opened from the home's Tasks icon.
#include "tests/game/LiveFeatures/LiveFeaturesFixture.h"

#include "game/LiveFeatures/TaskController.h"
#include "game/LiveFeatures/TaskItem.h"
#include "game/LiveFeatures/TaskPanel.h"
#include "game/LiveFeatures/TaskTabViewGroup.h"

#include "engine/core/GameObject.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace live_testing {
namespace {

using game::TaskController;
using game::TaskStatus;
using game::UserActionsType;

// Tests place play in the action log with Log, move the clock with SetNow, and check the progress,
// status and claim results that TaskController works out from the two. No test sets a status
// directly. A claim is itself a CompleteTask record in that log, so it can be counted, folded by a
// merge and lost on a failed save like other records. NextStart begins a new run, which shows what
// really reached the save. The screen tests build the home and read the same tasks back from the
// panel's rows and countdown text.
class DailyTasksTest : public LiveFeaturesTest {
  protected:
    // The result is dereferenced unchecked, so the id must be in the loaded task table. The model
    // comes back by value as a snapshot: call again after a log entry, a claim or a clock change.
    static game::TaskDisplayModel Model(const char* id) { return *TaskController::GetTaskDisplayModel(id); }
    // Counts records, not payments: two claims of one task that a merge has folded count as one
    // here, and their number is then in the record's Count.
    static int Claims(const char* id) {
        int n = 0;
        for (const auto& r : game::UserActionsManager::Instance().UserActionsDatas())
            if (r.type == UserActionsType::CompleteTask && r.KeyValue == id) ++n;
        return n;
    }
};

TEST_F(DailyTasksTest, ADailyLoginTaskIsClaimableClaimedOnceAndClaimableAgainAfterUtcMidnight) {
    // One hour before midnight, so the later jump to 00:00 crosses a day although only an hour
    // passes.
    SetNow(DateTime(2030, 3, 4, 23, 0, 0, DateTimeKind::Utc));
    EXPECT_EQ(Model("D1").status, TaskStatus::InProgress);
    Log(UserActionsType::Login);
    EXPECT_EQ(Model("D1").status, TaskStatus::CanClaim);
    const int coins = Coins();
    EXPECT_EQ(TaskController::ClaimTask("D1").result, TaskController::ClaimResult::Paid);
    EXPECT_EQ(Model("D1").status, TaskStatus::Claimed);
    EXPECT_EQ(TaskController::ClaimTask("D1").result, TaskController::ClaimResult::NotClaimable)
        << "a second claim records nothing";
    // Checked after both attempts, so 20 coins and one record show that the refused claim neither
    // paid nor logged anything.
    EXPECT_EQ(Coins() - coins, 20);
    EXPECT_EQ(Claims("D1"), 1);
    // Midnight itself belongs to the new day. Yesterday's login and yesterday's claim both stop
    // counting, so the status falls back to InProgress and not to Claimed.
    SetNow(DateTime(2030, 3, 5, 0, 0, 0, DateTimeKind::Utc));
    EXPECT_EQ(Model("D1").status, TaskStatus::InProgress) << "a new day without a login";
    Log(UserActionsType::Login);
    EXPECT_EQ(Model("D1").status, TaskStatus::CanClaim);
}

TEST_F(DailyTasksTest, EachTaskCountsItsOwnWay) {
    // Each log entry is a time with an action and its count. The cases separate ways of counting
    // that a plain sum would blur: four logins on two days give 2, 1,799 s give 29 whole minutes,
    // and levels 3 and 4 give 4, not 7.
    struct Case {
        const char* name;
        const char* task;
        std::vector<std::pair<DateTime, std::pair<UserActionsType, int>>> log;
        int progress;
        TaskStatus status;
    };
    // 4 March 2030 is a Monday, the first day of the task week, so the entries one to three days
    // earlier fall in the week before.
    const DateTime monday(2030, 3, 4, 9, 0, 0, DateTimeKind::Utc);
    const Case cases[] = {
        {"weekly logins count days: three on Monday, one on Tuesday",
         "W1",
         {{monday, {UserActionsType::Login, 1}},
          {monday.AddHours(2), {UserActionsType::Login, 1}},
          {monday.AddHours(5), {UserActionsType::Login, 1}},
          {monday.AddDays(1), {UserActionsType::Login, 1}}},
         2,
         TaskStatus::InProgress},
        {"online minutes at 1,799 s",
         "W2",
         {{monday, {UserActionsType::OnlineTime, 1799}}},
         29,
         TaskStatus::InProgress},
        {"online minutes at 1,800 s",
         "W2",
         {{monday, {UserActionsType::OnlineTime, 1800}}},
         30,
         TaskStatus::CanClaim},
        {"the newest level reached",
         "L1",
         {{monday, {UserActionsType::PlayerLevelUp, 3}},
          {monday.AddHours(1), {UserActionsType::PlayerLevelUp, 4}}},
         4,
         TaskStatus::InProgress},
        {"last week's logins do not count",
         "W1",
         {{monday.AddDays(-3), {UserActionsType::Login, 1}},
          {monday.AddDays(-2), {UserActionsType::Login, 1}},
          {monday.AddDays(-1), {UserActionsType::Login, 1}}},
         0,
         TaskStatus::InProgress},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NextStart();
        // The log must be empty in the save and in memory before each case, because cases share
        // tasks: the 1,799 s logged for W2 would otherwise still be there when the 1,800 s case
        // runs.
        engine::Storage::SaveGames().Delete(game::UserActionsManager::kSaveKey);
        game::UserActionsManager::Instance().ResetForTests();
        for (const auto& [at, action] : c.log) {
            SetNow(at);
            Log(action.first, action.second);
        }
        // Tuesday 12:00, later than the last entry of every case (Tuesday 09:00) and still in
        // Monday's week.
        SetNow(monday.AddDays(1).AddHours(3));
        const auto model = Model(c.task);
        EXPECT_EQ(model.currentProgress, c.progress);
        EXPECT_EQ(model.status, c.status);
    }
}

TEST_F(DailyTasksTest, OldPlayMergedAtHomeMakesNoDailyOrWeeklyTaskClaimable) {
    const DateTime now(2030, 3, 20, 12, 0, 0, DateTimeKind::Utc);
    // 28 February, outside both the day and the week of Wednesday 20 March. The same login and 300
    // eliminations make D1 and D2 claimable when they are logged on the day.
    SetNow(now.AddDays(-20));
    Log(UserActionsType::Login);
    Log(UserActionsType::Eliminate, 300);
    SetNow(now);
    // A merge that dated the folded record at the time of merging would turn this old play into
    // today's, and the zero progress below would fail.
    game::UserActionsController::IntegrateUserActionsConfig();
    for (const char* id : {"D1", "D2", "W1"}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(Model(id).status, TaskStatus::InProgress);
        EXPECT_EQ(Model(id).currentProgress, 0);
    }
}

// The home's merge folds old records every visit; a claimed permanent or weekly task must stay claimed.
class PermanentTaskAfterMerge : public DailyTasksTest {
  protected:
    static void Merge() { game::UserActionsController::IntegrateUserActionsConfig(); }
};

TEST_F(PermanentTaskAfterMerge, TheShippedUpgradeTaskPaysOnceAcrossMergesAndRestarts) {
    const std::optional<std::string> text = engine::Resources::LoadText("Json/Task/0");  // the built-in file
    ASSERT_TRUE(text);
    Load(game::AppConfig::Data().TaskConfig, *text);
    // Reset comes after Load so that the manager takes its tasks from the table just loaded and
    // A001 can be found.
    game::TaskManager::Instance().Reset();
    const game::TaskModel* task = TaskController::GetTaskById("A001");
    ASSERT_NE(task, nullptr);
    // The rest of the test needs a task without a period: with a daily or weekly one the claim
    // would rightly expire as the dates move on.
    ASSERT_EQ(task->StatsWay, game::StatsWay::All);
    for (int i = 0; i < task->TargetProgress; ++i) Log(UserActionsType::UpgradeElement);
    const int gems = Gems();
    ASSERT_EQ(TaskController::ClaimTask("A001").result, TaskController::ClaimResult::Paid);
    const int paid = Gems() - gems;
    // The reward comes from the shipped file, so the test requires only that something was paid
    // and compares later totals with that amount.
    EXPECT_GT(paid, 0);

    // Every 15 days the claim ages past the merge's threshold, twice.
    for (int days : {16, 32, 48}) {
        SCOPED_TRACE(days);
        // The rounds fall on 20 March, 5 April and 21 April. They count from a fixed date, so the
        // clock only moves forward.
        SetNow(DateTime(2030, 3, 4, 10, 0, 0, DateTimeKind::Utc).AddDays(days));
        Log(UserActionsType::UpgradeElement);  // newer play beside the merged
        Merge();
        // Restarting after the merge makes the checks below read what the merge saved, not what
        // was left in memory.
        NextStart();
        const auto model = Model("A001");
        EXPECT_EQ(model.status, TaskStatus::Claimed);
        // At least, not exactly, the target: each round logs one more upgrade on top of those that
        // earned the claim.
        EXPECT_GE(model.currentProgress, task->TargetProgress) << "the upgrades still count";
        EXPECT_EQ(TaskController::ClaimTask("A001").result, TaskController::ClaimResult::NotClaimable);
        EXPECT_EQ(Gems() - gems, paid) << "paid once";
        EXPECT_EQ(Claims("A001"), 1) << "one claim record, under its task";
    }
}

TEST_F(PermanentTaskAfterMerge, ClaimsFoldPerTaskAndAWeeklyClaimStaysInItsWeek) {
    // Half an hour online last week and this week, each claimed (Monday 2030-03-04 is this week).
    const DateTime lastWeek(2030, 2, 26, 9, 0, 0, DateTimeKind::Utc);
    const DateTime thisWeek(2030, 3, 4, 9, 0, 0, DateTimeKind::Utc);
    for (DateTime at : {lastWeek, thisWeek}) {
        SetNow(at);
        // 1,800 s is the 30 minutes W2 asks for, so each week earns its own claim and the log
        // holds two CompleteTask records for one task.
        Log(UserActionsType::OnlineTime, 1800);
        ASSERT_EQ(TaskController::ClaimTask("W2").result, TaskController::ClaimResult::Paid);
    }
    SetNow(thisWeek.AddHours(1));
    Log(UserActionsType::Login);
    ASSERT_EQ(TaskController::ClaimTask("D1").result, TaskController::ClaimResult::Paid);

    // A merge whose threshold lies after both claims (a short keeping period).
    SetNow(DateTime(2030, 3, 6, 12, 0, 0, DateTimeKind::Utc));
    const int gems = Gems();
    // The threshold is Monday 11:00, after the W2 claim at 09:00 and the D1 claim at 10:00. Three
    // claims go in and two come out: W2's pair becomes one record, while D1's stays apart although
    // it is also a claim.
    ASSERT_TRUE(game::UserActionsManager::Instance().IntegrateUserActionsData(thisWeek.AddHours(2)));
    NextStart();
    std::vector<game::UserActionsModel> claims;
    for (const auto& r : game::UserActionsManager::Instance().UserActionsDatas())
        if (r.type == UserActionsType::CompleteTask) claims.push_back(r);
    ASSERT_EQ(claims.size(), 2u) << "one per task";
    for (const auto& r : claims) {
        SCOPED_TRACE(r.KeyValue);
        EXPECT_EQ(r.Key, r.KeyValue == "W2" ? "OnlineTime" : "Login");
        EXPECT_EQ(r.Count, engine::Decimal(r.KeyValue == "W2" ? 2 : 1));
        // The newest date keeps W2 claimed this week. Dated 26 February, the folded record would
        // belong to last week and W2 could be paid a second time.
        EXPECT_EQ(r.Date, r.KeyValue == "W2" ? thisWeek : thisWeek.AddHours(1))
            << "dated at its newest claim";
    }
    EXPECT_EQ(Model("W2").status, TaskStatus::Claimed);
    EXPECT_EQ(TaskController::ClaimTask("W2").result, TaskController::ClaimResult::NotClaimable);
    EXPECT_EQ(Gems(), gems);
    EXPECT_FALSE(game::UserActionsManager::Instance().IntegrateUserActionsData(thisWeek.AddHours(2)))
        << "a task's single claim has nothing left to fold";

    // Next week the weekly task is new again.
    SetNow(thisWeek.AddDays(7));
    EXPECT_EQ(Model("W2").status, TaskStatus::InProgress);
    Log(UserActionsType::OnlineTime, 1800);
    EXPECT_EQ(TaskController::ClaimTask("W2").result, TaskController::ClaimResult::Paid);
    EXPECT_EQ(Gems(), gems + 5);
}

TEST_F(DailyTasksTest, AClaimWhoseGrantFailsRecordsNothingAndTheTaskStaysClaimable) {
    // A role the catalogue does not know: the grant answers false after the claim was recorded.
    Load(game::AppConfig::Data().TaskConfig,
         R"({"tasksConfig":[)" + Task("R1", "Task.Login", 1, 0, 3, RewardJson(4, "1", "NoSuchRole")) + "]}");
    game::TaskManager::Instance().Reset();
    Log(UserActionsType::Login);
    // The claim record is added before the reward is granted, so a failed grant has to take it out
    // again. NotSaved tells this apart from NotClaimable, where the task was not ready.
    EXPECT_EQ(TaskController::ClaimTask("R1").result, TaskController::ClaimResult::NotSaved);
    EXPECT_EQ(Model("R1").status, TaskStatus::CanClaim);
    EXPECT_EQ(Claims("R1"), 0);
    NextStart();
    EXPECT_EQ(Claims("R1"), 0) << "nothing of the claim was saved";
    EXPECT_EQ(Model("R1").status, TaskStatus::CanClaim);
}

TEST_F(DailyTasksTest, TheTasksIconOpensTheTabsWithClaimableRowsFirstAndAClaimMovesItsRow) {
    Log(UserActionsType::Login);
    Log(UserActionsType::Eliminate, 300);
    BuildHome();
    StepSeconds(1);
    // This screen may be open once the home has run for a second; it is closed first so that the
    // tap can reach the icon.
    if (Screen("DAO")->activeSelf()) {
        ASSERT_TRUE(CloseBack("DAO"));
    }
    TapHomeIcon("Tasks");
    ASSERT_TRUE(Screen("TaskPanel")->activeSelf());
    auto* daily = Find("TaskPanel/[PageObject]/Window/Tabs/PanelDaily")->gameObject();
    ASSERT_TRUE(daily->activeSelf()) << "the screen starts on Daily";
    // Reads the list afresh in child order on each call, passing over children that are hidden,
    // have no model or are not task rows. The comparisons therefore check the order on screen as
    // well as the statuses.
    auto rows = [&] {
        std::vector<std::pair<std::string, TaskStatus>> out;
        engine::Transform* list = daily->GetComponent<game::TaskPanel>()->content.get();
        for (int i = 0; i < list->childCount(); ++i)
            if (auto* row = list->GetChild(i)->gameObject()->GetComponent<game::TaskItem>())
                if (row->gameObject()->activeSelf() && row->model())
                    out.emplace_back(*row->model()->taskModel.Id, row->model()->status);
        return out;
    };
    EXPECT_EQ(rows(), (std::vector<std::pair<std::string, TaskStatus>>{{"D1", TaskStatus::CanClaim},
                                                                       {"D2", TaskStatus::CanClaim}}));
    // Claim the first row: it is paid, and after the reload it sits last as Claimed.
    engine::Transform* list = daily->GetComponent<game::TaskPanel>()->content.get();
    auto* first = list->GetChild(0)->gameObject()->GetComponent<game::TaskItem>();
    const int coins = Coins();
    first->claimButton->onClick().Invoke();
    StepSeconds(1);
    EXPECT_EQ(Coins() - coins, 20);
    EXPECT_EQ(rows(), (std::vector<std::pair<std::string, TaskStatus>>{{"D2", TaskStatus::CanClaim},
                                                                       {"D1", TaskStatus::Claimed}}));
    // The weekly tab.
    game::TaskTabViewGroup::Existing()->ShowTaskTab(game::StatsWay::Weekly);
    EXPECT_FALSE(daily->activeSelf());
    EXPECT_TRUE(Find("TaskPanel/[PageObject]/Window/Tabs/PanelWeekly")->gameObject()->activeSelf());
    // The claim may have raised the rewards view. It is hidden before CloseBack so that the task
    // screen is the one being closed.
    if (Screen("ShowRewardsView")->activeSelf()) pages_->Hide(game::LAYERS::ShowRewardsView);
    StepSeconds(0.5);
    EXPECT_TRUE(CloseBack("TaskPanel"));
}

TEST_F(DailyTasksTest, TheCountdownRunsToTheNextUtcMidnight) {
    struct Case {
        DateTime at;
        const char* text;
    };
    // At midnight exactly the count is to the following midnight, a full 24 hours, which switches
    // the text to days and hours. One second later 86,399 s remain, shown as 23h 59m 59s.
    const Case cases[] = {
        {DateTime(2030, 3, 4, 23, 59, 59, DateTimeKind::Utc), "Resets in: 0h 0m 1s"},
        {DateTime(2030, 3, 5, 0, 0, 0, DateTimeKind::Utc), "Resets in: 1Days 0h"},
        {DateTime(2030, 3, 5, 0, 0, 1, DateTimeKind::Utc), "Resets in: 23h 59m 59s"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(game::TaskPanel::CountdownText(game::StatsWay::Daily, c.at), c.text);
    // Permanent tasks have no reset to count down to, so their text is empty.
    EXPECT_EQ(game::TaskPanel::CountdownText(game::StatsWay::All, cases[0].at), "");
    // On screen, stepped second by second.
    SetNow(DateTime(2030, 3, 4, 23, 59, 58, DateTimeKind::Utc));
    BuildHome();
    pages_->Open(game::LAYERS::TaskPanel);
    StepFrames(2);
    // The pointer is kept across the step, so the second check proves that the open screen updates
    // its own text without being reopened.
    engine::Text* text = Find("TaskPanel/[PageObject]/Window/Tabs/PanelDaily/Countdown")
                             ->gameObject()
                             ->GetComponent<engine::Text>();
    EXPECT_EQ(text->text(), "Resets in: 0h 0m 2s");
    StepSeconds(1.0);
    EXPECT_EQ(text->text(), "Resets in: 0h 0m 1s");
}

}  // namespace
}  // namespace live_testing
