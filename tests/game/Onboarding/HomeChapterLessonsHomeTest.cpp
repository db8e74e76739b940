// The home chapter lessons on the home as the game builds it (the shell with its carousel, start
// buttons and role pop-over), run by the lesson runner on a stepped clock: the first chapter brought into
// view every 3 s with the swipe lesson between, the third chapter's role choice through the pop-over
// (open it, pick the role, close it) before its start button, and the upgrade lesson before it.
#include "tests/game/ImagePacks/HomeCarouselFixture.h"

#include "game/Onboarding/HomeOnboardingView.h"
#include "game/Onboarding/OnboardingController.h"
#include "game/Onboarding/OnboardingProgress.h"
#include "game/Onboarding/OnboardingRunner.h"
#include "game/UI/Buttons/OnboardingTarget.h"
#include "game/Home/HomeShell.h"
#include "game/Gifts/ElementController.h"
#include "game/Gifts/UserElementManager.h"
#include "game/Core/Utils.h"
#include "tests/support/OnboardingFakes.h"

#include "engine/core/Time.h"
#include "engine/ui/Button.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>
#include <vector>

namespace game::testing_image_packs {
namespace {

class HomeChapterLessonsHomeTest : public HomeCarouselTest {
  protected:
    void SetUp() override {
        HomeCarouselTest::SetUp();
        PagesServices::Reset();
        InstallHomeServices();
        testing_support::InstallRecordingOverlay(dataDir_.Subdir("onboarding-art"));
        EventManager::OnClickToSnapPackageEvent.Subscribe(snaps_);
    }
    void TearDown() override {
        EventManager::OnClickToSnapPackageEvent.Unsubscribe(snaps_);
        PagesServices::Reset();
        OnboardingController::Reset();
        testing_support::UninstallRecordingOverlay();
        HomeCarouselTest::TearDown();
    }
    // The four tutorial chapters in this carousel order, the tutorial's section on.
    void Configure(const std::vector<std::string>& order) {
        std::string rules = HomeRules();
        rules.insert(rules.rfind('}'),
                     R"(,"onboardingConfig":{"Enabled":true,"OperationGuidesEnabled":true})");
        ReloadRules(rules);
        ReloadCatalogue(order);
        OnboardingController::Reset();
        ConfigurationManager::Instance()->MarkReadyForTesting();
    }
    // The third chapter with a gift set of three (1002 its role's favourite), the gifts' prices and a level
    // table, and the player's gifts at these levels.
    void ConfigureGifts(const std::vector<std::pair<int, int>>& owned) {
        std::string rules = HomeRules();
        rules.insert(
            rules.rfind('}'),
            R"(,"onboardingConfig":{"Enabled":true,"OperationGuidesEnabled":true},)"
            R"("upgradeConfig":[{"Id":1,"Rarity":1,"MaxLevel":30,"InitialExp":10,"InitialCost":10,)"
            R"("CostIncrementStepValue":1,"ExpIncrementStepValue":1}],)"
            R"("functionConfig":[{"Function":"GiftUpgrade","FunctionName":"GiftUpgrade","IsOpen":true,)"
            R"("IsShow":true,"UnlockId":0,"FunctionGroups":["StartButton"]}])");
        ReloadRules(rules);
        const std::vector<std::string> order{"P001", "P002", "P003", "P004"};
        nlohmann::json packs = nlohmann::json::parse(HomePacks(order));
        for (auto& pack : packs["imagePackGame"]) {
            pack["ElementIds"] = {1001, 1002, 1003};
            pack["ElementExpThreshold"] = {100, 100};
            pack["RecommendedGiftLevel"] = {3, 3};
        }
        for (auto& role : packs["roleOrTheme"]) role["CardGroupId"] = {1002};
        testing_support::ForgetChapterPackages();
        ImagePackGameManager::Instance().ResetForTests();
        Fresh(AppConfig::Data().ChapterPackagesConfig);
        Fresh(AppConfig::Data().ImagePackGameConfig);
        Fresh(AppConfig::Data().ElementConfig);
        Fresh(AppConfig::Data().LevelConfig);
        Load(AppConfig::Data().ChapterPackagesConfig, HomePackages(order));
        Load(AppConfig::Data().ImagePackGameConfig, packs.dump());
        Load(AppConfig::Data().ElementConfig, R"({"elementConfigModels":[
            {"Id":1001,"Sort":1,"ElementUpgradeId":1,"UnlockId":0},{"Id":1002,"Sort":2,"ElementUpgradeId":1,"UnlockId":0},
            {"Id":1003,"Sort":3,"ElementUpgradeId":1,"UnlockId":0}]})");
        Load(AppConfig::Data().LevelConfig,
             R"({"gameLevel":[{"mainLevelId":1,"subLevel":[{"levelId":1,"totalModels":18,"modelTypes":3},)"
             R"({"levelId":2,"totalModels":18,"modelTypes":3}]}]})");
        testing_support::BootChapterPackages(order);
        std::vector<UserElementModel> gifts;
        for (auto [id, level] : owned) gifts.push_back({id, level, engine::DateTime::UtcNow()});
        engine::Storage::SaveGames().WriteText(UserElementManager::kSaveKey, Utils::ToJson(gifts));
        UserElementManager::Instance().ResetForTests();
        OnboardingController::Reset();
        ConfigurationManager::Instance()->MarkReadyForTesting();
        Stand("P001", 2, -1);
        Stand("P002", 2, -1);
        OnboardingProgress& progress = testing_support::Progress();
        for (const char* done : {"first-home", "second-date"}) progress.CompletedGuides.push_back(done);
        progress.RoleSelectionLessons.push_back("P003");  // the role is chosen
        Cache::current_SelectedHomePackageId = "P003";
    }
    void Boot() {
        engine::SceneManager::RegisterScene("MainScene", [this](engine::Scene&) {
            engine::UIFactory::EnsureEventSystem();
            engine::Canvas* canvas = engine::UIFactory::CreateCanvas("MainCanvas");
            parts_ = BuildHomeShell(canvas->transform());
            pages_ = BuildPagesRoot(canvas->transform());
            BuildScreenCards(pages_);
        });
        engine::SceneManager::LoadScene("MainScene");
        StepFrames(2);
        runner_ = OnboardingRunner::Ensure();
        ASSERT_NE(runner_, nullptr);
    }
    [[nodiscard]] std::string Lesson() const {
        const auto& rule = runner_->ShownRule();
        return rule ? rule->Id : std::string();
    }
    // Presses what the shown lesson points at.
    void PressTarget() {
        OnboardingTarget* target = runner_->Target();
        ASSERT_NE(target, nullptr) << runner_->TargetKey();
        auto* button = target->gameObject()->GetComponent<engine::Button>();
        ASSERT_NE(button, nullptr) << runner_->TargetKey();
        button->onClick().Invoke();
    }
    int SnapsTo(const std::string& id) const {
        return static_cast<int>(std::count(snapped_.begin(), snapped_.end(), id));
    }

