// The energy store while the tutorial protects it: the coin button gives the one-time top-up and the
// gem and advert buttons do nothing.
#include "tests/game/Onboarding/OnboardingFixture.h"
#include "tests/game/Store/EnergyStorePages.h"

#include "game/Onboarding/OnboardingEnergy.h"
#include "game/Store/HeartStoreLayer.h"
#include "game/Store/RewardedAdManager.h"
#include "game/UI/Layers/Pages.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Templates.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIFactory.h"

#include <gtest/gtest.h>

namespace game {
namespace {

// Loads a scene holding the real energy store screen, with the operation guides switched on in the
// configuration before the scene is built.
class HeartStoreLayerTutorialTest : public onboarding_testing::OnboardingTest {
  protected:
    void SetUp() override {
        OnboardingTest::SetUp();
        Configure(std::string(R"({"OperationGuidesEnabled":true})"));
        // The advert manager keeps static state, and the test installs a show hook on it that
        // refers to a local counter, so it is reset both before and after the test.
        RewardedAdManager::ResetForTests();
        engine::SceneManager::RegisterScene("GameScene", [](engine::Scene&) {
            engine::ConstructionScope scope;
            engine::Canvas* canvas = engine::UIFactory::CreateCanvas("Canvas");
            testing_store::BuildPagesWithEnergyStore(canvas->transform());
        });
        engine::SceneManager::LoadScene("GameScene");
        StepFrames(2);
    }
    void TearDown() override {
        RewardedAdManager::ResetForTests();
        OnboardingTest::TearDown();
    }
};

// Opens the store inside the protected window, presses the gem and advert buttons first to show
// that nothing changes, then the coin button, which gives the top-up and ends the window.
TEST_F(HeartStoreLayerTutorialTest, AProtectedWindowGivesTheTopUpOnItsCoinButtonOnly) {
    Progress().EnergyRestorePending = true;
    // The lesson was skipped: the store still gives the top-up, without a guide.
    Progress().SkippedGuides.push_back(OnboardingRunner::LessonKey(OnboardingEnergy::GuideId));
    // The window must be open before the store is, or the checks below would be looking at the
    // ordinary purchase screen.
    ASSERT_TRUE(OnboardingEnergy::ProtectWindow());
    // Spends exactly what the player holds, leaving 0, so the 10 found after the coin button is
    // the top-up alone.
    UserAssetsController::UseUserAssetsEnergyDatas(UserAssetsController::GetUserAssetsEnergyDatas());
    // With 500 added to each currency, a balance that stays the same cannot be explained by a
    // player who could not pay.
    UserAssetsController::AddUserAssetsCurrencyDatas(CURRENCY::COIN, 500, GetRewardWay::TEST);
    UserAssetsController::AddUserAssetsCurrencyDatas(CURRENCY::GEM, 500, GetRewardWay::TEST);
    const int coins = UserAssetsController::GetUserAssetsCurrencyDatas(CURRENCY::COIN);
    const int gems = UserAssetsController::GetUserAssetsCurrencyDatas(CURRENCY::GEM);
    Pages::Instance()->Open(LAYERS::HEART, true, true);
    StepFrames(2);
    auto* heart =
        Pages::Instance()->transform()->Find("HEART")->gameObject()->GetComponent<HeartStoreLayer>();
    ASSERT_NE(heart, nullptr);
    EXPECT_TRUE(heart->tutorialAppearance);
    EXPECT_TRUE(heart->onboardingFreeLabel->gameObject()->activeSelf());
    EXPECT_FALSE(heart->onboardingPriceRoot->activeSelf());

    int adverts = 0;
    // The hook answers Completed at once, so an advert press that got through would raise the
    // counter and could pay a reward straight away.
    RewardedAdManager::SetShowHookForTests([&adverts](RewardedAdManager::AdResultCallback done) {
        ++adverts;
        done(AdStatus::Completed, "", 0);
    });
    heart->btnBuy1000->onClick().Invoke();
    heart->btnAd->onClick().Invoke();
    // Half a second gives a delayed effect of either press time to show before the zero checks.
    StepSeconds(0.5);
    EXPECT_EQ(adverts, 0);
    EXPECT_EQ(UserAssetsController::GetUserAssetsEnergyDatas(), 0);
    EXPECT_EQ(UserAssetsController::GetUserAssetsCurrencyDatas(CURRENCY::GEM), gems);

    // The energy is read with no frame in between, so the top-up has to be paid inside the click;
    // the screen's look is checked two frames later.
    heart->btnCoin->onClick().Invoke();
    EXPECT_EQ(UserAssetsController::GetUserAssetsEnergyDatas(), 10) << "the tutorial's top-up";
    EXPECT_EQ(UserAssetsController::GetUserAssetsCurrencyDatas(CURRENCY::COIN), coins) << "free";
    EXPECT_FALSE(OnboardingEnergy::ProtectWindow()) << "claimed once: the lesson is done";
    StepFrames(2);
    EXPECT_FALSE(heart->tutorialAppearance) << "back to the purchase look";
    EXPECT_TRUE(heart->onboardingPriceRoot->activeSelf());
}

}  // namespace
}  // namespace game
