// The user-action log: appending (with Register before the first Login), time online, the counting
// queries and their ranges, the merge of old records, the unlock request and an unreadable log.
#include "game/Core/EventManager.h"
#include "game/Core/SaveRecords.h"
#include "game/Core/Utils.h"
#include "game/Gifts/GameCommonController.h"
#include "game/LiveFeatures/UpdateOnlineTime.h"
#include "game/LiveFeatures/UserActionsController.h"

#include "engine/core/DeviceClock.h"
#include "engine/core/Time.h"
#include "engine/storage/Storage.h"
#include "tests/support/RuntimeFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace game {
namespace {

using engine::DateTime;
using engine::DateTimeKind;
using engine::Decimal;

// A Wednesday.
const DateTime kNoon(2030, 3, 6, 12, 0, 0, DateTimeKind::Utc);

// Starts each test with empty caches and the clock at the same Wednesday noon. Tests move the
// clock by hand before logging, because a record takes its date from it.
class UserActionsTest : public testing_support::RuntimeTest {
  protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        GameCommonController::ResetForTests();
        UserActionsManager::Instance().ResetForTests();
        SetNow(kNoon);
    }
    void TearDown() override {
        // The event is static, and one test subscribes with a reference to a local vector; left in
        // place, that handler would write to a dead variable.
        EventManager::OnUnlockEvent.Clear();
        UserActionsManager::Instance().ResetForTests();
        RuntimeTest::TearDown();
    }
    static void SetNow(DateTime utc) { engine::DeviceClock::SetUtcNow(utc); }
    // The final false leaves out the unlock request, which has a test of its own.
    static void Log(UserActionsType type, Decimal count, std::string key = "", std::string keyValue = "") {
        UserActionsController::AddUserActionsConfig(type, count, std::move(key), std::move(keyValue), false);
    }
    // What the store holds, read back as the next run would.
    static std::vector<UserActionsModel> Stored() {
        return SaveRecords::Load<std::vector<UserActionsModel>>(UserActionsManager::kSaveKey)
            .value_or(std::vector<UserActionsModel>{});
    }
    static std::vector<UserActionsType> Kinds(const std::vector<UserActionsModel>& records) {
        std::vector<UserActionsType> out;
        for (const auto& r : records) out.push_back(r.type);
        return out;
    }
    // Counts the message logged after a successful save. It is a running total, so a test that
    // saves during its preparation has to compare differences.
    int Saves() const { return log_->Count("用户操作数据保存成功"); }
};

TEST_F(UserActionsTest, TheFirstLoginEverIsPrecededByRegisterAndLaterOnesAreNot) {
    // A Logout goes in first to show that Register depends on there being no earlier Login, not on
    // the log being empty.
    Log(UserActionsType::Logout, 1, "Quit");
    // Given a key and a value, so that the checks below can show Register taking over both, along
    // with the count and the date.
    UserActionsController::AddUserActionsConfig(UserActionsType::Login, 1, "k", "v", false);
    SetNow(kNoon.AddDays(1));
    Log(UserActionsType::Login, 1);
    const auto stored = Stored();
    // The stored list keeps the order of appending, while the queries in the other tests return
    // the newest first.
    ASSERT_EQ(Kinds(stored), (std::vector<UserActionsType>{UserActionsType::Logout, UserActionsType::Register,
                                                           UserActionsType::Login, UserActionsType::Login}));
    EXPECT_EQ(stored[1].Key, "k");
    EXPECT_EQ(stored[1].KeyValue, "v");
    EXPECT_EQ(stored[1].Count, Decimal(1));
    EXPECT_EQ(stored[1].Date, kNoon);
    EXPECT_EQ(stored[2].Date, kNoon);
    EXPECT_EQ(stored[3].Date, kNoon.AddDays(1));
    // A record carries the minimum date here until a merge stamps it.
    EXPECT_EQ(stored[3].ClearDate, DateTime::MinValue());
    // Four records but three saves: Register and its Login are written together, so no file ever
    // holds the one without the other.
    EXPECT_EQ(Saves(), 3) << "one save per append, Register included";
}

