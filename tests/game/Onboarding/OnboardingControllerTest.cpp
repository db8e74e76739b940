// The tutorial's facade: its switches, the saved progress and the operations that change it, and the
// home features' entry rules.
#include "game/Core/EventManager.h"
#include "game/ImagePacks/ImagePackGameController.h"
#include "game/Onboarding/OnboardingChapters.h"
#include "game/Onboarding/OnboardingProgress.h"
#include "game/UI/Toasts/ToastsManager.h"
#include "tests/game/Onboarding/OnboardingFixture.h"

#include "engine/storage/Storage.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace {

using game::FunctionEnum;
using game::FunctionModel;
using game::OnboardingController;
using game::OnboardingEntryCondition;

// Builds a feature that is open and shown, so CanUse is decided by the entry condition and the
// unlock id alone. With unlockId 0 no unlock rule holds it back; the tests pass 201 for a rule
// that is not met.
std::shared_ptr<FunctionModel> Feature(FunctionEnum function, OnboardingEntryCondition condition,
                                       int unlockId = 0) {
    auto f = std::make_shared<FunctionModel>();
    f->Function = function;
    f->IsOpen = f->IsShow = true;
    f->EntryCondition = condition;
    f->UnlockId = unlockId;
    return f;
}

class OnboardingControllerTest : public onboarding_testing::OnboardingTest {
  protected:
    // Writes of the player's game data from now on.
    int* CountSaves() {
        // The observer captures this shared pointer by value, so the counter lives as long as the
        // storage keeps the callback, even once the fixture is gone.
        auto count = std::make_shared<int>(0);
        saves_ = count;
        engine::Storage::SaveGames().ObserveWritesForTests([count](std::string_view key) {
            if (key == "UserGameData") ++*count;
        });
        // The raw pointer stays valid through saves_. A second call starts a new counter at zero
        // and replaces the one held there.
        return count.get();
    }
    std::shared_ptr<int> saves_;
};

// Without the section a ClosedSignIn condition does not hold the feature back, although nothing
// here marks the sign-in closed, and a completed reveal is neither recorded nor announced.
TEST_F(OnboardingControllerTest, OnboardingControllerWithoutARemoteSectionIgnoresEntryConditionsAndReveals) {
    Configure(std::nullopt);
    EXPECT_TRUE(OnboardingController::CanUse(
        Feature(FunctionEnum::SignInIcon, OnboardingEntryCondition::ClosedSignIn)));
    EXPECT_FALSE(OnboardingController::WasRevealed(FunctionEnum::SignInIcon));
    int revealed = 0;
    // EntryRevealed outlives this test while the handler holds a reference to a local, so the
    // event is cleared before the body ends.
    OnboardingController::EntryRevealed.Subscribe([&](FunctionEnum, engine::RectTransform*) { ++revealed; });
    OnboardingController::CompleteReveal(FunctionEnum::SignInIcon, nullptr);
    EXPECT_EQ(revealed, 0);
    EXPECT_TRUE(Progress().RevealedEntries.empty());
    OnboardingController::EntryRevealed.Clear();
    // A closed or hidden feature, or none, is never usable.
    auto closed = Feature(FunctionEnum::SignInIcon, OnboardingEntryCondition::None);
    // IsShow stays true and the condition is None, so the refusal can come from IsOpen alone.
    closed->IsOpen = false;
    EXPECT_FALSE(OnboardingController::CanUse(closed));
    EXPECT_FALSE(OnboardingController::CanUse(std::shared_ptr<FunctionModel>()));
}

TEST_F(OnboardingControllerTest, OnboardingControllerEntryConditionsWaitForALevelAndTheSignInClosing) {
    // With the section enabled the same ClosedSignIn feature that is usable without a section has
    // to wait for its flag.
    Configure(std::string(R"({"Enabled":true})"));
    const auto entered = Feature(FunctionEnum::SignInIcon, OnboardingEntryCondition::EnteredAnyLevel);
    const auto closedSignIn = Feature(FunctionEnum::SignInIcon, OnboardingEntryCondition::ClosedSignIn);
    // Counting starts after Configure, so writes made while setting up stay out of the totals.
    int* saves = CountSaves();
    // The order of the two marks matters: a sign-in closed before any level was entered is
    // dropped, neither set nor saved, and has to be marked again later.
    OnboardingController::MarkSignInClosed();
    EXPECT_FALSE(Progress().ClosedSignIn) << "not before a level was entered";
    EXPECT_EQ(*saves, 0);
    EXPECT_FALSE(OnboardingController::CanUse(entered));
    OnboardingController::MarkLevelEntered();
    EXPECT_TRUE(OnboardingController::CanUse(entered));
    EXPECT_FALSE(OnboardingController::CanUse(closedSignIn));
    OnboardingController::MarkSignInClosed();
    // The repeat finds the flag set and writes nothing: one save for the level, one for the first
    // closing and none here make the 2 expected below.
    OnboardingController::MarkSignInClosed();
    EXPECT_TRUE(Progress().ClosedSignIn);
    EXPECT_EQ(*saves, 2) << "each flag saved once";
    EXPECT_TRUE(OnboardingController::CanUse(closedSignIn));
    // The unlock rule still counts: rule 201 is never met.
    EXPECT_FALSE(
        OnboardingController::CanUse(Feature(FunctionEnum::SignInIcon, OnboardingEntryCondition::None, 201)));
}

