// The home chapter lessons' saved parts on a stepped clock: the upgrade grant set aside once from the
// coins of the first attempt, and the chapter celebration queued by a won first sub-level, dropped for
// good once skipped.
#include "game/Core/EventManager.h"
#include "game/Level/Director/LevelCompleteStatus.h"
#include "game/Onboarding/OnboardingAttempt.h"
#include "game/Onboarding/OnboardingController.h"
#include "tests/game/Onboarding/OnboardingFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using game::OnboardingRunner;

class HomeChapterLessonsTest : public onboarding_testing::OnboardingTest {
  protected:
    void SetUp() override {
        OnboardingTest::SetUp();
        testing_support::InstallRecordingOverlay(dataDir_.path() / "content");
        Configure(R"({"Enabled":true})");
        // The lesson families stay out: the test presents the celebration itself.
        OnboardingRunner::SetEvaluationForTests([](OnboardingRunner&) {});
        ASSERT_NE(OnboardingRunner::Ensure(), nullptr);
    }
    void TearDown() override {
        game::OnboardingAttempt::Package.reset();
        game::OnboardingAttempt::SubLevel = 0;
        OnboardingTest::TearDown();
    }
    static bool Pending(const std::string& package) {
        const auto& list = Progress().PendingChapterCelebrations;
        return std::find(list.begin(), list.end(), package) != list.end();
    }
};

TEST_F(HomeChapterLessonsTest, HomeChapterLessonsGrantForTheTaughtGiftIsComputedOnceAndMayBeZero) {
    Progress().UpgradeGiftId = 99001;  // no detail record: its price counts as 0
    struct Case {
        const char* name;
        int gift;
        bool prepared;
        int amount;
    };
    const Case cases[] = {
        {"another gift: nothing", 12345, false, 0},
        {"the taught gift: the coins it lacks, 0 when the player has enough", 99001, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(OnboardingRunner::EnsureUpgradeFunds(c.gift));
        EXPECT_EQ(Progress().UpgradeGrantPrepared, c.prepared);
        EXPECT_EQ(Progress().UpgradeGrantAmount, c.amount);
    }
    // Computed once: a later attempt keeps the first amount.
    Progress().UpgradeGrantAmount = 40;
    EXPECT_TRUE(OnboardingRunner::EnsureUpgradeFunds(99001));
    EXPECT_EQ(Progress().UpgradeGrantAmount, 40);
    // After the upgrade lesson, nothing more is set aside.
    game::OnboardingController::CompleteGuide("gift-upgraded");
    Progress().UpgradeGrantPrepared = false;
    EXPECT_TRUE(OnboardingRunner::EnsureUpgradeFunds(99001));
    EXPECT_FALSE(Progress().UpgradeGrantPrepared);
}

TEST_F(HomeChapterLessonsTest, HomeChapterLessonsQueueACelebrationOnceAndASkippedOneNeverAgain) {
    struct Case {
        const char* name;
        const char* package;
        int subLevel;
        game::LevelCompleteStatus status;
        bool queued;
    };
    const Case cases[] = {
        {"a lost level", "P001", 1, game::LevelCompleteStatus::NotComplete, false},
        {"a later sub-level", "P001", 2, game::LevelCompleteStatus::SubLevelComplete, false},
        {"the last tutorial chapter has no next one", "P004", 1, game::LevelCompleteStatus::SubLevelComplete,
         false},
        {"another pack", "P005", 1, game::LevelCompleteStatus::SubLevelComplete, false},
        {"the first chapter's first sub-level", "P001", 1, game::LevelCompleteStatus::SubLevelComplete, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game::OnboardingAttempt::Package = c.package;
        game::OnboardingAttempt::SubLevel = c.subLevel;
        game::EventManager::GameComplete(c.status);
        EXPECT_EQ(Pending(c.package), c.queued);
    }
    game::EventManager::GameComplete(game::LevelCompleteStatus::SubLevelComplete);
    EXPECT_EQ(std::count(Progress().PendingChapterCelebrations.begin(),
                         Progress().PendingChapterCelebrations.end(), "P001"),
              1)
        << "once";
    // Shown and skipped: it leaves the pending list, and a new win does not queue it again.
    OnboardingRunner* runner = OnboardingRunner::Instance();
    const auto rule = OnboardingRunner::Rule("chapter-celebration");
    ASSERT_TRUE(rule);
    runner->celebrationPackage = "P001";
    runner->Present(&*rule, "CelebrateFirst", "", nullptr, nullptr, false);
    ASSERT_TRUE(OnboardingRunner::StrongActive());
    runner->SkipCurrentGuide();
    EXPECT_FALSE(Pending("P001"));
    EXPECT_TRUE(game::OnboardingController::GuideSkipped("celebrate-P001"));
    game::EventManager::GameComplete(game::LevelCompleteStatus::SubLevelComplete);
    EXPECT_FALSE(Pending("P001"));
}

}  // namespace