TEST_F(UserActionsTest, OnlineTicksAddUpWithinAUtcDayAndStartANewRecordAfterMidnight) {
    // One minute before midnight leaves room for two ticks of 30 seconds: at 23:59:00 and
    // 23:59:30.
    SetNow(DateTime(2030, 3, 6, 23, 59, 0, DateTimeKind::Utc));
    UpdateOnlineTime* loop = UpdateOnlineTime::Instance();
    loop->StartLoop();   // the first tick at once
    // Slightly over 30 seconds, so that rounding in the frame steps cannot push the second tick
    // past the end.
    StepSeconds(30.05);  // the second, still on the 6th
    auto records = UserActionsController::GetUserActionsConfigs(UserActionsType::OnlineTime, "", {}, {});
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].Count, Decimal(60));
    // The game clock stopped: no time passes for the loop, so no tick.
    engine::Time::SetTimeScale(0);
    // Forty seconds would hold at least one tick if the loop ran on real time.
    StepSeconds(40);
    engine::Time::SetTimeScale(1);
    EXPECT_EQ(UserActionsController::GetUserActionsConfigs(UserActionsType::OnlineTime, "", {}, {})[0].Count,
              Decimal(60));
    StepSeconds(30);  // the third tick comes after midnight
    records = UserActionsController::GetUserActionsConfigs(UserActionsType::OnlineTime, "", {}, {});
    // A tick adds to the record of its own UTC day. The first tick of the 7th finds none and
    // starts one at 30 instead of raising the old one to 90.
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].Count, Decimal(30)) << "newest first: the 7th";
    EXPECT_EQ(records[0].Date.Day(), 7);
    EXPECT_EQ(records[1].Count, Decimal(60));
    loop->StopLoop();
    // Two more ticks would fall into this minute if the loop were still running.
    StepSeconds(60);
    EXPECT_EQ(Stored().size(), 2u);
    // Index 1 is the 7th here, since the file is in order of appending; in the query above it was
    // index 0.
    EXPECT_EQ(Stored()[1].Count, Decimal(30));
}

TEST_F(UserActionsTest, QueriesCountByTheirWayOverHalfOpenRanges) {
    // Three logins on Monday the 4th, one on Wednesday the 6th; two logouts, one on quitting.
    const DateTime monday(2030, 3, 4, 8, 0, 0, DateTimeKind::Utc);
    // The logins fall at 8:00, 9:00 and 10:00, and the values "0" to "2" tell them apart in the
    // expected lists.
    for (int i = 0; i < 3; ++i) {
        SetNow(monday.AddHours(i));
        Log(UserActionsType::Login, 1, "", std::to_string(i));
    }
    // One hour before the week begins, so the weekly query must drop it. It is also logged after
    // the Monday records, which leaves the log out of date order.
    SetNow(DateTime(2030, 3, 3, 23, 0, 0, DateTimeKind::Utc));  // the Sunday before
    Log(UserActionsType::Logout, 1, "Pause");
    SetNow(kNoon);
    Log(UserActionsType::Login, 1, "", "3");
    Log(UserActionsType::Logout, 1, "Quit");
    Log(UserActionsType::Eliminate, Decimal::Parse("2.5"), "1001");
    Log(UserActionsType::Eliminate, Decimal::Parse("0.5"), "1002");

    using C = UserActionsController;
    const DateTime tuesday(2030, 3, 5, DateTimeKind::Utc);
    struct Case {
        const char* what;
        std::vector<UserActionsModel> records;
        std::vector<std::string> keyValues;  // of the Login records, or the keys of others
    };
    // Logins were logged without a key, so their value identifies them; the other kinds are told
    // apart by key.
    auto values = [](const std::vector<UserActionsModel>& records) {
        std::vector<std::string> out;
        for (const auto& r : records) out.push_back(r.type == UserActionsType::Login ? r.KeyValue : r.Key);
        return out;
    };
    // All queries run while this table is being built, before the first comparison, and none of
    // them changes the log. A count of 0 means no limit. In the bounded case 9:00 is included and
    // Tuesday 00:00 is not, which leaves "2" and "1". The deduplicated list runs oldest first,
    // unlike the others.
    const Case cases[] = {
        {"LatestEntry: the newest only",
         C::GetUserActionsRecords(UserActionsType::Login, "", StatsWay::LatestEntry, {}, {}, 0),
         {"3"}},
        {"All with default bounds: every record, newest first",
         C::GetUserActionsRecords(UserActionsType::Login, "", StatsWay::All, {}, {}, 0),
         {"3", "2", "1", "0"}},
        {"All with a count",
         C::GetUserActionsRecords(UserActionsType::Login, "", StatsWay::All, {}, {}, 2),
         {"3", "2"}},
        {"All over [Monday 9:00, Tuesday): the end excluded",
         C::GetUserActionsRecords(UserActionsType::Login, "", StatsWay::All, monday.AddHours(1), tuesday, 0),
         {"2", "1"}},
        {"DailyDeduplication: the first of each day",
         C::GetUserActionsRecords(UserActionsType::Login, "", StatsWay::DailyDeduplication, {}, {}, 0),
         {"0", "3"}},
        {"Daily ignores the bounds and the count",
         C::GetUserActionsRecords(UserActionsType::Login, "", StatsWay::Daily, monday, tuesday, 1),
         {"3"}},
        {"Weekly: from Monday 00:00",
         C::GetUserActionsRecords(UserActionsType::Logout, "", StatsWay::Weekly, {}, {}, 0),
         {"Quit"}},
        {"an empty key matches any key",
         C::GetUserActionsConfigs(UserActionsType::Logout, "", {}, {}),
         {"Quit", "Pause"}},
        {"a key matches only itself",
         C::GetUserActionsConfigs(UserActionsType::Logout, "Quit", {}, {}),
         {"Quit"}},
        {"a null key matches only null keys, which no record has",
         C::GetUserActionsConfigs(UserActionsType::Logout, std::nullopt, {}, {}),
         {}},
    };
    for (const Case& c : cases) EXPECT_EQ(values(c.records), c.keyValues) << c.what;

    // This lookup also matches the value, and so finds the 9:00 login alone. The second call
    // starts on Tuesday, after that record, and returns nothing.
    auto exact = C::GetUserAction(UserActionsType::Login, "", "1", {}, {});
    ASSERT_TRUE(exact);
    EXPECT_EQ(exact->Date, monday.AddHours(1));
    EXPECT_FALSE(C::GetUserAction(UserActionsType::Login, "", "1", tuesday, {}));

    Decimal sum;
    for (const auto& r : C::GetUserActionsRecords(UserActionsType::Eliminate, "", StatsWay::Daily, {}, {}, 0))
        sum += r.Count;
    // 2.5 + 0.5 under two different keys: the empty key gathers both.
    EXPECT_EQ(sum, Decimal(3)) << "exact decimal sums";
}