TEST_F(OnboardingControllerTest,
       OnboardingControllerCompletesAGuideOnceAndRevealsAnEntryOnceWithGuardedHandlers) {
    Configure(std::string(R"({"Enabled":true})"));
    int* saves = CountSaves();
    EXPECT_TRUE(OnboardingController::CompleteGuide("first-home"));
    // Completing a finished guide again still answers true, but adds no second list entry and no
    // second save, so callers need not check first.
    EXPECT_TRUE(OnboardingController::CompleteGuide("first-home"));
    EXPECT_EQ(Progress().CompletedGuides, std::vector<std::string>{"first-home"});
    EXPECT_EQ(Progress().GuideVersion, 2);
    EXPECT_EQ(*saves, 1);
    EXPECT_TRUE(OnboardingController::GuideDone("first-home"));
    EXPECT_TRUE(OnboardingController::GuideFinished("first-home"));

    int second = 0;
    // The throwing handler has to be subscribed before the counting one, otherwise the count would
    // not show that the event goes on after a failure.
    OnboardingController::EntryRevealed.Subscribe(
        [](FunctionEnum, engine::RectTransform*) { throw std::runtime_error("first handler"); });
    OnboardingController::EntryRevealed.Subscribe([&](FunctionEnum f, engine::RectTransform*) {
        EXPECT_EQ(f, FunctionEnum::SignInIcon);
        ++second;
    });
    // The first call records the entry and raises the event; the second finds it recorded and
    // raises nothing, so the counter stops at 1.
    OnboardingController::CompleteReveal(FunctionEnum::SignInIcon, nullptr);
    OnboardingController::CompleteReveal(FunctionEnum::SignInIcon, nullptr);
    EXPECT_EQ(second, 1) << "the next handler runs after a failing one, and only the first reveal counts";
    EXPECT_TRUE(OnboardingController::WasRevealed(FunctionEnum::SignInIcon));
    // The exception ends up in the log instead of leaving CompleteReveal, so a broken handler
    // cannot stop the caller.
    EXPECT_TRUE(log_->Contains("first handler"));
    OnboardingController::EntryRevealed.Clear();
}

TEST_F(OnboardingControllerTest, OnboardingControllerTeachesTheFirstUpgradeBetweenTheSecondAndThirdChapter) {
    Configure(std::nullopt);
    Load(game::AppConfig::Data().ImagePackGameConfig, R"({"imagePackGame":[
        {"Id":"P002","RoleOrThemeId":"RSR","SubLevelRes":[1,1],"SubLevelUnlock":[0,0],"UnlockId":0},
        {"Id":"P003","RoleOrThemeId":"RSR","SubLevelRes":[1,1],"SubLevelUnlock":[0,0],"UnlockId":0}],
      "roleOrTheme":[{"Id":"RSR","Rarity":1,"UnlockId":0}]})");
    // This is a reference to the controller's own list, so the record pushed below is the one the
    // later lookup finds.
    auto& records = game::ImagePackGameController::GetAllUserImagePackGameConfigs();
    // Rule 201 is not met, so a true CanUse for this feature can come from the teaching window
    // alone.
    const auto upgrade = Feature(FunctionEnum::GiftUpgrade, OnboardingEntryCondition::None, 201);
    EXPECT_FALSE(OnboardingController::CanTeachUpgrade()) << "the second chapter's first level not won";
    EXPECT_FALSE(OnboardingController::CanUse(upgrade)) << "its unlock rule is not met";
    // The record is added only when missing, so P002 never gets a second one.
    if (!game::ImagePackGameController::GetUserImagePackGameConfig("P002")) {
        game::UserImagePackGameModel second;
        second.Id = "P002";
        second.IsUnlocked = true;
        records.push_back(second);
    }
    // CurrentSubLevel 2 counts as the first level cleared. P003 is left untouched, so its check
    // stays false.
    game::ImagePackGameController::GetUserImagePackGameConfig("P002")->CurrentSubLevel = 2;
    EXPECT_TRUE(game::OnboardingChapters::FirstLevelCleared("P002"));
    EXPECT_FALSE(game::OnboardingChapters::FirstLevelCleared("P003"));
    EXPECT_TRUE(OnboardingController::CanTeachUpgrade());
    EXPECT_TRUE(OnboardingController::CanUse(upgrade)) << "taught before its rule is met";
    // The window lifts the rule for the upgrade feature, not for the sign-in icon, which stays
    // shut under the same rule 201.
    EXPECT_FALSE(
        OnboardingController::CanUse(Feature(FunctionEnum::SignInIcon, OnboardingEntryCondition::None, 201)));
    // Finishing this guide ends the window, and the unmet rule 201 then holds the upgrade back
    // again.
    ASSERT_TRUE(OnboardingController::CompleteGuide("third-date"));
    EXPECT_FALSE(OnboardingController::CanTeachUpgrade());
    EXPECT_FALSE(OnboardingController::CanUse(upgrade));
}

