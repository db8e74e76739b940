// The rule for imposed adverts and the level's advert countdown: a player below the configured level,
// one holding the no-mandatory-ads privilege, or one who closed an advert less than the configured
// interval ago sees none; the countdown page opens at the elimination that reaches its count.
#include "tests/game/Level/Panels/LevelPanelsFixture.h"

#include "game/Core/Cache.h"
#include "game/Economy/UserAssetsController.h"
#include "game/Gifts/UserLevelController.h"
#include "game/Level/Dock/Inventory.h"
#include "game/Store/AdsRuleManager.h"
#include "game/Store/InterstitialAdManager.h"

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

}  // namespace
}  // namespace game
