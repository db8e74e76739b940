// The player's festival-activity progress: settlement by kind, the grand final reward at the target
// with one CompleteActivity action, level rewards keyed alike for unlock and claim, claims that pay
// once, versions, and progress that is saved whatever the case.
#include "tests/game/LiveFeatures/FestivalActivityContent.h"
#include "tests/game/LiveFeatures/LiveFeaturesFixture.h"

#include "game/Core/EventManager.h"
#include "game/LiveFeatures/ActivityController.h"

namespace live_testing {
namespace {

using game::ActivityController;
using game::ActivitySO;
using game::ActivityType;
using game::Reward;
using game::UserActivityManager;
using game::testing_activity::Activity;
using game::testing_activity::ActivityContent;

// Drives festival activities from written content to saved progress and paid rewards. A test
// writes its activities with Load, pushes values through
// ActivityController::CalculateTargetReward, and then reads the outcome from the manager's
// records, the CompleteActivity actions, the log and the callbacks of unlock and claim. The
// progress manager is one shared instance, so it is reset around each test, and also inside
// SavedProgress, where the reset makes the next read come from the store.
class UserActivityProgressTest : public LiveFeaturesTest {
  protected:
    void SetUp() override {
        LiveFeaturesTest::SetUp();
        game::HotUpdateManager::Reset();
        UserActivityManager::Instance().Reset();
        game::EventManager::OnUserActionsEvent.Subscribe([this](game::UserActionsType type, engine::Decimal,
                                                                std::string key, std::string value,
                                                                bool unlock) {
            if (type == game::UserActionsType::CompleteActivity) completions_.push_back({key, value, unlock});
        });
    }
    void TearDown() override {
        UserActivityManager::Instance().Reset();
        LiveFeaturesTest::TearDown();
        game::HotUpdateManager::Reset();
    }
    void Load(const std::vector<Activity>& activities) {
        content_.Write(activities);
        ASSERT_TRUE(content_.Load());
    }
    static std::shared_ptr<ActivitySO> Get(const char* id) {
        return ActivityController::GetActivityConfigByID(id);
    }
    static UserActivityManager& Progress() { return UserActivityManager::Instance(); }
    // The first record of the id as a new run reads it from the store.
    int SavedProgress(const char* id) {
        // Without the reset the records still in memory would answer, and a change that was never
        // saved would look saved.
        UserActivityManager::Instance().Reset();
        for (const auto& r : Progress().UserActivityEvents())
            if (r->id == id) return r->progressValue;
        // No record at all gives -1, which stays apart from the 0 of a record that has not been
        // settled yet.
        return -1;
    }
    struct Completion {
        std::string key, value;
        bool unlock;
    };
    std::vector<Completion> completions_;
    ActivityContent content_{dataDir_};
};

TEST_F(UserActivityProgressTest, SettlingSetsOrAddsByKind) {
    Load({{.id = "login", .type = 5, .target = 100},
          {.id = "play", .type = 10, .target = 100},
          {.id = "vip", .type = 1, .target = 100},
          {.id = "boxes", .type = 17, .target = 100}});
    struct Case {
        const char* id;
        ActivityType type;
        int first, second, expected;
    };
    // Login days and opened boxes add up: 1 + 1 = 2 and 2 + 3 = 5. Play level and VIP take the
    // latest value. Their second value is smaller than the first, so 5 then 3 must give 3, which
    // neither a sum (8) nor a maximum (5) would.
    const Case cases[] = {{"login", ActivityType::AccumulateLoginDays, 1, 1, 2},
                          {"play", ActivityType::AccumulatePlayLevel, 5, 3, 3},
                          {"vip", ActivityType::VIPPurchase, 4, 2, 2},
                          {"boxes", ActivityType::AccumulateOpenbox, 2, 3, 5}};
    for (const Case& c : cases) {
        ActivityController::CalculateTargetReward(c.type, c.first);
        ActivityController::CalculateTargetReward(c.type, c.second);
        EXPECT_EQ(SavedProgress(c.id), c.expected) << c.id;
    }
    EXPECT_TRUE(completions_.empty());
}

TEST_F(UserActivityProgressTest, ExactlyTheTargetCompletesOnceAndLaterProgressIsStillSaved) {
    Load({{.id = "pack", .type = 5, .target = 3, .prizeType = 12, .prizeKey = "P002B"}});
    ActivityController::CalculateTargetReward(ActivityType::AccumulateLoginDays, 2);
    EXPECT_FALSE(ActivityController::IsEventCompleted("pack"));
    ActivityController::CalculateTargetReward(ActivityType::AccumulateLoginDays, 1);  // 3 of 3
    EXPECT_TRUE(ActivityController::IsEventCompleted("pack"));
    ASSERT_EQ(completions_.size(), 1u);
    EXPECT_EQ(completions_[0].key, "pack");
    EXPECT_EQ(completions_[0].value, "IMAGEPACK");
    EXPECT_TRUE(completions_[0].unlock);
    EXPECT_TRUE(log_->Contains("活动pack进度达标，已解锁终极奖励，当前进度：3"));

    // One more day takes the total to 4 of 3. Progress is not capped at the target, and the
    // unlocked reward is not unlocked again.
    ActivityController::CalculateTargetReward(ActivityType::AccumulateLoginDays, 1);
    EXPECT_EQ(completions_.size(), 1u) << "no second completion";
    EXPECT_EQ(log_->Count("活动pack最终奖励已解锁"), 1);
    // Kept across a stop, not left for a later save.
    EXPECT_EQ(SavedProgress("pack"), 4);
    EXPECT_TRUE(ActivityController::IsEventCompleted("pack"));
}

TEST_F(UserActivityProgressTest, AClaimPaysOnceAndARepeatedClaimAnswersFalse) {
    Load({{.id = "a", .type = 5, .target = 1, .levels = {5, 10}}});
    auto a = Get("a");
    // The called flag tells a callback that answered false from one that never ran; success alone
    // would be false in both cases.
    struct Answer {
        bool called = false, success = false;
        std::optional<Reward> reward;
    };
    auto claim = [&](int value, bool grand) {
        Answer answer;
        // The lambda writes into a local of claim that is returned straight afterwards, so the
        // test relies on ClaimReward calling back before it returns.
        ActivityController::ClaimReward(a.get(), value, grand, [&](bool ok, const std::optional<Reward>& r) {
            answer = {true, ok, r};
        });
        return answer;
    };
    EXPECT_FALSE(claim(0, true).success) << "not unlocked yet";
    ActivityController::CalculateTargetReward(ActivityType::AccumulateLoginDays, 1);
    EXPECT_EQ(Progress().CheckRewardStatus(a.get(), 0, true), UserActivityManager::kUnlocked);
    Answer first = claim(0, true);
    EXPECT_TRUE(first.success);
    ASSERT_TRUE(first.reward);
    EXPECT_EQ(first.reward->Key, "COIN");
    Answer again = claim(0, true);
    EXPECT_TRUE(again.called);
    EXPECT_FALSE(again.success) << "nothing more to pay";
    EXPECT_EQ(Progress().CheckRewardStatus(a.get(), 0, true), UserActivityManager::kClaimed);

    // A level reached at 7 is the level of 5, and it is claimed as such, once.
    bool unlocked = false;
    // 7 lies between the levels 5 and 10 and resolves down to 5, the highest level it reaches. The
    // state is kept under 5, so the checks and the claim below ask for 5, and 10 stays locked.
    Progress().UnlockReward(a.get(), 7, false, [&](bool ok, const std::optional<Reward>&) { unlocked = ok; });
    EXPECT_TRUE(unlocked);
    EXPECT_EQ(Progress().CheckRewardStatus(a.get(), 5, false), UserActivityManager::kUnlocked);
    EXPECT_EQ(Progress().CheckRewardStatus(a.get(), 10, false), UserActivityManager::kNotUnlocked);
    Answer level = claim(5, false);
    EXPECT_TRUE(level.success);
    ASSERT_TRUE(level.reward);
    EXPECT_EQ(level.reward->Value, "50");
    EXPECT_FALSE(claim(5, false).success);
    EXPECT_FALSE(claim(10, false).success) << "not reached";
    EXPECT_EQ(Progress().CheckRewardStatus(a.get(), 5, false), UserActivityManager::kClaimed);
}

TEST_F(UserActivityProgressTest, BelowTheFirstLevelNothingUnlocksAndAFailedSaveChangesNothing) {
    Load({{.id = "a", .type = 5, .target = 3, .levels = {5}}});
    auto a = Get("a");
    std::optional<bool> answer;
    Progress().UnlockReward(a.get(), 3, false, [&](bool ok, const std::optional<Reward>&) { answer = ok; });
    ASSERT_TRUE(answer);
    EXPECT_FALSE(*answer);
    EXPECT_TRUE(log_->Contains("活动a无符合条件的等级奖励可解锁，累计值：3"));
    EXPECT_TRUE(Progress().UserActivityEvents()[0]->claimedLevelRewards.empty());

    // The target reached while the disk is full: neither the progress nor the completion counts.
    FailWrites();
    // 3 of 3 would complete the activity if the save went through. The save decides: when it
    // fails, the record in memory stays at 0 as well, so memory and store agree.
    ActivityController::CalculateTargetReward(ActivityType::AccumulateLoginDays, 3);
    FailWrites(false);
    EXPECT_FALSE(ActivityController::IsEventCompleted("a"));
    EXPECT_TRUE(completions_.empty());
    EXPECT_EQ(Progress().UserActivityEvents()[0]->progressValue, 0);
    ActivityController::CalculateTargetReward(ActivityType::AccumulateLoginDays, 3);
    EXPECT_TRUE(ActivityController::IsEventCompleted("a"));
    EXPECT_EQ(completions_.size(), 1u);
}

TEST_F(UserActivityProgressTest, LevelsUnlockedThenSettledForTheirOwnActivityOnly) {
    Load({{.id = "x", .type = 17, .target = 50, .levels = {1, 2}},
          {.id = "y", .type = 17, .target = 50, .levels = {1}},
          {.id = "z", .type = 17, .target = 50, .levels = {9}}});
    // The value 2 reaches both levels of x, the one level of y and not level 9 of z. Two reached
    // levels still add progress once, so x stands at 2 and not at 4.
    Progress().CalculateRewardLevel(
        ActivityType::AccumulateOpenbox, 2,
        ActivityController::GetNormalActivityConfig(ActivityType::AccumulateOpenbox));
    // Each activity whose level the value reached settles once: 2 each, not 2 for every listed one.
    EXPECT_EQ(SavedProgress("x"), 2);
    EXPECT_EQ(SavedProgress("y"), 2);
    EXPECT_EQ(SavedProgress("z"), 0) << "no level reached, nothing settled";
    // SavedProgress has just reset the manager, so these statuses come from the saved records.
    EXPECT_EQ(Progress().CheckRewardStatus(Get("x").get(), 1, false), UserActivityManager::kUnlocked);
    EXPECT_EQ(Progress().CheckRewardStatus(Get("x").get(), 2, false), UserActivityManager::kUnlocked);
    EXPECT_EQ(Progress().CheckRewardStatus(Get("y").get(), 1, false), UserActivityManager::kUnlocked);
}

TEST_F(UserActivityProgressTest, ANewVersionAddsARecordAndTheFirstOneCarriesOn) {
    Load({{.id = "a", .type = 5, .version = "1", .target = 2}});
    ActivityController::CalculateTargetReward(ActivityType::AccumulateLoginDays, 1);
    // The next content brings version 2 of the same activity.
    NextStart();
    UserActivityManager::Instance().Reset();
    // The version 1 content is held by this object. It is destroyed and a frame is run before the
    // next Load, so that version 2 is read into a new manager and not into the old one.
    game::ActivitysAddressableManager* old = game::ActivitysAddressableManager::Instance();
    engine::Object::Destroy(old->gameObject());
    StepFrames(1);
    game::HotUpdateManager::Reset();
    Load({{.id = "a", .type = 5, .version = "2", .target = 2}});
    const auto& records = Progress().UserActivityEvents();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0]->activityVersion, "1");
    EXPECT_EQ(records[1]->activityVersion, "2");
    // The runtime data is looked up by the config's version, so it shows the new record, while the
    // settlement below goes to the first record with the id.
    auto runtime = ActivityController::GetActivityGrandFinalRewardRuntimeData(Get("a"));
    ASSERT_TRUE(runtime.userActivityData);
    EXPECT_EQ(runtime.userActivityData->activityVersion, "2");
    EXPECT_FALSE(runtime.isCompleted);