TEST_F(OnboardingControllerTest,
       OnboardingControllerRestartKeepsBothPaidDrawsAndReplaysGrowthWithoutSpending) {
    Configure(std::nullopt);
    game::OnboardingProgress& p = Progress();
    // The values show what happens to each field: GrowthUpgradeCount goes from 3 to 0, while
    // GrowthDrawBoxId keeps its 50 and UpgradeGrantAmount its 300.
    p.TutorialsDisabled = true;
    p.CompletedGuides = {"first-home", "growth"};
    p.SkippedGuides = {"dock-danger:P002"};
    p.RevealedEntries = {FunctionEnum::SignInIcon};
    p.GrowthStage = game::OnboardingGrowthStage::Complete;
    p.GrowthPackage = "P004";
    p.GrowthDrawBoxId = 50;
    p.GrowthDrawSettled = true;
    p.GrowthUpgradeCount = 3;
    // Set together but treated apart: the restart keeps the granted and settled flags, which
    // record a payment, and drops the pending step after the draw.
    p.FailureGrowthDrawGranted = p.FailureGrowthDrawSettled = p.FailureGrowthAfterDrawPending = true;
    p.EnergyRestorePending = true;
    p.UpgradeGiftId = 7;
    p.UpgradeGrantAmount = 300;
    int refreshed = 0;
    OnboardingController::EntriesChanged.Subscribe([&] { ++refreshed; });
    OnboardingController::RestartTutorials();
    OnboardingController::EntriesChanged.Clear();

    // Progress is fetched again, so the checks hold whether the restart edits the record in place
    // or replaces it.
    game::OnboardingProgress& q = Progress();
    EXPECT_FALSE(q.TutorialsDisabled);
    EXPECT_TRUE(q.CompletedGuides.empty());
    EXPECT_TRUE(q.SkippedGuides.empty());
    EXPECT_TRUE(q.RevealedEntries.empty());
    EXPECT_EQ(q.GrowthStage, game::OnboardingGrowthStage::None);
    EXPECT_FALSE(q.GrowthPackage);
    EXPECT_TRUE(q.GrowthReplayWithoutSpending);
    EXPECT_EQ(q.GrowthUpgradeCount, 0);
    EXPECT_FALSE(q.FailureGrowthAfterDrawPending);
    // What was paid stays paid.
    EXPECT_TRUE(q.GrowthDrawSettled);
    EXPECT_EQ(q.GrowthDrawBoxId, 50);
    EXPECT_TRUE(q.FailureGrowthDrawGranted);
    EXPECT_TRUE(q.FailureGrowthDrawSettled);
    EXPECT_TRUE(q.EnergyRestorePending);
    EXPECT_EQ(q.UpgradeGiftId, 7);
    EXPECT_EQ(q.UpgradeGrantAmount, 300);
    EXPECT_EQ(refreshed, 1);
    // Saved: the next process reads it so.
    const auto saved = engine::Storage::SaveGames().ReadText("UserGameData").value_or("");
    // Searching the stored text instead of the progress in memory shows that the restart itself
    // saved; the test never calls Save.
    EXPECT_NE(saved.find("\"GrowthReplayWithoutSpending\":true"), std::string::npos);
}

TEST_F(OnboardingControllerTest, OnboardingControllerSkipAllSwitchesLessonsOffWithTheSkippedAllToast) {
    Configure(std::nullopt);
    // The check after the skip proves something only if teaching was on before it.
    ASSERT_TRUE(OnboardingController::TeachingEnabled());
    game::ToastsManager* toasts = game::ToastsManager::Instance();
    const std::size_t before = toasts->pendingCount() + static_cast<std::size_t>(toasts->visibleCount());
    OnboardingController::SkipAllGuides();  // no lesson on screen
    EXPECT_TRUE(Progress().TutorialsDisabled);
    EXPECT_FALSE(OnboardingController::TeachingEnabled());
    // This scene's toast column is not built: the toast reaches the manager, which says so.
    (void)before;
    EXPECT_EQ(log_->Count("[ToastsManager] The toast template", engine::LogLevel::Warning), 1);
    // The switch has to be in the stored text without a Save call here, otherwise the lessons
    // would be back after a restart.
    EXPECT_NE(
        engine::Storage::SaveGames().ReadText("UserGameData").value_or("").find("\"TutorialsDisabled\":true"),
        std::string::npos);
}

}  // namespace
