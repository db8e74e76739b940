// The rule for imposed adverts and the level's advert countdown: a player below the configured level,
// one holding the no-mandatory-ads privilege, or one who closed an advert less than the configured
// interval ago sees none; the countdown page opens at the elimination that reaches its count.
#include "tests/game/Level/Panels/LevelPanelsFixture.h"

#include "game/Core/Cache.h"
#include "game/Economy/UserAssetsController.h"
#include "game/Gifts/UserLevelController.h"
#include "game/Level/Dock/Inventory.h"
#include "game/Store/AdsRuleManager.h"
#include "game/Onboarding/GameplayPause.h"
#include "game/Store/InterstitialAdManager.h"

#include "platform/ads/AdSdk.h"
#include "platform/ads/AdSdkSimulator.h"
#include "platform/ads/AdSimulatorSettings.h"

#include "engine/core/DeviceClock.h"
#include "engine/resources/Resources.h"

#include <fstream>
#include <map>

namespace game {
namespace {

class CountdownAdvertTest : public level_panels_testing::LevelPanelsTest {
  protected:
    // The shipped advert rules with the countdown's triggers replaced, as the cached copy the level's
    // start loads (a loaded configuration is not read again).
    static void CountdownEvery(int startNumber, int eliminated, int seconds) {
        std::ifstream in(engine::Resources::ContentDir() / "Json/Ads/0.json");
        nlohmann::json ads = nlohmann::json::parse(in);
        ads["GameAdConfig"] = {
            {"StartNuber", startNumber}, {"EliminatedElements", eliminated}, {"PlayingSeconds", seconds}};
        engine::Storage::Prefs().SetString(AppConfig::Data().AdConfig.StorageKey(), ads.dump());
    }
};

TEST_F(CountdownAdvertTest, TheGeneralRuleNeedsALevelOfFourNoPrivilegeAndTheIntervalSinceTheLastAdvert) {
    Start();
    AppConfig::Manager().MarkReadyForTesting();
    const auto passive = InterstitialOpenType::Passive;
    EXPECT_FALSE(AdsRuleManager::CanShowAd(passive)) << "a new player is below level 4";
    ASSERT_TRUE(UserLevelController::GrowExp(800, {}));  // level 5
    EXPECT_TRUE(AdsRuleManager::CanShowAd(passive));

    // The interval of 60 s counts from the last advert that closed, of any kind.
    const engine::DateTime closed = engine::DateTime::UtcNow();
    engine::DeviceClock::SetUtcNow(closed);
    AdsRuleManager::UpdateAdLastShowTime(AdType::Rewarded);
    struct Case {
        double after;
        bool allowed;
        const char* line;
    };
    for (const Case& c : {Case{59.5, false, " 检查广告间隔时间（秒）: 间隔时间:59.5  配置间隔：60 返回false"},
                          Case{60, true, " 检查广告间隔时间（秒）: 间隔时间:60  配置间隔：60 返回true"}}) {
        SCOPED_TRACE(c.after);
        engine::DeviceClock::SetUtcNow(closed + engine::TimeSpan::FromSeconds(c.after));
        EXPECT_EQ(AdsRuleManager::CanShowAd(passive), c.allowed);
        EXPECT_EQ(log_->Count(c.line, engine::LogLevel::Warning), 1);
    }

    // The privilege stops imposed adverts only; an advert the player asks for keeps the general rule.
    ASSERT_TRUE(UserAssetsController::AddUserAssetsPrivilegeDatas(
        "NoMandatoryAds", engine::DateTime::UtcNow() + engine::TimeSpan::FromDays(30), ServiceType::FreeAd));
    EXPECT_FALSE(AdsRuleManager::CanShowAd(passive));
    EXPECT_TRUE(AdsRuleManager::CanShowAd(InterstitialOpenType::Active));
}

TEST_F(CountdownAdvertTest, TheCountdownOpensAtTheEliminationThatReachesItsCountNotAtTheHudsNextSecond) {
    levelOptions_.gifts = {{1001, 9}, {1002, 9}, {1003, 9}};
    levelOptions_.totalModels = 27;
    CountdownEvery(6, 9, 0);  // after 15 gifts, then 24
    Start();
    AppConfig::Manager().MarkReadyForTesting();
    ASSERT_TRUE(UserLevelController::GrowExp(800, {}));
    InterstitialAdManager::SetReadyForTests(true);
    Step(70);  // the HUD's checks see nothing due
    ASSERT_FALSE(Shown(LAYERS::COUNTDOWN));

    Inventory* dock = Inventory::Existing();
    ASSERT_NE(dock, nullptr);
    int opensAt = -1;
    std::map<int, int> tapped;
    for (int triple = 1; triple <= 5 && opensAt < 0; ++triple) {
        // Three of one kind, then the frames of the merge, watching for the page.
        const int kind = 1000 + (triple - 1) % 3 + 1;
        int taken = 0;
        for (ElementPrefab* gift : Gifts()) {
            if (taken == 3) break;
            if (gift->id != kind || gift->isMovingToDock) continue;
            TapGift(gift);
            Step(2);
            ++taken;
        }
        ASSERT_EQ(taken, 3);
        const int before = Cache::Game_cache::clear_card_number;
        for (int frame = 0; frame < 240 && Cache::Game_cache::clear_card_number == before; ++frame) Step();
        ASSERT_EQ(Cache::Game_cache::clear_card_number, before + 3) << "triple " << triple;
        if (Shown(LAYERS::COUNTDOWN)) opensAt = Cache::Game_cache::clear_card_number;
        StepSeconds(1.2f);
        if (opensAt < 0) {
            EXPECT_FALSE(Shown(LAYERS::COUNTDOWN)) << "nothing due at " << before + 3;
        }
    }
    EXPECT_EQ(opensAt, 15) << "opened in the frame of the fifth elimination";
}

// One elimination asks the rule once: the interval since the last advert is checked (and logged) once.
TEST_F(CountdownAdvertTest, OneEliminationChecksTheAdvertIntervalOnce) {
    levelOptions_.gifts = {{1001, 9}, {1002, 9}, {1003, 9}};
    levelOptions_.totalModels = 27;
    Start();
    AdvertEligiblePlayer();
    // An advert closed a minute ago: the interval counts, and has passed.
    const engine::DateTime closed = engine::DateTime::UtcNow();
    engine::DeviceClock::SetUtcNow(closed);
    AdsRuleManager::UpdateAdLastShowTime(AdType::Rewarded);
    engine::DeviceClock::SetUtcNow(closed + engine::TimeSpan::FromSeconds(61));
    // The HUD's own once-a-second ask stands still meanwhile; the dock's merge does not.
    int owner = 0;
    GameplayPause::Set(&owner, OnboardingPause::Timers);
    log_->Clear();
    int taken = 0;
    for (ElementPrefab* gift : Gifts()) {
        if (taken == 3) break;
        if (gift->id != 1001) continue;
        TapGift(gift);
        Step(2);
        ++taken;
    }
    ASSERT_EQ(taken, 3);
    for (int frame = 0; frame < 240 && Cache::Game_cache::clear_card_number < 3; ++frame) Step();
    ASSERT_EQ(Cache::Game_cache::clear_card_number, 3);
    Step(10);
    GameplayPause::Release(&owner);
    EXPECT_EQ(log_->Count("检查广告间隔时间", engine::LogLevel::Warning), 1);
}

}  // namespace
}  // namespace game

