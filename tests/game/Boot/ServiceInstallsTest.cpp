// The services installed at start-up actually answer: the failed-level record of the game-over
// event, the analytics super properties after an asset change, the player's experience at a level
// start and the analytics device id; and the analytics event names as they are sent.
#include "game/Boot/ServiceInstalls.h"
#include "game/Core/AnalyticsDeviceId.h"
#include "game/Core/Cache.h"
#include "game/Core/EventManager.h"
#include "game/Core/EventManagerServices.h"
#include "game/Economy/UserAssetsController.h"
#include "game/Economy/UserAssetsManager.h"
#include "game/Gifts/LocalUserLevelManager.h"
#include "game/Store/QvbIds.h"

#include "platform/analytics/AnalyticsService.h"
#include "tests/support/RuntimeFixture.h"

#include <gtest/gtest.h>

namespace game {
namespace {

// Each test calls a game entry point and then reads what reached the static analytics service, the
// cache or the device id, so a hook that was not installed shows up as a missing or wrong value.
// The fixture clears these process-wide statics before ServiceInstalls::Install and again after
// the test, so neither hooks nor recorded events pass from one test to the next. Expected values
// count from that cleared state. The event-name test at the end needs no services and therefore
// does without the fixture.
class ServiceInstallsTest : public testing_support::RuntimeTest {
  protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        // Clearing comes before Install, because the same resets afterwards would take out the
        // hooks that Install has just set.
        Clear();
        ServiceInstalls::Install();
    }
    void TearDown() override {
        Clear();
        RuntimeTest::TearDown();
    }
    static void Clear() {
        EventManagerServices::Reset();
        AnalyticsDeviceId::SetSource(nullptr);
        Cache::ResetForTests();
        platform::AnalyticsService::Reset();
        UserAssetsManager::Instance().ResetCacheForTests();
        LocalUserLevelManager::Instance().ResetForTests();
    }
};

TEST_F(ServiceInstallsTest, AGameOverPublishesTheFailedLevelRecord) {
    EventManager::GameOver(false);
    EXPECT_EQ(Cache::Game_cache::game_status, "FAIL");
    const auto& events = platform::AnalyticsService::TrackedEvents();
    ASSERT_FALSE(events.empty());
    // Only the newest event is examined, so events tracked earlier do not matter; the assertion
    // above keeps back() from being called on an empty list.
    const auto& last = events.back();
    EXPECT_EQ(last.name, "GameProgressEvent");
    EXPECT_EQ(last.properties.at("play_action"), "LevelFailed");
    EXPECT_EQ(last.properties.at("is_success"), false);
    EXPECT_EQ(last.properties.at("score"), 0);
    EXPECT_GE(platform::AnalyticsService::FlushCount(), 1);
}

TEST_F(ServiceInstallsTest, AnAssetChangeRefreshesTheSuperProperties) {
    UserAssetsManager::Instance().Init();
    UserAssetsController::AddUserAssetsCurrencyDatas(CURRENCY::COIN, 30, GetRewardWay::TEST);
    const auto& props = platform::AnalyticsService::SuperProperties();
    ASSERT_TRUE(props.contains("coins")) << props.dump();
    // The expected amount is read back from the controller instead of being written as 30, so a
    // starting balance does not upset the test.
    EXPECT_EQ(props.at("coins"), UserAssetsController::GetUserAssetsCurrencyDatas(CURRENCY::COIN));
    EXPECT_EQ(props.at("user_vip"), "None");
    EXPECT_EQ(props.at("user_type"), "O");
    EXPECT_EQ(props.at("channel"), "gp");
    // The order counts, not just the set. "channel" is known to be present from the check above,
    // and it can only match at the eighth place, so a missing key fails as well.
    const char* keys[] = {"user_id", "coins",    "user_level", "gems",
                          "user_hp", "user_vip", "user_type",  "channel"};
    std::size_t i = 0;
    for (const auto& [key, value] : props.items()) {
        // Stops at a ninth key, which would otherwise read past the end of the array.
        ASSERT_LT(i, std::size(keys));
        EXPECT_EQ(key, keys[i++]);
    }
}

TEST_F(ServiceInstallsTest, ALevelStartCopiesThePlayersSavedExperience) {
    // The experience has to grow before InitCacheData, which copies the value as it stands at that
    // moment.
    LocalUserLevelManager::Instance().GrowExp(40);
    Cache::InitCacheData();
    EXPECT_EQ(Cache::Game_cache::current_UserExp, 40);
}

TEST_F(ServiceInstallsTest, TheDeviceIdIsMadeOnceAndKept) {
    auto first = AnalyticsDeviceId::Get();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->size(), 32u);
    EXPECT_EQ(AnalyticsDeviceId::Get(), first);
}

TEST(QvbIdsTest, EventNamesAreSentAsSpelledWithTheirFixedNumbers) {
    struct Case {
        QvbIds id;
        int number;
        const char* name;
    };
    const Case cases[] = {
        {QvbIds::LogError, 0, "LogError"},           {QvbIds::ClickPMD, 6, "ClickPMD"},
        {QvbIds::LevelPassed, 20, "LevelPassed"},    {QvbIds::AFAdRevenue, 23, "AFAdRevenue"},
        {QvbIds::ImageEvent, 25, "ImageEvent"},      {QvbIds::HomeTab, 31, "HomeTab"},
        {QvbIds::ad_impression, 32, "ad_impression"}};
    for (const Case& c : cases) {
        EXPECT_EQ(static_cast<int>(c.id), c.number) << c.name;
        EXPECT_EQ(QvbEventName(c.id), c.name);
    }
    // A number without a name is sent as its decimal digits, not as an empty string.
    EXPECT_EQ(QvbEventName(static_cast<QvbIds>(21)), "21");  // reserved: no name
}

}  // namespace
}  // namespace game
