// The feature catalogue and the badge rules of the home feature icons: lookups that skip closed
// entries, what each feature's state writes, and what a locked or held-back feature does.
#include "game/Config/AppConfig.h"
#include "game/Config/ConfigurationDataStore.h"
#include "game/Config/ConfigurationManager.h"
#include "game/Core/SaveRecords.h"
#include "game/Core/Utils.h"
#include "game/Economy/UserOpenBoxManager.h"
#include "game/Gifts/FunctionController.h"
#include "game/Gifts/GameCommonController.h"
#include "game/LiveFeatures/HongdianKeyController.h"
#include "game/LiveFeatures/HongdianManager.h"
#include "game/LiveFeatures/SignInController.h"
#include "game/LiveFeatures/TaskManager.h"
#include "game/LiveFeatures/UserActionsController.h"
#include "game/Onboarding/OnboardingController.h"

#include "engine/core/DeviceClock.h"
#include "engine/core/Runtime.h"
#include "engine/storage/Storage.h"
#include "tests/support/RuntimeFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game {
namespace {

using engine::DateTime;
using engine::DateTimeKind;

// The rules under test go by calendar day. Noon UTC falls on the same date in zones up to twelve
// hours behind and less than twelve ahead, which matters because the tests store both UTC and
// local sign-in times.
const DateTime kNow(2030, 3, 6, 12, 0, 0, DateTimeKind::Utc);

// Writes one catalogue entry as JSON. The values are joined in without escaping, so the name must
// be plain text. Unlock id 0 always holds, while 705 asks for level 5, which no test here reaches,
// so those features stay locked.
std::string Feature(const char* function, int unlockId, bool comingSoon = false, bool open = true) {
    return std::string(R"({"Function":")") + function + R"(","FunctionName":")" + function +
           R"(","IsOpen":)" + (open ? "true" : "false") +
           R"(,"IsShow":true,"FunctionGroups":["G"],"UnlockId":)" + std::to_string(unlockId) +
           R"(,"ComingSoon":)" + (comingSoon ? "true" : "false") + R"(,"BizId":"E1"})";
}

std::string Common(bool onboarding) {
    // TaskIcon is listed twice, closed first and open second, so that a lookup has to pass over
    // the closed entry to find the right one.
    std::string features = "[" + Feature("TaskIcon", 0, false, false) + "," + Feature("SignInIcon", 0) + "," +
                           Feature("TaskIcon", 0) + "," + Feature("MysteryGiftIcon", 0) + "," +
                           Feature("BizEventIcon", 705) + "," + Feature("AchievementIcon", 705) + "," +
                           Feature("PhotoIcon", 0, true) + "," + Feature("DailyBoxIcon", 0) + "," +
                           Feature("VipIcon", 0) + "]";
    // Without onboarding the whole onboardingConfig key is left out, rather than written as
    // disabled.
    return R"({"unlockConfig":[{"Id":0,"Type":0},{"Id":705,"Type":7,"Value":5}],"functionConfig":)" +
           features + (onboarding ? R"(,"onboardingConfig":{"Enabled":true})" : "") + "}";
}

// Gives each test a fixed day, no tasks, no badge listeners and a freshly loaded catalogue. Tests
// then preset a badge, run the feature's check and read the badge back.
class FunctionBadgeTest : public testing_support::RuntimeTest {
  protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        engine::DeviceClock::SetUtcNow(kNow);
        Utils::ResetServerClock();
        HongdianManager::Instance().RemoveAllListeners();
        TaskManager::Instance().SetTaskDatas({});
        // The virtual call is made in SetUp, not in a constructor, so a derived fixture's override
        // decides whether onboarding is configured.
        Load(Onboarding());
    }
    virtual bool Onboarding() const { return false; }
    void TearDown() override {
        FunctionController::Reset();
        TaskManager::Instance().Reset();
        GameCommonController::ResetForTests();
        OnboardingController::Reset();
        // Listeners may capture locals of the finished test, so none may stay behind in the shared
        // manager.
        HongdianManager::Instance().RemoveAllListeners();
        RuntimeTest::TearDown();
    }
    // The controllers are reset before the new JSON is loaded, so none of them keeps answering
    // from an earlier test's catalogue.
    void Load(bool onboarding) {
        FunctionController::Reset();
        GameCommonController::ResetForTests();
        OnboardingController::Reset();
        auto& loader = AppConfig::Data().GameCommonConfig;
        engine::Storage::Prefs().SetString(loader.StorageKey(), Common(onboarding));
        auto task = loader.InitializeAsync(std::nullopt);
        ASSERT_TRUE(engine::Runtime::PumpUntil([&] { return task.IsCompleted(); }));
        ConfigurationManager::Instance()->MarkReadyForTesting();
    }
    // Reads through the same key function that SetBadge writes with, so a test never spells out a
    // key for a feature icon.
    static int Badge(FunctionEnum f) {
        return HongdianManager::Instance().GetHongdianCount(HongdianKeyController::GetFunctionIconKey(f));
    }
    static void SetBadge(FunctionEnum f, int n) {
        HongdianManager::Instance().SetHongdianCount(HongdianKeyController::GetFunctionIconKey(f), n);
    }
    // The task counts logins: with target 1 a single login makes it claimable, with target 5 it
    // does not.
    static TaskModel Task(const char* id, StatsWay way, int target) {
        TaskModel t;
        t.Id = id;
        t.Type = UserActionsType::Login;
        t.StatsWay = way;
        t.TargetProgress = target;
        return t;
    }
};