namespace game {
namespace {

class AdvertRulesInLevelTest : public level_panels_testing::LevelPanelsTest {
  protected:
    void SetUp() override {
        LevelPanelsTest::SetUp();
        platform::AdSimulatorSettings fast;
        fast.interstitialDuration = 30;
        fast.loadDelay = 0.1f;
        platform::AdSimulatorSettings::SetCurrent(fast);
        platform::AdSdk::Reset();
        platform::AdSdkSimulator::SetDrawForTests([] { return 0.5f; });
        AdsRuleManager::ResetForTests();
        GameplayPause::Reset();
    }
    void TearDown() override {
        InterstitialAdManager::ResetForTests();
        platform::AdSdk::Reset();
        platform::AdSimulatorSettings::Reset();
        platform::AdSdkSimulator::SetDrawForTests({});
        LevelPanelsTest::TearDown();
    }
    // The shipped advert rules without the per-place switches, as the cached copy the level loads.
    static void WithoutInterstitialSwitches() {
        std::ifstream in(engine::Resources::ContentDir() / "Json/Ads/0.json");
        nlohmann::json ads = nlohmann::json::parse(in);
        ads.erase("InterstitialAdConfig");
        engine::Storage::Prefs().SetString(AppConfig::Data().AdConfig.StorageKey(), ads.dump());
    }
};

TEST_F(AdvertRulesInLevelTest,
       AdsRuleManagerWithoutInterstitialSwitchesKeepsOnlyTheCountdownAndNoIntervalBeforeAClose) {
    WithoutInterstitialSwitches();
    Start();
    AdvertEligiblePlayer();
    log_->Clear();
    EXPECT_TRUE(AdsRuleManager::CanShowAd(InterstitialOpenType::Passive));
    EXPECT_EQ(log_->Count("检查广告间隔时间"), 0) << "no interval before the first close of the run";
    struct Case {
        AdStage stage;
        bool allowed;
    };
    for (const Case& c : {Case{AdStage::GameWinAutoAd, false}, Case{AdStage::GameFaild, false},
                          Case{AdStage::GameWinDownLoadImage, false}, Case{AdStage::AdCountDown, true}}) {
        SCOPED_TRACE(engine::json::EnumName(c.stage));
        EXPECT_EQ(AdsRuleManager::CanShowInterstitial(c.stage), c.allowed);
    }
}

TEST_F(AdvertRulesInLevelTest,
       InterstitialAdValidityLostBeforeSubmitAndAnUnreportedDisplayBothReleaseThePause) {
    Start();
    AdvertEligiblePlayer();
    InterstitialAdManager::InitializeInterstitialAds();
    // The level's session again, now that the player is one imposed adverts are for: it preloads one.
    InterstitialAdManager::BeginGameSession([] { return true; });
    StepSeconds(3.5);
    ASSERT_TRUE(InterstitialAdManager::AnyReady());
    std::vector<std::pair<AdStatus, std::string>> calls;
    auto callback = [&calls](AdStatus s, const std::string& m, double) { calls.emplace_back(s, m); };

    // Valid when asked, no longer at the submit (the player left the panel).
    int asked = 0;
    InterstitialAdManager::ShowInterstitialAd(callback, AdStage::AdCountDown, std::nullopt,
                                              [&asked] { return ++asked == 1; });
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls.back(), std::make_pair(AdStatus::Skipped, std::string("插屏展示条件已变化")));
    EXPECT_FALSE(InterstitialAdManager::AnyShowing());
    EXPECT_FALSE(GameplayPause::FullPaused());

    // The SDK never reports the display: after 15 s of real time the request ends, time runs again.
    calls.clear();
    platform::AdSdk::Interstitial().onAdShowEvent.Clear();
    InterstitialAdManager::ShowInterstitialAd(callback, AdStage::AdCountDown, std::nullopt, nullptr);
    EXPECT_TRUE(GameplayPause::FullPaused());
    StepSeconds(14.5);
    EXPECT_TRUE(InterstitialAdManager::AnyShowing());
    StepSeconds(0.7);
    EXPECT_FALSE(InterstitialAdManager::AnyShowing());
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back(), std::make_pair(AdStatus::ShowFailed, std::string("插屏展示回调超时")));
    EXPECT_FALSE(GameplayPause::FullPaused());
}

}  // namespace
}  // namespace game