    HomeShellParts parts_;
    Pages* pages_ = nullptr;
    OnboardingRunner* runner_ = nullptr;
    std::vector<std::string> snapped_;
    engine::Delegate<void(std::string)> snaps_ = [this](std::string id) { snapped_.push_back(id); };
};

// The first chapter out of view: the carousel is asked to bring it, then its start button is taught; a
// swipe away within 3 s gets the swipe lesson, and after 3 s the carousel is asked again.
TEST_F(HomeChapterLessonsHomeTest, HomeChapterLessonsTheFirstChapterIsBroughtIntoViewEveryThreeSeconds) {
    Configure({"P002", "P001", "P003", "P004"});
    Boot();
    StepSeconds(1.0);
    EXPECT_EQ(SnapsTo("P001"), 1) << "page 0 is another chapter: the carousel is asked for the first";
    ASSERT_EQ(Lesson(), "first-home");
    EXPECT_EQ(runner_->TextKey(), "Welcome");
    EXPECT_EQ(runner_->TargetKey(), "start");
    EXPECT_EQ(Cache::current_SelectedHomePackageId, "P001");

    // The player swipes back to the other chapter.
    EventManager::ClickToSnapPackageEvent("P002");
    StepSeconds(1.0);
    EXPECT_EQ(SnapsTo("P001"), 1) << "not again within 3 s";
    EXPECT_EQ(Lesson(), "first-home");
    EXPECT_EQ(runner_->TextKey(), "Swipe");
    EXPECT_EQ(runner_->TargetKey(), "carousel");
    StepSeconds(2.5);
    EXPECT_EQ(SnapsTo("P001"), 2) << "3 s on, the carousel is asked again";
    StepSeconds(1.0);
    EXPECT_EQ(runner_->TextKey(), "Welcome");
}

