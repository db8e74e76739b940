// The business events' two record loaders: the first record of an id wins, one load at a time, a
// loaded label only logs, a failed load is started again by the next call, and the facade's entry
// look-up.
#include "tests/game/Roles/DialogueFixture.h"

#include "game/LiveFeatures/BizEventSO.h"

#include "engine/async/Task.h"

namespace game {
namespace {

using testing_dialogue::DialogueTest;
using testing_dialogue::EntryJson;
using testing_dialogue::EventJson;

// Runs the two label loaders against content written for the test, with the event loader replaced
// by a coroutine that parks on a gate. The test thereby decides when event loads finish, and the
// counter and the failure flag beside the gate show how often a key was loaded and let biz/V2
// fail. Loading begins only after HotUpdateManager::MarkSucceeded and some stepped frames, so the
// tests mark the update, open the gate and pump until the label reports loaded. The look-ups of
// BizEventController are then checked against the records that were kept.
class BizEventLoaderTest : public DialogueTest {
  protected:
    void SetUp() override {
        DialogueTest::SetUp();
        std::string second = EventJson("V1", "D2");
        // The two V1 records differ in their dialogue, D1 against D2, so dialogueId tells which
        // one was kept. The record with an empty id is expected to be left out: four event records
        // end as two loaded configurations.
        WriteContent({{"biz/V1", "BizEventSO", EventJson("V1", "D1")},
                      {"biz/V1-again", "BizEventSO", second},
                      {"biz/V2", "BizEventSO", EventJson("V2", "D2")},
                      {"biz/empty", "BizEventSO", EventJson("", "D3")},
                      {"enter/E1", "BizEventEnterSO", EntryJson({{"R1", "V1"}})},
                      {"enter/E2", "BizEventEnterSO", EntryJson({{"R2", "V2"}}, "pic/bg", "E2")}});
        // Each record load waits for the test; the first round of V2 fails.
        engine::ContentSystem::RegisterAsyncLoader<BizEventSO>(
            [this](engine::ContentData data) -> engine::Task<std::shared_ptr<BizEventSO>> {
                // Counted before the wait, so a load that has started but not finished is already
                // visible: V1 reads 1 while IsLoaded is still false.
                ++loads_[data.key];
                engine::Task<void> wait = gate_.Task();
                co_await wait;
                // The flag is read after the wait, so its value when the load resumes decides. A
                // null record makes the load of the whole label fail.
                if (data.key == "biz/V2" && failV2_) co_return nullptr;
                auto record =
                    engine::json::Parse<BizEventSO>(std::string(data.bytes.begin(), data.bytes.end()));
                co_return std::make_shared<BizEventSO>(std::move(*record));
            });
    }
    // Keeps the loader's own order, so comparing with V1, V2 checks the order as well as the ids.
    std::vector<std::string> Ids() const {
        std::vector<std::string> ids;
        for (const auto& e : BizEventControllerAddressableManager::Instance()->GetRoleActivitySO())
            ids.push_back(e->id);
        return ids;
    }
    // One gate serves every event load and is not closed again: after TrySetResult, later loads
    // pass it without stopping.
    engine::CompletionSource<void> gate_;
    std::map<std::string, int> loads_;
    bool failV2_ = false;
};

TEST_F(BizEventLoaderTest, TheFirstOfAnIdWinsOneLoadRunsAtATimeAndALoadedLabelOnlyLogs) {
    auto* events = BizEventControllerAddressableManager::Instance();
    auto* entries = BizEventEnterAddressableManager::Instance();
    StepFrames(3);
    EXPECT_TRUE(loads_.empty()) << "nothing before the content update";
    HotUpdateManager::MarkSucceeded();
    StepFrames(3);
    events->LoadAllRoleActivitySO();  // while the load runs: nothing more
    StepFrames(3);
    EXPECT_EQ(loads_["biz/V1"], 1);
    EXPECT_FALSE(BizEventControllerAddressableManager::IsLoaded());
    gate_.TrySetResult();
    // The pump waits for the event loader alone; two more frames pass before the entry loader is
    // checked too. A time-out shows up at the assertion on IsLoaded.
    engine::Runtime::PumpUntil([] { return BizEventControllerAddressableManager::IsLoaded(); }, 2.0);
    StepFrames(2);
    ASSERT_TRUE(BizEventControllerAddressableManager::IsLoaded());
    ASSERT_TRUE(BizEventEnterAddressableManager::IsLoaded());
    EXPECT_EQ(Ids(), (std::vector<std::string>{"V1", "V2"}));
    EXPECT_EQ(log_->Count("[BizEventControllerAddressableManager] 活动ID重复：V1，请检查SO配置",
                          engine::LogLevel::Warning),
              1);
    EXPECT_TRUE(log_->Contains("[BizEventControllerAddressableManager] ✅ 共加载 2 个活动配置"));
    EXPECT_TRUE(log_->Contains("[BizEventEnterAddressableManager] ✅ 共加载 2 个活动入口配置"));
    // The facade answers from what was loaded: the first V1 (dialogue D1).
    ASSERT_NE(BizEventController::GetBizEventConfigByID("V1"), nullptr);
    EXPECT_EQ(BizEventController::GetBizEventConfigByID("V1")->dialogueId, "D1");
    EXPECT_EQ(entries->GetBizEventEnterSO().size(), 2u);

    // Cleared so that the message found below comes from the second call.
    log_->Clear();
    events->LoadAllRoleActivitySO();
    StepFrames(3);
    EXPECT_TRUE(log_->Contains("[BizEventControllerAddressableManager] 礼物SO已加载，无需重复加载"));
    EXPECT_EQ(loads_["biz/V1"], 1);
}

TEST_F(BizEventLoaderTest, AFailedLoadLeavesTheLabelUnloadedAndTheNextCallLoadsItAgain) {
    failV2_ = true;
    // Opened before loading starts, so the loads never park and ten frames are enough to reach the
    // failure.
    gate_.TrySetResult();
    auto* events = BizEventControllerAddressableManager::Instance();
    HotUpdateManager::MarkSucceeded();
    StepFrames(10);
    EXPECT_FALSE(BizEventControllerAddressableManager::IsLoaded());
    EXPECT_TRUE(log_->Contains("[BizEventControllerAddressableManager] 活动配置加载失败: "));

    failV2_ = false;
    events->LoadAllRoleActivitySO();
    engine::Runtime::PumpUntil([] { return BizEventControllerAddressableManager::IsLoaded(); }, 2.0);
    ASSERT_TRUE(BizEventControllerAddressableManager::IsLoaded());
    // One load in the failed round and one in the retry.
    EXPECT_EQ(loads_["biz/V2"], 2);
    EXPECT_EQ(Ids(), (std::vector<std::string>{"V1", "V2"})) << "the first round's records were dropped";
}

TEST_F(BizEventLoaderTest, TheEntryLookUpTakesTheFirstForNoIdAndNothingForAnUnknownOne) {
    EXPECT_EQ(BizEventController::GetBizEventEnterConfig(""), nullptr);
    EXPECT_TRUE(log_->Contains("[BizEventController]未找到活动配置")) << "nothing loaded at all";
    gate_.TrySetResult();
    // No load call is made here: creating the instance and marking the update are enough.
    BizEventEnterAddressableManager::Instance();
    HotUpdateManager::MarkSucceeded();
    engine::Runtime::PumpUntil([] { return BizEventEnterAddressableManager::IsLoaded(); }, 2.0);
    // Drops the not-found message logged above, which would fail the last check.
    log_->Clear();
    ASSERT_NE(BizEventController::GetBizEventEnterConfig(""), nullptr);
    EXPECT_EQ(BizEventController::GetBizEventEnterConfig("")->id, "E1");
    ASSERT_NE(BizEventController::GetBizEventEnterConfig("E2"), nullptr);
    EXPECT_EQ(BizEventController::GetBizEventEnterConfig("E2")->roles.front().BizEventId, "V2");
    EXPECT_EQ(BizEventController::GetBizEventEnterConfig("E9"), nullptr);
    EXPECT_FALSE(log_->Contains("未找到")) << "an unknown id answers none quietly";
}

}  // namespace
}  // namespace game
