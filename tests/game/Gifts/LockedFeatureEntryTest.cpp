// Every entry to a catalogue feature checks the feature's unlock rule, with the tutorial off too: the
// mystery box's side entrance opens nothing for a player below its rule (a toast says what opens it),
// a feature the configuration does not offer opens nothing, and a level-locked entry opens at its level.
#include "game/Economy/BoxBlindEntrance.h"
#include "game/Gifts/FunctionController.h"
#include "game/Gifts/FunctionIconViewController.h"
#include "game/Gifts/LockedEntry.h"
#include "game/Config/ConfigurationManager.h"
#include "game/Gifts/UserLevelController.h"
#include "game/Onboarding/OnboardingController.h"
#include "game/UI/Toasts/ToastItem.h"
#include "game/UI/Toasts/ToastsManager.h"
#include "tests/game/Economy/BoxScreensFixture.h"

#include "engine/core/GameObject.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace game {
namespace {

bool ToastShown(const std::string& text) {
    for (ToastItem* item : engine::GameObject::FindObjectsOfType<ToastItem>())
        if (item->messageText && item->messageText->text() == text) return true;
    return false;
}

class LockedFeatureEntry : public box_testing::BoxScreensTest {
  protected:
    // The built-in configuration with the mystery box locked below player level 5, no task entry and the
    // tutorial off.
    std::string Config() const override {
        std::ifstream in(engine::Resources::ContentDir() / "Json/GameCommonConfig/0.json");
        nlohmann::json common = nlohmann::json::parse(in);
        auto& functions = common["functionConfig"];
        for (auto it = functions.begin(); it != functions.end();) {
            if ((*it)["FunctionName"] == "MysteryGiftIcon") (*it)["UnlockId"] = 705;
            it = (*it)["FunctionName"] == "TaskIcon" ? functions.erase(it) : it + 1;
        }
        common["onboardingConfig"]["Enabled"] = false;  // the tutorial's own gate is off
        return common.dump();
    }
    void SetUp() override {
        BoxScreensTest::SetUp();
        AppConfig::Manager().MarkReadyForTesting();  // the player level is read from the configuration
        FunctionController::Reset();
        {
            engine::ConstructionScope scope;
            BuildToastLayer(engine::UIFactory::CreateCanvas("ToastCanvas")->transform());
        }
        StepFrames(2);
    }
    void TearDown() override {
        FunctionController::Reset();
        BoxScreensTest::TearDown();
    }
};

TEST_F(LockedFeatureEntry, TheMysteryBoxEntranceOpensOnlyFromItsRuleWithTheTutorialOff) {
    ASSERT_FALSE(OnboardingController::Enabled());
    engine::GameObject* host = engine::GameObject::Create("Entrance");
    auto* button = engine::GameObject::Create("Enter", host->transform())->AddComponent<engine::Button>();
    auto* entrance = host->AddComponent<BoxBlindEntrance>();
    entrance->EnterButton = button;
    StepFrames(2);

    ASSERT_LT(std::get<0>(UserLevelController::GetCurrentLevelAndExp(0, false)), 5);
    button->onClick().Invoke();
    StepMs(500);
    EXPECT_FALSE(Shown(LAYERS::BoxesShowPage)) << "screen 58 stays closed below the rule";
    EXPECT_TRUE(ToastShown("Reach player level 5 to unlock"));

    ASSERT_TRUE(UserLevelController::GrowExp(800, {}));
    ASSERT_GE(std::get<0>(UserLevelController::GetCurrentLevelAndExp(0, false)), 5);
    button->onClick().Invoke();
    StepMs(500);
    EXPECT_TRUE(Shown(LAYERS::BoxesShowPage));
}

TEST_F(LockedFeatureEntry, AFeatureTheConfigurationDoesNotOfferOpensNothing) {
    ASSERT_FALSE(FunctionController::GetFunctionByEnum(FunctionEnum::TaskIcon));
    FunctionIconViewController::AddListener(FunctionEnum::TaskIcon);
    StepMs(300);
    EXPECT_FALSE(Shown(LAYERS::TaskPanel));
    EXPECT_TRUE(log_->Contains("TaskIcon has no open entry; nothing opens"));
    // An open, free entry still routes.
    FunctionIconViewController::AddListener(FunctionEnum::SignInIcon);
    StepMs(300);
    EXPECT_TRUE(Shown(LAYERS::DAO));
}

TEST_F(LockedFeatureEntry, ALevelLockedEntryShakesAndSaysItsLevelUntilThePlayerReachesIt) {
    engine::Storage::Prefs().SetInt(ConfigurationManager::UTypeStorageKey, 1);  // variant B sees it
    engine::GameObject* entry = engine::GameObject::Create("Entry");
    engine::GameObject* lock = engine::GameObject::Create("Lock", entry->transform());
    auto* button = engine::GameObject::Create("Button", entry->transform())->AddComponent<engine::Button>();
    auto* locked = entry->AddComponent<LockedEntry>();
    locked->levelRequired = 5;
    locked->lockTrans = lock->transform();
    StepFrames(2);
    ASSERT_TRUE(entry->activeSelf());
    EXPECT_TRUE(lock->activeSelf());
    button->onClick().Invoke();
    StepMs(700);
    EXPECT_TRUE(ToastShown("Reach Level 5 to unlock this feature!"));

    ASSERT_TRUE(UserLevelController::GrowExp(800, {}));
    StepMs(4000);  // the first toast goes
    ASSERT_FALSE(ToastShown("Reach Level 5 to unlock this feature!"));
    button->onClick().Invoke();
    StepMs(700);
    EXPECT_FALSE(ToastShown("Reach Level 5 to unlock this feature!")) << "no lock at its level";
    EXPECT_FALSE(lock->activeSelf());
    EXPECT_EQ(lock->transform()->localRotation(), glm::quat(1, 0, 0, 0));
}

}  // namespace
}  // namespace game