// The third chapter: the role pop-over is opened, the chapter's role picked while the lesson shows and the
// pop-over closed, then the chapter's start button is taught.
TEST_F(HomeChapterLessonsHomeTest, HomeChapterLessonsTheThirdChapterTeachesTheRoleChoiceFirst) {
    Configure({"P001", "P002", "P003", "P004"});
    Stand("P001", 2, -1);
    Stand("P002", 2, -1);
    OnboardingProgress& progress = testing_support::Progress();
    for (const char* done : {"first-home", "second-date", "gift-upgraded"})
        progress.CompletedGuides.push_back(done);
    Boot();
    StepSeconds(1.0);
    ASSERT_EQ(Lesson(), "third-date");
    EXPECT_EQ(runner_->TextKey(), "QuickSelect");
    EXPECT_EQ(runner_->TargetKey(), "role-ready");

    PressTarget();  // the pop-over opens
    StepSeconds(1.5);
    ASSERT_EQ(runner_->TextKey(), "SelectDate");
    EXPECT_EQ(runner_->TargetKey(), "role-avatar");
    PressTarget();  // the chapter's role, picked while the lesson shows
    StepSeconds(1.5);
    EXPECT_TRUE(std::find(progress.RoleSelectionLessons.begin(), progress.RoleSelectionLessons.end(),
                          "P003:selected") != progress.RoleSelectionLessons.end());
    ASSERT_EQ(runner_->TextKey(), "CloseRoles");
    EXPECT_EQ(runner_->TargetKey(), "role-dismiss");
    PressTarget();  // the pop-over closes
    StepSeconds(1.5);
    EXPECT_TRUE(std::find(progress.RoleSelectionLessons.begin(), progress.RoleSelectionLessons.end(),
                          "P003") != progress.RoleSelectionLessons.end())
        << "the choice is kept for good";
    EXPECT_EQ(runner_->TextKey(), "StartDate");
    EXPECT_EQ(runner_->TargetKey(), "start");
    EXPECT_EQ(Cache::current_SelectedHomePackageId, "P003");
}

// The upgrade lesson before the third chapter: a player who already raised a favourite skips it; otherwise
// the taught gift is the favourite at the lowest level, the start button's gift entry is revealed and
// pointed at, then the gift options page at that gift's upgrade button, its upgrade screen at the upgrade,
// and a confirm after it.
TEST_F(HomeChapterLessonsHomeTest, HomeChapterLessonsTheUpgradeStepsBeforeTheThirdChapter) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> owned;
        bool taught;
    };
    const Case cases[] = {
        {"a favourite above level 1: upgrades are known", {{1001, 1}, {1002, 2}, {1003, 1}}, false},
        {"every gift at level 1", {{1001, 1}, {1002, 1}, {1003, 1}}, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ConfigureGifts(c.owned);
        Boot();
        StepSeconds(1.0);
        OnboardingProgress& progress = testing_support::Progress();
        EXPECT_EQ(OnboardingController::GuideFinished("gift-upgraded"), !c.taught);
        ASSERT_EQ(Lesson(), "third-date");
        if (!c.taught) {
            EXPECT_EQ(runner_->TextKey(), "StartDate");
            EXPECT_EQ(runner_->TargetKey(), "start");
            engine::SceneManager::LoadScene("Empty");
            StepFrames(2);
            progress.CompletedGuides.clear();
            progress.RoleSelectionLessons.clear();
            continue;
        }
        EXPECT_EQ(progress.UpgradeGiftId, 1002) << "the favourite first";
        EXPECT_EQ(progress.UpgradeGiftInitialLevel, 1);
        EXPECT_EQ(runner_->TextKey(), "UpgradeIntro");
        ASSERT_EQ(runner_->TargetKey(), "gift-entry");
        EXPECT_TRUE(runner_->Target()->gameObject()->activeInHierarchy()) << "the gift entry is revealed";

        PressTarget();  // the gift options page opens over the home
        StepSeconds(2.5);
        ASSERT_EQ(Lesson(), "third-date");
        EXPECT_EQ(runner_->TextKey(), "Favorite");
        ASSERT_EQ(runner_->TargetKey(), "upgrade-gift");
        EXPECT_EQ(runner_->Target()->ElementId, 1002) << "the taught gift's own button";

        PressTarget();  // the gift's upgrade screen
        StepSeconds(1.5);
        EXPECT_EQ(runner_->TextKey(), "Upgrade");
        ASSERT_EQ(runner_->TargetKey(), "upgrade");
        PressTarget();  // the tutorial makes up the coins the first upgrade lacks
        StepSeconds(3.0);
        EXPECT_EQ(ElementController::GetElementLevel(1002), 2);
        EXPECT_TRUE(OnboardingController::GuideFinished("gift-upgraded"));
        EXPECT_EQ(runner_->TextKey(), "UpgradeSuccess");
        EXPECT_EQ(runner_->TargetKey(), "upgrade-done");
        EXPECT_TRUE(runner_->Confirming()) << "a confirm step";
    }
}

}  // namespace
}  // namespace game::testing_image_packs
