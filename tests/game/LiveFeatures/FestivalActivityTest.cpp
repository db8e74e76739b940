// The festival activities' records as the content update brings them, and the queries over them: the
// first record of an id wins, a failed load is tried again at the next success, the window tests on the
// device's UTC clock, image-pack look-ups and the group rules.
#include "tests/game/LiveFeatures/FestivalActivityContent.h"
#include "tests/game/LiveFeatures/LiveFeaturesFixture.h"

#include "game/LiveFeatures/ActivityController.h"
#include "game/LiveFeatures/ActivityManager.h"

#include <algorithm>

namespace live_testing {
namespace {

using game::ActivityController;
using game::ActivityManager;
using game::ActivityStatus;
using game::ActivityType;
using game::UserActivityManager;
using game::testing_activity::Activity;
using game::testing_activity::ActivityContent;

// Each test writes its records with content_.Write, brings them in with content_.Load, and then
// asks ActivityController, ActivityManager or UserActivityManager about them. Write has to come
// first, because it sets up the content system and the loader that Load relies on. Results are
// mostly compared as lists of ids, so their order matters as well as their members. The update
// state and the progress records are shared by the whole process and are therefore reset around
// each test.
class FestivalActivityTest : public LiveFeaturesTest {
  protected:
    void SetUp() override {
        LiveFeaturesTest::SetUp();
        // Load marks the content update as succeeded. Clearing that here starts each test before
        // the update, which the first test needs when it expects IsLoaded to be false.
        game::HotUpdateManager::Reset();
        UserActivityManager::Instance().Reset();
    }
    void TearDown() override {
        // Done while the base fixture is still up, the reverse of the order in SetUp.
        UserActivityManager::Instance().Reset();
        LiveFeaturesTest::TearDown();
        game::HotUpdateManager::Reset();
    }
    // Keeps order and duplicates, so a record listed twice or out of place fails the comparison.
    static std::vector<std::string> Ids(const std::vector<std::shared_ptr<game::ActivitySO>>& list) {
        std::vector<std::string> ids;
        for (const auto& a : list) ids.push_back(a->id);
        return ids;
    }
    // The default hour is noon, which keeps a plain date away from the midnights where windows
    // open and close.
    static void At(int month, int day, int hour = 12) {
        SetNow(DateTime(2030, month, day, hour, 0, 0, engine::DateTimeKind::Utc));
    }
    // Holds a reference to the base class's dataDir_, which is built before this member and
    // destroyed after it. The content system is shut down in this member's destructor, so it still
    // runs during TearDown.
    ActivityContent content_{dataDir_};
};

TEST_F(FestivalActivityTest, TheFirstRecordOfAnIdWinsAndEachAddedOneGetsItsProgressRecord) {
    // Four records go in and two are kept: the second A repeats an id and the third record has
    // none. The two A records differ in type (5 and 10), so the type found below tells which one
    // won.
    content_.Write({{.id = "A", .type = 5}, {.id = "A", .type = 10}, {.id = ""}, {.id = "B", .type = 10}});
    EXPECT_FALSE(game::ActivitysAddressableManager::Instance()->IsLoaded()) << "nothing before the update";
    ASSERT_TRUE(content_.Load());
    EXPECT_EQ(Ids(ActivityController::GetActivityConfig()), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(ActivityController::GetActivityConfigByID("A")->eventType, ActivityType::AccumulateLoginDays);
    EXPECT_EQ(log_->Count("活动ID重复：A，请检查SO配置", engine::LogLevel::Warning), 1);
    EXPECT_TRUE(log_->Contains("✅ 共加载 2 个活动配置"));
    const auto& records = UserActivityManager::Instance().UserActivityEvents();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0]->id, "A");
    EXPECT_EQ(records[1]->id, "B");
    // The records are on disk: a new run reads them back, once each.
    NextStart();
    // Drops the records held in memory, so the two counted next were read back from the save.
    UserActivityManager::Instance().Reset();
    EXPECT_EQ(UserActivityManager::Instance().UserActivityEvents().size(), 2u);

