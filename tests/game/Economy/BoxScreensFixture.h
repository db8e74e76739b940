// The home scene's screens with the mystery gift box's layouts, over a box configuration of the test's
// own (or the built-in one), a fresh asset store and box-opening log, and the advert stand-in reset.
#pragma once

#include "game/Economy/BoxBlindShowView.h"
#include "game/Economy/OpenBoxView.h"
#include "game/Economy/RewardController.h"
#include "game/Economy/RewardManager.h"
#include "game/Economy/UserAssetsController.h"
#include "game/Economy/UserAssetsManager.h"
#include "game/Economy/UserOpenBoxManager.h"
#include "game/Core/Utils.h"
#include "game/Onboarding/OnboardingDrawEntitlements.h"
#include "game/Onboarding/OnboardingGrowth.h"
#include "tests/support/OnboardingFakes.h"
#include "game/Store/RewardedAdManager.h"

#include "platform/ads/AdSdk.h"
#include "platform/ads/AdSimulatorSettings.h"
#include "tests/game/Economy/RewardScreensFixture.h"

#include "engine/core/DeviceClock.h"
#include "engine/storage/Storage.h"

#include <string>

namespace box_testing {

class BoxScreensTest : public reward_testing::RewardScreensTest {
  protected:
    void SetUp() override {
        Forget();
        RewardScreensTest::SetUp();
        game::UserAssetsController::Init();
    }
    void TearDown() override {
        Forget();
        platform::AdSdk::Reset();
        platform::AdSimulatorSettings::Reset();
        RewardScreensTest::TearDown();
    }
    // Rewarded adverts run against the simulator: a short advert that runs out counts as watched.
    static void StartAdverts() {
        platform::AdSimulatorSettings fast;
        fast.rewardAdDuration = 1;
        platform::AdSimulatorSettings::SetCurrent(fast);
        platform::AdSdk::Reset();
        game::RewardedAdManager::InitializeRewardedAds();
    }
    static void Forget() {
        game::UserAssetsManager::Instance().ResetCacheForTests();
        game::UserOpenBoxManager::Instance().ResetForTests();
        game::RewardManager::Instance().ResetForTests();
        game::OnboardingGrowth::Reset();
        game::OnboardingFailureGrowth::Reset();
        game::RewardedAdManager::ResetForTests();
        game::Utils::ResetServerClock();
    }
    // A common configuration of the test's own, loaded as the boot loads its cached copy; empty: the
    // built-in file.
    virtual std::string Config() const { return {}; }
    void BeforeConfig() override {
        const std::string text = Config();
        if (!text.empty())
            engine::Storage::Prefs().SetString(game::AppConfig::Data().GameCommonConfig.StorageKey(), text);
    }
    static void Give(game::CURRENCY currency, int amount) {
        game::UserAssetsController::AddUserAssetsCurrencyDatas(currency, amount, game::GetRewardWay::NONE);
    }
    static int Balance(game::CURRENCY currency) {
        return game::UserAssetsController::GetUserAssetsCurrencyDatas(currency);
    }
    // A new process on the same folder.
    static void Restart() {
        engine::Storage::Close();
        game::UserAssetsManager::Instance().ResetCacheForTests();
    }
    static std::size_t Openings() { return game::RewardController::GetUserOpenBoxDatas().size(); }

    game::OpenBoxView* Opener() { return ScreenView<game::OpenBoxView>(game::LAYERS::OpenBoxView); }
    game::BoxBlindShowView* Details() {
        return ScreenView<game::BoxBlindShowView>(game::LAYERS::BoxShowPage);
    }
    bool Shown(game::LAYERS lay) { return pages_->IsLayerActive(lay); }
    // Opens the box-opening screen with a paid request, as the details screen does.
    void Request(game::LotteryType type, int boxId, int times) {
        pages_->Open(game::LAYERS::OpenBoxView, true, false, {}, [=](engine::Transform* layer) {
            layer->gameObject()->GetComponent<game::OpenBoxView>()->SetData(type, boxId, times);
        });
    }
};

}  // namespace box_testing