TEST_F(FunctionBadgeTest, LookupsSkipClosedEntriesAndKeepTheFileOrder) {
    EXPECT_EQ(FunctionController::GetAllFunctionConfigs().size(), 9u);
    auto task = FunctionController::GetFunctionByEnum(FunctionEnum::TaskIcon);
    ASSERT_TRUE(task);
    EXPECT_TRUE(task->IsOpen) << "the first open entry, not the closed one before it";
    // Both lookups must return the same entry, not merely equal ones.
    EXPECT_EQ(FunctionController::GetFunctionByName("TaskIcon"), task);
    // GALLERY has no entry in the catalogue, so the lookup gives null.
    EXPECT_FALSE(FunctionController::GetFunctionByEnum(FunctionEnum::GALLERY));
    // All nine entries carry group G; the closed TaskIcon is left out, which makes 8.
    EXPECT_EQ(FunctionController::GetFunctionsByGroup("G").size(), 8u);
    EXPECT_TRUE(FunctionController::GetFunctionsByGroup("Nowhere").empty());
}

TEST_F(FunctionBadgeTest, EachFeatureWritesWhatItsStateSaysOrLeavesTheCount) {
    // Sign-in on the third day: two days claimed, none today.
    UserSignInModel signIn;
    signIn.SignInRound = Utils::GenerateSignInRoundId();
    // Two earlier days are claimed, so today is the third, and the badge checked after the loop is
    // that of day 3.
    signIn.SignInRecords = {{kNow.AddDays(-2), 1}, {kNow.AddDays(-1), 2}};
    ASSERT_TRUE(SaveRecords::Save(SignInController::kSaveKey, signIn));
    // Three daily tasks and one weekly one claimable after today's login; one daily task not yet.
    TaskManager::Instance().SetTaskDatas({Task("D1", StatsWay::Daily, 1), Task("D2", StatsWay::Daily, 1),
                                          Task("D3", StatsWay::Daily, 1), Task("D4", StatsWay::Daily, 5),
                                          Task("W1", StatsWay::Weekly, 1), Task("A1", StatsWay::All, 1)});
    // One login meets the target of D1, D2, D3 and W1, which makes the expected 4. D4 stands at 1
    // of 5, and A1, also with target 1 but counted over all time, is not part of the badge.
    UserActionsController::AddUserActionsConfig(UserActionsType::Login, 1, "", "", false);

    struct Case {
        FunctionEnum function;
        // The preset tells a write from no write: 6 that stays 6 means the rule left the count
        // alone, 6 that becomes 0 means it wrote zero. Where a badge is due the preset is 0, so
        // the count must come from the rule.
        int before, after;
        const char* why;
    };
    const Case cases[] = {
        {FunctionEnum::SignInIcon, 0, 1, "not signed in today"},
        {FunctionEnum::TaskIcon, 0, 4, "3 daily + 1 weekly claimable"},
        {FunctionEnum::MysteryGiftIcon, 0, 1, "box 10001 not opened today"},
        {FunctionEnum::DailyBoxIcon, 6, 6, "no chest state loaded: left"},
        {FunctionEnum::VipIcon, 6, 6, "no daily-coins privilege: left"},
        {FunctionEnum::BizEventIcon, 6, 0, "locked business event: 0"},
        {FunctionEnum::AchievementIcon, 6, 6, "another locked feature keeps its count"},
        {FunctionEnum::PhotoIcon, 6, 6, "a feature without a rule: left"},
        {FunctionEnum::GALLERY, 6, 6, "a closed feature: untouched"},
    };
    for (const Case& c : cases) {
        SetBadge(c.function, c.before);
        FunctionController::FunctionCheckIfRedDot(c.function);
        EXPECT_EQ(Badge(c.function), c.after) << c.why;
    }
    EXPECT_EQ(HongdianManager::Instance().GetHongdianCount("RewardSignIn_3"), 1) << "the day badge of day 3";
    // Both locked features log the same message, yet only the business event is set to 0; the
    // achievement badge keeps its 6.
    EXPECT_TRUE(log_->Contains("[RedDot]-功能未解锁，不显示红点: BizEventIcon"));
    EXPECT_TRUE(log_->Contains("[RedDot]-功能未解锁，不显示红点: AchievementIcon"));
}

