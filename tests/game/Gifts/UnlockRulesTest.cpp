// Evaluating unlock rules: what each kind reports against the player's data, the fallback texts of the
// kinds the game does not evaluate, and the stored numbers of the kinds.
#include "game/Config/AppConfig.h"
#include "game/Config/ConfigurationDataStore.h"
#include "game/Economy/UserAssetsManager.h"
#include "game/Gifts/GameCommonController.h"
#include "game/Gifts/UnlockManager.h"
#include "game/LiveFeatures/ActivityController.h"
#include "game/LiveFeatures/BizEventController.h"
#include "game/LiveFeatures/UserActionsController.h"
#include "game/Locale/LocaleManager.h"
#include "tests/game/LiveFeatures/FestivalActivityContent.h"

#include "engine/core/Runtime.h"
#include "engine/storage/Storage.h"
#include "tests/support/RuntimeFixture.h"

#include <gtest/gtest.h>

namespace game {
namespace {

constexpr const char* kRules = R"({"unlockConfig":[
    {"Id":0,"Type":0},
    {"Id":1,"Type":"Manual","UnlockDesc":"Ask {{nicely}}"},
    {"Id":2,"Type":2,"Value":50,"UnlockDesc":"Costs {0}","UnlockSimpleDesc":"{0}!"},
    {"Id":3,"Type":6,"Value":2,"UnlockDesc":"VIP for {0} days"},
    {"Id":4,"Type":9,"Value":5,"UnlockDesc":"own text"},
    {"Id":5,"Key":"PassLevel","Value":3,"AssociatedCondition":"k","UnlockDesc":"Pass {0}"},
    {"Id":6,"Type":20,"Value":4,"UnlockDesc":"Stage","UnlockSimpleDesc":"short"},
    {"Id":7,"Type":"Activity","AssociatedCondition":"act","UnlockDesc":"Join {0}"},
    {"Id":8,"Type":7,"Value":0,"UnlockDesc":"Lv.{0}"},
    {"Id":9,"Type":7,"Value":7},{"Id":10,"Type":7,"Value":7},
    {"Id":11,"Key":"NoSuchAction","Value":0,"UnlockDesc":"x"},
    {"Id":12,"Type":24,"AssociatedCondition":"biz","UnlockDesc":"Finish {0}","UnlockSimpleDesc":"Finish"},
    {"Id":100000,"Type":16,"UnlockDesc":"Coming soon","UnlockSimpleDesc":"Soon"}],
  "serviceLevelConfig":[{"ServiceType":0,"ServiceLevel":2,"ExpireDays":30}]})";

class UnlockRulesTest : public testing_support::RuntimeTest {
  protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        GameCommonController::ResetForTests();
        UserAssetsManager::Instance().ResetCacheForTests();
        UserActionsManager::Instance().ResetForTests();
        engine::Storage::Prefs().SetString(AppConfig::Data().GameCommonConfig.StorageKey(), kRules);
        auto task = AppConfig::Data().GameCommonConfig.InitializeAsync(std::nullopt);
        ASSERT_TRUE(engine::Runtime::PumpUntil([&] { return task.IsCompleted(); }));
    }
    void TearDown() override {
        GameCommonController::ResetForTests();
        UserActivityManager::Instance().Reset();
        RuntimeTest::TearDown();
        HotUpdateManager::Reset();
    }
};