    // The manager outlives the home scene with what it loaded, and only logs when asked again.
    game::ActivitysAddressableManager* manager = game::ActivitysAddressableManager::Instance();
    ASSERT_NE(manager->SpriteCacheOwner(), nullptr);
    EXPECT_EQ(manager->SpriteCacheOwner()->gameObject()->name(), "[ActivitySpriteCacheOwner]");
    BuildHome();
    // An empty scene: loading it leaves the home, and the manager with its list must survive that.
    engine::SceneManager::RegisterScene("Elsewhere", [](engine::Scene&) {});
    engine::SceneManager::LoadScene("Elsewhere");
    StepFrames(2);
    EXPECT_EQ(game::ActivitysAddressableManager::Instance(), manager);
    EXPECT_EQ(Ids(ActivityController::GetActivityConfig()), (std::vector<std::string>{"A", "B"}));
    // Cleared so that the message checked below can only come from this second request.
    log_->Clear();
    manager->LoadAllActivitySO();
    EXPECT_TRUE(log_->Contains("礼物SO已加载，无需重复加载"));
}

TEST_F(FestivalActivityTest, AFailedLoadIsTriedAgainAtTheNextSuccessNotice) {
    content_.Write({{.id = "A"}, {.id = "B"}});
    // WriteRaw builds keys from position and id, so the second record, B, is act/1_B. Changing the
    // order of the records changes this key.
    content_.failing = {"act/1_B"};
    // The condition ends the wait as soon as the failure is logged, instead of after the full two
    // seconds.
    EXPECT_FALSE(content_.Load([this] { return log_->Contains("活动SO加载失败"); }));
    EXPECT_TRUE(log_->Contains("[ActivitysAddressableManager] 活动SO加载失败"));
    EXPECT_FALSE(game::ActivitysAddressableManager::Instance()->IsLoaded());

    // The loader looks at this set on every load, so emptying it is enough and the catalogue need
    // not be written again. The next Load marks success once more, and that notice starts the
    // second attempt.
    content_.failing.clear();
    log_->Clear();
    ASSERT_TRUE(content_.Load());
    EXPECT_EQ(Ids(ActivityController::GetActivityConfig()), (std::vector<std::string>{"A", "B"}));
    // A had loaded well in the failed round. Had it been kept, the second round would have met its
    // id again and logged a duplicate.
    EXPECT_FALSE(log_->Contains("活动ID重复")) << "the failed round's records were dropped";
    EXPECT_EQ(UserActivityManager::Instance().UserActivityEvents().size(), 2u);
}

// W: shown from 1 March, running 5 to 10 March (both midnights), shown until 15 March. R: resident.
TEST_F(FestivalActivityTest, TheWindowsFollowTheDeviceClockWithTheirEnds) {
    // R leaves its four dates unset, and a record without dates counts as resident.
    content_.Write({{.id = "W",
                     .showStart = "2030-03-01T00:00:00Z",
                     .start = "2030-03-05T00:00:00Z",
                     .end = "2030-03-10T00:00:00Z",
                     .showEnd = "2030-03-15T00:00:00Z"},
                    {.id = "R"}});
    ASSERT_TRUE(content_.Load());
    const game::ActivitySO& w = *ActivityController::GetActivityConfigByID("W");
    const game::ActivitySO& r = *ActivityController::GetActivityConfigByID("R");
    struct Case {
        int month, day, hour;
        bool notStart, ongoing, ongoingEnded, shown, ended;
    };
    // The running and the shown window include both their ends. NotStart and OngoingEnded cover
    // only the gaps between the two: 3 March at noon is NotStart, but 1 March 00:00 is not. Before
    // the first showing, as on 20 February, none of the five holds, and Ended begins only after
    // the show end.
    const Case cases[] = {
        {2, 20, 12, false, false, false, false, false},
        {3, 1, 0, false, false, false, true, false},  // exactly the show start
        {3, 3, 12, true, false, false, true, false},
        {3, 5, 0, false, true, false, true, false},   // exactly the start
        {3, 10, 0, false, true, false, true, false},  // exactly the end
        {3, 12, 12, false, false, true, true, false},
        {3, 15, 0, false, false, false, true, false},  // exactly the show end
        {3, 16, 12, false, false, false, false, true},
    };
    for (const Case& c : cases) {
        At(c.month, c.day, c.hour);
        SCOPED_TRACE(testing::Message() << c.month << "-" << c.day << " " << c.hour << "h");
        EXPECT_EQ(ActivityManager::IsValid(w, ActivityStatus::NotStart), c.notStart);
        EXPECT_EQ(ActivityManager::IsValid(w, ActivityStatus::Ongoing), c.ongoing);
        EXPECT_EQ(ActivityManager::IsValid(w, ActivityStatus::OngoingEnded), c.ongoingEnded);
        EXPECT_EQ(ActivityManager::IsValid(w, ActivityStatus::OngoingShow), c.shown);
        EXPECT_EQ(ActivityManager::IsValid(w, ActivityStatus::Ended), c.ended);
        EXPECT_FALSE(ActivityManager::IsValid(w, ActivityStatus::Resident));
        EXPECT_FALSE(ActivityManager::IsValid(w, ActivityStatus::None));
        // The resident one takes part at any date, the windowed one only while it runs.
        EXPECT_TRUE(ActivityManager::IsValid(r, ActivityStatus::Resident));
        EXPECT_FALSE(ActivityManager::IsValid(r, ActivityStatus::Ended));
        const auto normal =
            Ids(ActivityController::GetNormalActivityConfig(ActivityType::AccumulateLoginDays));
        EXPECT_EQ(normal, c.ongoing ? (std::vector<std::string>{"W", "R"}) : (std::vector<std::string>{"R"}));
        EXPECT_EQ(Ids(ActivityController::GetResidentFestivalEvents()), (std::vector<std::string>{"R"}));
    }
}

TEST_F(FestivalActivityTest, AnImagePackLookUpNeverAnswersAnotherPack) {
    // The order sets two traps for P002B. "coins" comes first with the same key but a currency
    // prize, so a search by key alone would return it. "other" comes before "pack" with the same
    // prize type, so a search by type alone would return that one. "gone" was last shown on 1
    // February, and its pack finds nothing.
    content_.Write({{.id = "coins", .prizeType = 1, .prizeKey = "P002B"},
                    {.id = "other", .prizeType = 12, .prizeKey = "P003A"},
                    {.id = "pack", .prizeType = 12, .prizeKey = "P002B"},
                    {.id = "gone",
                     .showStart = "2030-01-01T00:00:00Z",
                     .start = "2030-01-01T00:00:00Z",
                     .end = "2030-01-31T00:00:00Z",
                     .showEnd = "2030-02-01T00:00:00Z",
                     .prizeType = 12,
                     .prizeKey = "P004A"}});
    ASSERT_TRUE(content_.Load());
    struct Case {
        const char* pack;
        const char* expected;  // "" none
    };
    for (const Case c :
         {Case{"P002B", "pack"}, Case{"P003A", "other"}, Case{"P004A", ""}, Case{"P009", ""}}) {
        auto found = ActivityController::GetFestivalEventByImagePackId(c.pack);
        // A look-up without a match returns null, which becomes an empty string here to match the
        // "" in the table.
        EXPECT_EQ(found ? found->id : std::string(), c.expected) << c.pack;
    }
}

// G groups M1 and M2 and lends them its window (March); M3 names a group that is not loaded; S starts in
// April; E ended in February.
TEST_F(FestivalActivityTest, GroupsAreNeverNormalAndTheirMembersUseTheGroupWindow) {
    const std::string mar = "2030-03-01T00:00:00Z", marEnd = "2030-03-31T00:00:00Z";
    content_.Write({{.id = "G",
                     .type = 15,
                     .start = mar,
                     .end = marEnd,
                     .group = true,
                     .useGroupWindow = true,
                     .members = {"M1", "M2"}},
                    {.id = "M1",
                     .type = 15,
                     .start = "2030-04-01T00:00:00Z",
                     .end = "2030-04-30T00:00:00Z",
                     .parent = "G"},
                    {.id = "M2", .type = 15, .parent = "G"},
                    {.id = "M3", .type = 15, .parent = "X"},
                    {.id = "S", .type = 15, .start = "2030-04-01T00:00:00Z", .end = "2030-04-30T00:00:00Z"},
                    {.id = "E", .type = 15, .start = "2030-02-01T00:00:00Z", .end = "2030-02-28T00:00:00Z"}});
    ASSERT_TRUE(content_.Load());
    ActivityManager& m = ActivityManager::Instance();
    struct Case {
        int month, day;
        std::vector<std::string> inRange;
        std::vector<std::string> normal;
    };
    // The two queries judge members differently. The range query uses the group's window: on 15
    // March M1 is in range through G although its own dates are in April, and on 15 April it is
    // out. The normal query uses a member's own dates, so M1 appears in April, and the undated M2
    // and M3 on every date. M3 is never in range, since its group X is not loaded.
    const Case cases[] = {
        {3, 15, {"G", "M1", "M2"}, {"M2", "M3"}},
        {4, 15, {"S"}, {"M1", "M2", "M3", "S"}},
        {2, 15, {"E"}, {"M2", "M3", "E"}},
    };
    for (const Case& c : cases) {
        At(c.month, c.day);
        SCOPED_TRACE(testing::Message() << c.month << "-" << c.day);
        EXPECT_EQ(Ids(m.GetFestivalEventsByTypeAndTimeRange(ActivityType::AccumulateWinSubLevel)), c.inRange);
        EXPECT_EQ(Ids(ActivityController::GetNormalActivityConfig(ActivityType::AccumulateWinSubLevel)),
                  c.normal);
    }
    // The first argument is the group and the second the member. Null comes back when the group
    // does not hold that member, as with M3, or when the first id is not a group.
    ASSERT_NE(ActivityController::GetParentFestivalEventByID("G", "M1"), nullptr);
    EXPECT_EQ(ActivityController::GetParentFestivalEventByID("G", "M3"), nullptr);
    EXPECT_EQ(ActivityController::GetParentFestivalEventByID("M1", "M2"), nullptr) << "M1 is no group";
    EXPECT_EQ(Ids(ActivityController::GetSubFestivalEvents("G")), (std::vector<std::string>{"M1", "M2"}));
    // Index 1 is M1, as progress records are added in load order. An absent parent would read as
    // "" and fail the comparison instead of throwing.
    EXPECT_EQ(UserActivityManager::Instance().UserActivityEvents()[1]->parentId.value_or(""), "G");
}

}  // namespace
}  // namespace live_testing