TEST_F(UserActionsTest, TheMergeSumsOldRecordsPerKindIntoOneDatedAtItsThresholdAndSavesOnce) {
    // The limit lies 15 days back, at noon on 19 February; these records, from 14 February, are
    // well before it.
    const DateTime old = kNoon.AddDays(-20);
    for (int i = 0; i < 5; ++i) {
        SetNow(old.AddMinutes(i));
        // Each record has a different key, to show that the merge groups by kind alone: 5 × 3 = 15
        // under an empty key.
        Log(UserActionsType::Eliminate, 3, "100" + std::to_string(i));
    }
    SetNow(old);
    Log(UserActionsType::Login, 1);  // with its Register
    SetNow(kNoon.AddDays(-1));
    Log(UserActionsType::Eliminate, 3, "1007");
    SetNow(kNoon);
    // The preparation has already saved several times, so only the difference counts.
    const int savesBefore = Saves();

    UserActionsController::IntegrateUserActionsConfig();
    EXPECT_EQ(Saves() - savesBefore, 1) << "the merged list is saved once";
    const DateTime threshold = kNoon.AddDays(-15);
    const auto stored = Stored();
    // Records that stay come first, and the merged ones are appended behind them.
    ASSERT_EQ(Kinds(stored),
              (std::vector<UserActionsType>{UserActionsType::Eliminate, UserActionsType::Login,
                                            UserActionsType::Register, UserActionsType::Eliminate}));
    EXPECT_EQ(stored[0].Key, "1007") << "the recent record is unchanged";
    EXPECT_EQ(stored[0].Date, kNoon.AddDays(-1));
    EXPECT_EQ(stored[3].Count, Decimal(15));
    EXPECT_EQ(stored[3].Key, "");
    EXPECT_EQ(stored[3].Date, threshold);
    // The stamp distinguishes a merged sum from a single action, whose clear date stays at the
    // minimum.
    EXPECT_EQ(stored[3].ClearDate, threshold);
    EXPECT_EQ(stored[1].ClearDate, threshold) << "a merged Login brings no Register of its own";

    // Dated at its threshold, the merged sum counts for ever, not for today or this week.
    for (StatsWay way : {StatsWay::All, StatsWay::Daily, StatsWay::Weekly}) {
        Decimal sum;
        for (const auto& r :
             UserActionsController::GetUserActionsRecords(UserActionsType::Eliminate, "", way, {}, {}, 0))
            sum += r.Count;
        // All gives 15 + 3 = 18. The recent record is from Tuesday the 5th, so it is missing from
        // Wednesday's daily sum (0) but lies within the week that began on Monday the 4th (3).
        EXPECT_EQ(sum, Decimal(way == StatsWay::All     ? 18
                               : way == StatsWay::Daily ? 0
                                                        : 3))
            << engine::json::EnumName(way);
    }

    const int savesAfter = Saves();
    // The clock has not moved, so the merged records lie exactly on the limit. They must not count
    // as old, or each start would merge and save them again.
    UserActionsController::IntegrateUserActionsConfig();
    EXPECT_EQ(Saves(), savesAfter) << "nothing old: nothing saved";
    EXPECT_EQ(Stored().size(), 4u);
}