// Nothing is due here: the box is opened, today is signed in and there are no tasks. The rules
// then leave the preset 2 as it is instead of clearing it to 0.
TEST_F(FunctionBadgeTest, ARuleThatSaysLeftWritesNothing) {
    UserOpenBoxManager::Instance().AddUserOpenBoxDatas(GetBoxWay::BOXBLIND, "", 10001, 1, {});
    UserSignInModel signIn;
    signIn.SignInRound = Utils::GenerateSignInRoundId();
    signIn.SignInRecords = {{Utils::ServerDateTime().ToLocalTime(), 1}};
    ASSERT_TRUE(SaveRecords::Save(SignInController::kSaveKey, signIn));
    std::vector<std::string> heard;
    for (FunctionEnum f : {FunctionEnum::MysteryGiftIcon, FunctionEnum::SignInIcon, FunctionEnum::TaskIcon}) {
        SetBadge(f, 2);
        // Added after the preset, so the listener does not hear SetBadge and anything it hears
        // comes from the check.
        HongdianManager::Instance().AddListener(
            HongdianKeyController::GetFunctionIconKey(f),
            HongdianManager::Callback([&](const HongdianChangedEvent& e) { heard.push_back(e.key); }));
        FunctionController::FunctionCheckIfRedDot(f);
        EXPECT_EQ(Badge(f), 2) << engine::json::EnumName(f);
    }
    EXPECT_TRUE(heard.empty()) << "no write, so no notice";
    // Yesterday's opening does not count for today.
    engine::DeviceClock::SetUtcNow(kNow.AddDays(1));
    FunctionController::FunctionCheckIfRedDot(FunctionEnum::MysteryGiftIcon);
    // The preset 2 becomes 1, so the rule sets the count and does not add to it.
    EXPECT_EQ(Badge(FunctionEnum::MysteryGiftIcon), 1);
}

// Runs the same setup with onboarding switched on in the loaded configuration.
class FunctionBadgeOnboardingTest : public FunctionBadgeTest {
  protected:
    bool Onboarding() const override { return true; }
};

TEST_F(FunctionBadgeOnboardingTest, WhileOnboardingAnAnnouncedFeatureShowsNoBadge) {
    ASSERT_TRUE(OnboardingController::Enabled());
    // PhotoIcon is the entry marked as coming soon. Without onboarding its preset is left alone;
    // here the 3 must be overwritten with 0.
    SetBadge(FunctionEnum::PhotoIcon, 3);
    FunctionController::FunctionCheckIfRedDot(FunctionEnum::PhotoIcon);
    EXPECT_EQ(Badge(FunctionEnum::PhotoIcon), 0);
    // The business event unlocked but its records not loaded: 0.
    FunctionController::SetFunctionDatas({std::make_shared<FunctionModel>(FunctionModel{
        FunctionEnum::BizEventIcon, "BizEventIcon", true, true, {}, 0, "", "", {}, false, "E1"})});
    // The catalogue now holds only this entry, and it is unlocked, so the 0 expected below does
    // not come from the lock as it did in the table of cases.
    SetBadge(FunctionEnum::BizEventIcon, 3);
    FunctionController::FunctionCheckIfRedDot(FunctionEnum::BizEventIcon);
    EXPECT_EQ(Badge(FunctionEnum::BizEventIcon), 0);
}

}  // namespace
}  // namespace game