TEST_F(UnlockRulesTest, EachKindReportsItsStateValuesAndTexts) {
    // The player's statistics: 2.5 + 1 of PassLevel with key "k", beside records the rule does not count.
    UserActionsController::AddUserActionsConfig(UserActionsType::PassLevel, engine::Decimal::Parse("2.5"),
                                                "k", "", false);
    UserActionsController::AddUserActionsConfig(UserActionsType::PassLevel, 1, "k", "p", false);
    UserActionsController::AddUserActionsConfig(UserActionsType::PassLevel, 40, "other", "", false);
    UserActionsController::AddUserActionsConfig(UserActionsType::GetGold, 40, "k", "", false);
    struct Case {
        int id;
        bool unlocked;
        UnlockType type;
        int value, current;
        const char* desc;
        const char* simple;
    };
    const Case cases[] = {
        {0, true, UnlockType::None, 0, 0, "", ""},
        {1, false, UnlockType::Manual, 0, 0, "Ask {nicely}", ""},
        {2, false, UnlockType::Coin, 50, 0, "Costs 50", "50!"},
        // No VIP service: level 0; the text names the expiry days of the asked level.
        {3, false, UnlockType::VIP, 2, 0, "VIP for 30 days", ""},
        // A kind the game does not evaluate keeps its type but shows the fallback rule's texts.
        {4, false, UnlockType::LoginDays, 0, 0, "Coming soon", "Soon"},
        // A rule without a type counts user statistics.
        {5, true, UnlockType::USER_STATISTICS_DATA, 3, 3, "Pass 3", ""},
        {6, false, UnlockType::CompleteStageTask, 4, 0, "Stage", ""},
        // No activity or business event of those ids is loaded: not completed, and no title to name.
        {7, false, UnlockType::Activity, 0, 0, "Join {0}", ""},
        // Level 0 meets a rule of level 0.
        {8, true, UnlockType::UserLevel, 0, 0, "Lv.0", ""},
        // A Key that names no user action sums to 0 (met only by a value of 0), with a warning.
        {11, true, UnlockType::USER_STATISTICS_DATA, 0, 0, "x", ""},
        {12, false, UnlockType::BizEventComplete, 0, 0, "Finish {0}", "Finish"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        auto detail = GameCommonController::GetUnlockDetail(c.id);
        ASSERT_TRUE(detail);
        EXPECT_EQ(detail->Id, c.id);
        EXPECT_EQ(detail->IsUnlock, c.unlocked);
        EXPECT_EQ(detail->UnlockType, c.type);
        EXPECT_EQ(detail->Value, c.value);
        EXPECT_EQ(detail->CurrentValue, c.current);
        EXPECT_EQ(detail->UnlockDesc.value_or(""), c.desc);
        EXPECT_EQ(detail->UnlockSimpleDesc.value_or(""), c.simple);
    }
    EXPECT_FALSE(GameCommonController::GetUnlockDetail(42));  // no such rule
    EXPECT_TRUE(log_->Contains("counts \"NoSuchAction\", which is no user action"));
    // From a start time after the records, nothing counts.
    auto later = GameCommonController::GetUnlockDetail(5, engine::DateTime::UtcNow().AddMinutes(1));
    ASSERT_TRUE(later);
    EXPECT_FALSE(later->IsUnlock);
    EXPECT_EQ(later->CurrentValue, 0);
}

TEST_F(UnlockRulesTest, ActivityAndBusinessEventRulesAskTheirControllers) {
    // The activity comes with the content update, and its completion from the player's record of it.
    testing_activity::ActivityContent content(dataDir_);
    content.Write({{.id = "act", .type = 5, .target = 2, .title = "Spring Fair"}});
    ASSERT_TRUE(content.Load());
    auto event = std::make_shared<BizEventSO>();
    event->id = "biz";
    event->eventTitle = "Harbour Week";
    BizEventController::SetLoadedEventConfigs({event});
    auto joined = GameCommonController::GetUnlockDetail(7);
    auto finished = GameCommonController::GetUnlockDetail(12);
    EXPECT_FALSE(joined->IsUnlock);
    EXPECT_EQ(joined->UnlockDesc.value_or(""), "Join Spring Fair");
    EXPECT_EQ(finished->UnlockDesc.value_or(""), "Finish Harbour Week");
    EXPECT_FALSE(finished->IsUnlock);

    // One login day of two: not yet; the second reaches the grand final reward.
    ActivityController::CalculateTargetReward(ActivityType::AccumulateLoginDays, 1);
    EXPECT_FALSE(GameCommonController::GetUnlockDetail(7)->IsUnlock);
    ActivityController::CalculateTargetReward(ActivityType::AccumulateLoginDays, 1);
    // The event counts as finished once the player's record of it says so.
    ASSERT_TRUE(BizEventController::AddUserBizEventData(event.get()));
    BizEventController::GetUserBizEventData("biz")->isCompleted = true;
    ASSERT_TRUE(BizEventController::SaveUserBizEventDatas());
    EXPECT_TRUE(GameCommonController::GetUnlockDetail(7)->IsUnlock);
    EXPECT_TRUE(GameCommonController::GetUnlockDetail(12)->IsUnlock);
    // An id no loaded activity has stays locked.
    EXPECT_FALSE(ActivityController::IsEventCompleted("nothing"));
    BizEventController::Reset();
}

TEST_F(UnlockRulesTest, TheKindsKeepTheNumbersAndNamesOfTheFiles) {
    struct Case {
        UnlockType type;
        int number;
        const char* name;
    };
    const Case cases[] = {{UnlockType::None, 0, "None"},
                          {UnlockType::Coin, 2, "Coin"},
                          {UnlockType::ElementLevel, 8, "ElementLevel"},
                          {UnlockType::USER_STATISTICS_DATA, 15, "USER_STATISTICS_DATA"},
                          {UnlockType::CompleteStageTask, 20, "CompleteStageTask"},
                          {UnlockType::LoginAuto, 25, "LoginAuto"}};
    for (const Case& c : cases) {
        EXPECT_EQ(static_cast<int>(c.type), c.number) << c.name;
        EXPECT_EQ(engine::json::EnumName(c.type), c.name);
    }
    auto coins = UnlockManager::Instance().GetUnlockDetail("Coin");
    ASSERT_TRUE(coins);
    ASSERT_EQ(coins->size(), 1u);
    EXPECT_EQ(coins->front().Id, 2);
    EXPECT_FALSE(UnlockManager::Instance().GetUnlockDetail("NoSuchKind"));
    // Two rules of one level: the first listed is what that level unlocks.
    ASSERT_TRUE(GameCommonController::GetUnlockDetailByUserLevel(UnlockType::UserLevel, 7));
    EXPECT_EQ(GameCommonController::GetUnlockDetailByUserLevel(UnlockType::UserLevel, 7)->Id, 9);
    EXPECT_FALSE(GameCommonController::GetUnlockDetailByUserLevel(UnlockType::UserLevel, 8));
    EXPECT_EQ(GameCommonController::GetAllUnlockConfigs()->size(), 14u);
}

}  // namespace
}  // namespace game
