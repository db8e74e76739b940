// A runtime with the player's data, a small common configuration whose onboarding section the test
// chooses (none: no section), the configuration ready, and the tutorial's caches forgotten.
#pragma once

#include "game/Config/ConfigurationManager.h"
#include "game/Onboarding/GameplayPause.h"
#include "game/Onboarding/OnboardingController.h"
#include "game/Onboarding/OnboardingGrowth.h"
#include "game/Onboarding/OnboardingLocalization.h"
#include "game/Onboarding/OnboardingRunner.h"
#include "tests/game/Economy/RewardFixture.h"
#include "tests/support/OnboardingFakes.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace onboarding_testing {

class OnboardingTest : public economy_testing::RewardTest {
  protected:
    void SetUp() override {
        RewardTest::SetUp();
        Forget();
    }
    void TearDown() override {
        Forget();
        testing_support::UninstallRecordingOverlay();
        RewardTest::TearDown();
    }
    static void Forget() {
        game::OnboardingController::Reset();
        game::OnboardingGrowth::Reset();
        game::OnboardingFailureGrowth::Reset();
        game::OnboardingLocalization::ResetForTests();
        game::OnboardingRunner::Reset();
        game::GameplayPause::Reset();
    }
    // The common configuration with this onboarding section (JSON text; none: no section).
    // A loader reads its file once per run: a later call of the same test changes the loaded section.
    void Configure(const std::optional<std::string>& onboarding, const std::string& boxes = "[]") {
        auto& loader = game::AppConfig::Data().GameCommonConfig;
        if (!loader.IsInitialized()) {
            nlohmann::json config = nlohmann::json::parse(economy_testing::CommonConfig(boxes));
            LoadCommonConfig(config.dump());
            game::RewardManager::Instance().ResetForTests();
            game::UserAssetsController::Init();
        }
        if (onboarding)
            loader.Data()->onboardingConfig = engine::json::Json::parse(*onboarding);
        else
            loader.Data()->onboardingConfig.reset();
        game::ConfigurationManager::Instance()->MarkReadyForTesting();
        game::OnboardingController::Reset();
    }
    static game::OnboardingProgress& Progress() { return testing_support::Progress(); }
};

}  // namespace onboarding_testing