    // The first record goes from 1 to 2 of 2 and completes. Both forms of IsEventCompleted then
    // answer true, although the version 2 record is still at 0.
    ActivityController::CalculateTargetReward(ActivityType::AccumulateLoginDays, 1);
    EXPECT_EQ(records[0]->progressValue, 2) << "settled on the first record";
    EXPECT_EQ(records[1]->progressValue, 0);
    EXPECT_TRUE(records[0]->grandFinalRewardUnlocked);
    EXPECT_TRUE(ActivityController::IsEventCompleted(Get("a").get()));
    EXPECT_TRUE(ActivityController::IsEventCompleted("a"));
}

TEST_F(UserActivityProgressTest, AnUnusableSaveGivesAnEmptyListThatTheNextChangeReplaces) {
    // The broken text is stored before the first read, because the records are loaded on first use
    // after the Reset in SetUp.
    engine::Storage::SaveGames().WriteText(UserActivityManager::kSaveKey, "{not json");
    EXPECT_TRUE(Progress().UserActivityEvents().empty());
    EXPECT_TRUE(log_->Contains("加载用户活动数据失败："));
    Load({{.id = "a"}});
    // This second read comes from the store again. Finding the record there proves that loading
    // the content wrote a valid save over the broken text.
    UserActivityManager::Instance().Reset();
    ASSERT_EQ(Progress().UserActivityEvents().size(), 1u);
    EXPECT_EQ(Progress().UserActivityEvents()[0]->id, "a");
}

}  // namespace
}  // namespace live_testing
