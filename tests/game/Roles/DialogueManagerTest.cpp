// The dialogue manager: which requested scenes open (once-only, direct, day groups, orders without a
// scene, a screen already open), the background load's three attempts with their unscaled pauses and
// failures, pictures fetched once per attempt, and a manager destroyed mid-load.
#include "tests/game/Roles/DialogueFixture.h"

#include "game/LiveFeatures/BizEventSO.h"

#include "engine/async/Task.h"
#include "engine/core/Time.h"

#include <optional>

namespace game {
namespace {

using testing_dialogue::DialogueJson;
using testing_dialogue::DialogueTest;
using testing_dialogue::EntryJson;
using testing_dialogue::EventJson;
using testing_dialogue::Record;
using testing_dialogue::Scene;
using testing_dialogue::StandardContent;

// Runs the manager on the standard content, fully loaded and with the home screen built, so the
// tests see only which requests open a scene. A request goes in through EventManager or directly,
// two frames pass, and the result is read from DialoguePanel, the view's current scene and the
// play counts stored per key.
class DialogueManagerTest : public DialogueTest {
  protected:
    // The records are written before LoadAll, because the manager reads them while it loads.
    void SetUp() override {
        DialogueTest::SetUp();
        WriteContent(StandardContent());
        manager_ = LoadAll();
        BuildHome();
    }
    // Presses through the open scene; answers whether one was open.
    bool PlayThrough() {
        // False is a real answer here: the once-only row expects that no scene opened.
        if (!Shown("DialoguePanel")) return false;
        // Ten presses bound the loop, so a panel that fails to close cannot hang the test. The
        // result says that a scene was open, not that it closed.
        for (int i = 0; i < 10 && Shown("DialoguePanel"); ++i) PressNext();
        return true;
    }
    DialogueAddressableManager* manager_ = nullptr;
};

TEST_F(DialogueManagerTest, AOnceOnlySceneOpensOnceButDirectlyAlwaysAndAnOrdinaryOneEachTime) {
    ASSERT_TRUE(DialogueAddressableManager::IsLoaded());
    EXPECT_TRUE(log_->Contains("[DialogueAddressableManager] 7 日活动资源就绪，共 2 个对话配置。"));
    const std::string start = "RoleDialogue_D1_BizEventStart_-1";
    const std::string complete = "RoleDialogue_D1_BizEventComplete_-1";
    // countAfter is the running total for the key, not the row's own increase, so the rows depend
    // on their order: start goes 1, 1, 2 and complete goes 1, 2.
    struct Case {
        RoleDialogueScene scene;
        bool direct;
        bool opens;
        const char* key;
        int countAfter;
    };
    const Case cases[] = {
        {RoleDialogueScene::BizEventStart, false, true, "start", 1},
        {RoleDialogueScene::BizEventStart, false, false, "start", 1},  // played once: not again
        {RoleDialogueScene::BizEventStart, true, true, "start", 2},    // but directly
        {RoleDialogueScene::BizEventComplete, false, true, "complete", 1},
        {RoleDialogueScene::BizEventComplete, false, true, "complete", 2},
    };
    int row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(row++);
        // The direct call skips the played-once check but still counts: the third row takes start
        // from 1 to 2.
        if (c.direct)
            manager_->ShowDialogueDirect("D1", c.scene, -1);
        else
            EventManager::OpenRoleDialogue("D1", c.scene, -1);
        StepFrames(2);
        // Besides answering, this closes the panel. Left open, it would make the next row's
        // request be ignored.
        EXPECT_EQ(PlayThrough(), c.opens);
        EXPECT_EQ(Count(std::string(c.key) == "start" ? start : complete), c.countAfter);
    }
}

TEST_F(DialogueManagerTest, DayGroupTwoOpensOrderTwoAndRecordsOnlyItsOwnKey) {
    EventManager::OpenRoleDialogue("D1", RoleDialogueScene::BizEventDayComplete, 2);
    StepFrames(2);
    ASSERT_TRUE(Shown("DialoguePanel"));
    // The order asked for must pick the scene with the same Order; the first sentence then shows
    // that the text belongs to that scene too.
    EXPECT_EQ(View()->currentSceneDialogue->Order, 2);
    EXPECT_EQ(View()->currentSceneDialogue->sentenceGroups.front().sentences, "B1");
    PlayThrough();
    EXPECT_EQ(Count("RoleDialogue_D1_BizEventDayComplete_2"), 1);
    // A key is made of role, scene name and order, so a play of group 2 must leave the counts of
    // group 0 and of the start scene at zero.
    EXPECT_EQ(Count("RoleDialogue_D1_BizEventDayComplete_0"), 0);
    EXPECT_EQ(Count("RoleDialogue_D1_BizEventStart_-1"), 0);
}

TEST_F(DialogueManagerTest, AnOrderWithoutASceneOrAnUnknownRecordOpensNothing) {
    // Drops what the load in SetUp logged, so the counts below cover this request alone.
    log_->Clear();
    EventManager::OpenRoleDialogue("D1", RoleDialogueScene::BizEventDayComplete, 1);
    StepFrames(2);
    EXPECT_FALSE(Shown("DialoguePanel"));
    EXPECT_EQ(log_->Count("", engine::LogLevel::Warning), 0) << "an order without a scene says nothing";
    EXPECT_EQ(log_->Count("", engine::LogLevel::Error), 0);

    EventManager::OpenRoleDialogue("D7", RoleDialogueScene::BizEventStart, -1);
    StepFrames(2);
    EXPECT_FALSE(Shown("DialoguePanel"));
    // Unlike a missing order, an unknown role is reported: the message says no dialogue
    // configuration was found for D7.
    EXPECT_TRUE(log_->Contains("[DialogueAddressableManager] 未找到角色：D7 的对话配置"));
}

TEST_F(DialogueManagerTest, ARequestWhileTheScreenIsOpenIsIgnored) {
    EventManager::OpenRoleDialogue("D1", RoleDialogueScene::BizEventStart, -1);
    StepFrames(2);
    PressNext();
    // One press moves the scene on to index 2. A restarted scene would show a different index, so
    // the check after the second request catches a restart as well as a switch to D2.
    ASSERT_EQ(View()->index, 2);
    EventManager::OpenRoleDialogue("D2", RoleDialogueScene::BizEventStart, -1);
    StepFrames(2);
    EXPECT_EQ(View()->currentDialogueSO->Id, "D1");
    EXPECT_EQ(View()->index, 2);
}

// Content whose every attempt fails: the three attempts, their unscaled pauses, the error, and a new
// series from the next gate check.
class DialogueLoadFailureTest : public DialogueTest {};

TEST_F(DialogueLoadFailureTest, EveryFailingAttemptIsRetriedTwiceAfterFiveThenTenUnscaledSeconds) {
    const Scene start{2, -1, true, {{"S1"}}};
    // Shared by all rows, so that a load fails for the row's own fault and not for want of an
    // entry record.
    const Record entry{"enter/E1", "BizEventEnterSO", EntryJson({{"R1", "V1"}})};
    struct Case {
        const char* name;
        std::vector<Record> records;
        bool eventsNeverLoad;
        const char* message;
        double attemptSeconds;  // how long one failing attempt takes
    };
    // The first four rows break the content itself, so an attempt fails at once. The last has
    // sound content but an event loader that never finishes, so each attempt lasts until the 30
    // second timeout.
    const Case cases[] = {
        {"repeated id",
         {{"dlg/a", "DialogueRole", DialogueJson("D1", {start})},
          {"dlg/b", "DialogueRole", DialogueJson("D1", {start})},
          {"biz/V1", "BizEventSO", EventJson("V1", "D1")},
          entry},
         false,
         "角色对话 ID 重复：D1",
         0},
        {"empty id",
         {{"dlg/a", "DialogueRole", DialogueJson("", {start})},
          {"biz/V1", "BizEventSO", EventJson("V1", "D1")},
          entry},
         false,
         "对话配置或对话 ID 为空。",
         0},
        {"event without its dialogue",
         {{"dlg/a", "DialogueRole", DialogueJson("D1", {start})},
          {"biz/V1", "BizEventSO", EventJson("V1", "D1")},
          {"biz/V9", "BizEventSO", EventJson("V9", "D9")},
          entry},
         false,
         "活动 V9 缺少对话 D9",
         0},
        {"no dialogue records",
         {{"biz/V1", "BizEventSO", EventJson("V1", "D1")}, entry},
         false,
         "未能加载 7 日活动对话配置。",
         0},
        {"event records never load",
         {{"dlg/a", "DialogueRole", DialogueJson("D1", {start})},
          {"biz/V1", "BizEventSO", EventJson("V1", "D1")},
          entry},
         true,
         "等待 7 日活动配置超时。",
         30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The framework prepares the fixture once per test, so each row rebuilds it by hand.
        // TearDown comes first because SetUp has already run, and the last row's state is left for
        // the framework to clear.
        TearDown();
        SetUp();
        WriteContent(c.records);
        engine::CompletionSource<void> never;
        // Registered before Boot, which starts the load. Nothing completes the source, so the
        // loader stays at its co_await and the return below it is not reached.
        if (c.eventsNeverLoad)
            engine::ContentSystem::RegisterAsyncLoader<BizEventSO>(
                [never](engine::ContentData) -> engine::Task<std::shared_ptr<BizEventSO>> {
                    engine::Task<void> wait = never.Task();
                    co_await wait;
                    co_return nullptr;
                });
        // Game time stands: the pauses count unscaled time.
        engine::Time::SetTimeScale(0);
        DialogueAddressableManager* manager = Boot();
        EXPECT_TRUE(manager->IsLoading());
        const std::string retry =
            std::string("[DialogueAddressableManager] 7 日活动资源加载失败，将重试：") + c.message;
        std::vector<double> failures;  // unscaled time of each failed attempt
        // 4000 frames of 0.05 s allow 200 s. The slowest row needs about 105 s: three timeouts of
        // 30 s plus pauses of 5 and 10 s.
        for (int frame = 0; frame < 4000 && failures.size() < 3; ++frame) {
            StepFrames(1, 0.05f);
            // The first two failures log a retry warning and the third logs the final error
            // instead, so the sum climbs 1, 2, 3, and each rise marks the moment of a failure.
            const std::size_t seen = static_cast<std::size_t>(log_->Count(retry, engine::LogLevel::Warning)) +
                                     (log_->Contains("7 日活动后台加载失败") ? 1u : 0u);
            if (seen > failures.size()) failures.push_back(engine::Time::unscaledTime());
        }
        // Fatal, because the checks below index all three times.
        ASSERT_EQ(failures.size(), 3u);
        EXPECT_EQ(log_->Count(retry, engine::LogLevel::Warning), 2);
        EXPECT_EQ(log_->Count(std::string("[DialogueAddressableManager] 7 日活动后台加载失败："),
                              engine::LogLevel::Error),
                  1);
        EXPECT_TRUE(log_->Contains(c.message));
        // The gap between two failures is the pause plus the length of the next attempt: 5 s for a
        // repeated id, 35 s for the timeout row. The tolerance is ten frames.
        EXPECT_NEAR(failures[1] - failures[0], 5.0 + c.attemptSeconds, 0.5);
        EXPECT_NEAR(failures[2] - failures[1], 10.0 + c.attemptSeconds, 0.5);
        StepFrames(2);
        EXPECT_FALSE(DialogueAddressableManager::IsLoaded());
        EXPECT_FALSE(manager->IsLoading());
        ASSERT_TRUE(manager->LastError());
        EXPECT_NE(engine::DescribeException(manager->LastError()).find(c.message), std::string::npos);

        // The gate starts a new series.
        log_->Clear();
        // The answer is still false because nothing is loaded yet, but the call starts a load and
        // clears the previous error.
        EXPECT_FALSE(manager->EnsureActivityReady(false));
        EXPECT_TRUE(manager->IsLoading());
        EXPECT_FALSE(manager->LastError());
        engine::Time::SetTimeScale(1);
    }
}

TEST_F(DialogueLoadFailureTest, APictureNamedTwiceIsFetchedOncePerAttemptAndAnEmptyReferenceNotAtAll) {
    const Scene start{2, -1, true, {{"S1"}}};
    // The entry's background, both cards and the events share pictures; V2 names none.
    WriteContent({{"dlg/a", "DialogueRole", DialogueJson("D1", {start})},
                  {"dlg/b", "DialogueRole", DialogueJson("D1", {start})},
                  {"biz/V1", "BizEventSO", EventJson("V1", "D1", "pic/bg", "pic/ill")},
                  {"biz/V2", "BizEventSO", EventJson("V2", "D1", "", " ")},
                  {"enter/E1", "BizEventEnterSO", EntryJson({{"R1", "V1"}, {"R2", "V2"}}, "pic/bg")}});
    Boot();
    // The pauses take 15 of these 20 seconds, which leaves room for all three attempts. The
    // repeated D1 makes each of them fail.
    StepSeconds(20, 0.05f);
    ASSERT_TRUE(log_->Contains("7 日活动后台加载失败"));
    // Three pictures (background, icon, illustration) in each of the three attempts.
    EXPECT_EQ(log_->Count("[HotUpdateManager] 7 日活动图片 download size"), 9);
    // V2's empty and blank references must be skipped before a fetch; trying one would log this
    // text.
    EXPECT_FALSE(log_->Contains("runtime key is invalid"));
}

TEST_F(DialogueLoadFailureTest, AManagerDestroyedMidLoadEndsItQuietly) {
    const Scene start{2, -1, true, {{"S1"}}};
    WriteContent({{"dlg/a", "DialogueRole", DialogueJson("D1", {start})},
                  {"dlg/b", "DialogueRole", DialogueJson("D1", {start})},
                  {"biz/V1", "BizEventSO", EventJson("V1", "D1")},
                  {"enter/E1", "BizEventEnterSO", EntryJson({{"R1", "V1"}})}});
    DialogueAddressableManager* manager = Boot();
    // One second is enough for the first attempt to fail, and it ends well inside the five second
    // pause that follows.
    StepSeconds(1);
    ASSERT_TRUE(log_->Contains("将重试"));
    log_->Clear();
    engine::Object::Destroy(manager->gameObject());  // during the pause before the second attempt
    // Longer than both pauses together, so a load that outlived its manager would have retried and
    // logged by now.
    StepSeconds(20);
    EXPECT_EQ(log_->Count("DialogueAddressableManager", engine::LogLevel::Warning), 0);
    EXPECT_EQ(log_->Count("", engine::LogLevel::Error), 0);
    EXPECT_FALSE(DialogueAddressableManager::IsLoaded());
}

}  // namespace
}  // namespace game