TEST_F(UserActionsTest, TheUnlockEventFollowsTheSaveOnceAndOnlyWhenAsked) {
    std::vector<std::size_t> storedAtRaise;
    // The handler reads the file at the moment of the event. A size of 1 therefore proves the save
    // came first; an event raised too early would have seen 0.
    EventManager::OnUnlockEvent.Subscribe([&] { storedAtRaise.push_back(Stored().size()); });
    UserActionsController::AddUserActionsConfig(UserActionsType::SignIn, 1, "", "", true);
    // This append is saved too but asks for no event, so the list keeps its single entry.
    UserActionsController::AddUserActionsConfig(UserActionsType::GetGold, 5, "TASK", "25", false);
    EXPECT_EQ(storedAtRaise, (std::vector<std::size_t>{1})) << "raised once, with the record already saved";
}

TEST_F(UserActionsTest, AnUnreadableLogIsKeptAsideBeforeTheNextSave) {
    // JSON cut off in the middle of a record, as an interrupted write would leave it.
    const std::string broken = "[{\"type\":0,\"Count\":";
    engine::Storage::SaveGames().WriteText(UserActionsManager::kSaveKey, broken);
    // The append triggers the load, which fails. The list then starts empty, so this Login counts
    // as the first and brings a Register.
    Log(UserActionsType::Login, 1);
    EXPECT_TRUE(log_->Contains("加载用户操作数据失败："));
    int asides = 0;
    for (const auto& entry : std::filesystem::directory_iterator(engine::Storage::SaveGames().folder())) {
        const std::string name = entry.path().filename().string();
        // Only the start of the name is compared, because the rest of the suffix varies.
        if (name.rfind(std::string(UserActionsManager::kSaveKey) + ".corrupt-", 0) != 0) continue;
        ++asides;
        // The damaged text must survive unchanged, since the append has meanwhile written a new
        // log under the usual name.
        EXPECT_EQ(engine::Storage::SaveGames().ReadText(name).value_or(""), broken) << "kept byte for byte";
    }
    EXPECT_EQ(asides, 1);
    EXPECT_EQ(Kinds(Stored()),
              (std::vector<UserActionsType>{UserActionsType::Register, UserActionsType::Login}));
}

TEST_F(UserActionsTest, EverySaveWritesTheWholeListAsItStands) {
    // Compares the file with the whole list turned to JSON, character by character, so a save that
    // wrote only part of a change would be noticed.
    auto matches = [] {
        return engine::Storage::SaveGames().ReadText(UserActionsManager::kSaveKey).value_or("") ==
               Utils::ToJson(UserActionsManager::Instance().UserActionsDatas());
    };
    SetNow(kNoon.AddDays(-20));
    Log(UserActionsType::Login, 1);
    // The trailing zero of "1.50" checks that amounts are written the same way by both paths.
    Log(UserActionsType::Eliminate, engine::Decimal::Parse("1.50"), "1001");
    EXPECT_TRUE(matches());
    SetNow(kNoon);
    UserActionsController::UpdateOnlineTime(30);
    // The second call raises the day's record from 30 to 60 without adding one, so the number of
    // records alone would not reveal a missed save.
    UserActionsController::UpdateOnlineTime(30);  // the record changes in place
    EXPECT_TRUE(matches());
    Log(UserActionsType::GetGold, 5, "Win", "25");
    UserActionsController::IntegrateUserActionsConfig();  // records removed, merged ones added
    EXPECT_TRUE(matches());
    // Register, Login and Eliminate are old and become one merged record each; with the online
    // time and the gold that makes 5.
    EXPECT_EQ(Stored().size(), 5u);
    // The date given lies after the online record, so that record is removed and 4 remain; the
    // other kinds are untouched.
    UserActionsManager::Instance().ClearUserActionsData(UserActionsType::OnlineTime, kNoon.AddDays(1));
    EXPECT_TRUE(matches()) << "a record removed from the middle";
    EXPECT_EQ(Stored().size(), 4u);
}

}  // namespace
}  // namespace game
