// The analytics records: each record's keys in the order they are sent, the values that are derived
// (ecpm, the ids of one run, the level's time and ratio, the session's end-only keys and weekdays),
// and the attribution records' text under a comma locale.
#include "game/Core/Cache.h"
#include "game/Core/PlayerGameDataManager.h"
#include "game/Store/AdEventRecords.h"
#include "game/Store/QvbBaseGameEventData.h"
#include "game/Store/QvbClickEventData.h"
#include "game/Store/QvbGameLevelEndEventData.h"
#include "game/Store/QvbGameProgressEventData.h"
#include "game/Store/QvbGameSessionEventData.h"
#include "game/Store/QvbImagePackageEventData.h"
#include "game/Store/QvbLogErrorData.h"
#include "game/Store/QvbLogInfoData.h"
#include "game/Store/QvbNetworkEventData.h"
#include "game/Store/QvbPageEventData.h"
#include "game/Store/QvbPublisher.h"

#include "engine/core/DeviceClock.h"
#include "platform/analytics/AnalyticsService.h"
#include "platform/analytics/ImpressionService.h"
#include "platform/attribution/AttributionService.h"
#include "tests/support/RuntimeFixture.h"

#include <gtest/gtest.h>

#include <locale>
#include <memory>

namespace game {
namespace {

using engine::json::Json;

// Collects keys in the map's own iteration order, so comparing the result with a list checks the
// order as well as the names.
std::vector<std::string> Keys(const Json& map) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : map.items()) keys.push_back(key);
    return keys;
}

// A locale whose decimal separator is a comma, as a German phone's.
struct CommaPunct : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
};

// The run's ids, the level times and the card counts are static and feed the records, so each test
// starts with them cleared; otherwise a record would carry values left by an earlier test.
class QvbRecordTest : public testing_support::RuntimeTest {
  protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        platform::AnalyticsService::Reset();
        platform::AttributionService::Reset();
        platform::ImpressionService::Reset();
        QvbBaseGameEventData::ResetIds();
        // Reset to no value rather than to an empty text. With both times unset, the level's time
        // is reported as 0.
        Cache::Game_cache::level_start_time.reset();
        Cache::Game_cache::level_end_time.reset();
        Cache::Game_cache::total_card_number = 0;
        Cache::Game_cache::clear_card_number = 0;
    }
    void TearDown() override {
        // The global locale belongs to the whole process. Restoring it here covers a test that
        // stops early on an ASSERT, so later tests do not format numbers with a comma.
        std::locale::global(std::locale::classic());
        RuntimeTest::TearDown();
    }
};

// One table holds a record of each kind with the event name and the key list it must send. Adding,
// dropping or moving a key in a record means changing its row here.
TEST_F(QvbRecordTest, EveryRecordSendsItsKeysInOrderUnderItsEventId) {
    QvbADImpEventData imp;
    // The ecpm is 1000 times the revenue, so 0.0125 gives 12.5. The revenue must not be 0, since
    // any factor would then pass the check.
    imp.Revenue = 0.0125;
    QvbADDisplayEventData display;
    // This session is still open, so it sends ten keys. The keys that EndSession adds are covered
    // by the closing-session test.
    QvbGameSessionEventData session("s");
    QvbPackageCompletionEventData package("p");
    struct Case {
        // A borrowed pointer: the records are locals of the test and outlive the table.
        const QvbBaseData* record;
        std::string event;
        std::vector<std::string> keys;
    };
    const QvbLogErrorData error("code", "text");
    const QvbLogInfoData info("code", "text");
    const QvbNetworkReqEventData request;
    const QvbNetworkResEventData response;
    const QvbPageEventData page("Home");
    const QvbClickEventData click(QvbBtnIds::Level_Revive_From_VIP);
    const QvbADRequestEventData adRequest;
    const QvbADInventoryEventData inventory;
    const QvbADClickEventData adClick;
    const QvbGameLevelEndEventData levelEnd;
    const QvbGamePropUsedEventData prop;
    const QvbAFAdRevenueEventData afRevenue;
    const QvbAFNewPurchaseEventData afPurchase;
    const QvbImagePackageEventData imagePackage("p", "open");
    const QvbGameProgressEventData progress("p", 1, 2, GamePlayAction::ChapterEnter);
    // Shared by AdImp and AdDisplayed, which must send the same keys in the same order.
    const std::vector<std::string> impKeys = {"ad_type", "placem_entId", "network_firmId", "ecpm",
                                              "revenue", "currency",     "ad_scene"};
    const Case cases[] = {
        {&error, "LogError", {"code", "error"}},
        {&info, "LogInfo", {"code", "msg", "duration"}},
        {&request, "NRequest", {"client_time", "type", "lang", "sim"}},
        {&response, "NResponse", {"code"}},
        {&page, "PageAccess", {"page_name"}},
        {&click, "ClickPMD", {"btn_name"}},
        {&adRequest, "AdRequest", {"ad_type", "ad_scene"}},
        {&inventory, "AdInventory", {"ad_type", "placem_entId", "network_firmId"}},
        {&imp, "AdImp", impKeys},
        {&display, "AdDisplayed", impKeys},
        {&adClick, "AdClick", {"ad_type", "placem_entId", "network_firmId"}},
        {&levelEnd,
         "LevelEnd",
         {"game_id", "level_id", "revive_prop_times", "level_pass", "exp", "complete_ratio", "complete_count",
          "level_time"}},
        {&prop, "PropUsed", {"game_id", "level_id", "prop_type", "prop_from"}},
        {&afRevenue, "AFAdRevenue", {"af_revenue", "af_currency", "customer_user_id"}},
        {&afPurchase, "AFNewPurchase", {"af_revenue", "af_currency", "customer_user_id"}},
        {&imagePackage, "ImagePackageEvent", {"package_id", "package_action"}},
        {&progress,
         "GameProgressEvent",
         {"package_id", "chapter_id", "section_id", "play_action", "score", "time_spent_seconds",
          "attempt_count", "is_success", "total_levels", "stars_earned", "resurrection"}},
        {&session,
         "GameSessionEvent",
         {"session_id", "session_start_time", "total_play_time_seconds", "last_package_id", "last_chapter_id",
          "last_section_id", "chapters_completed", "chapters_attempted", "total_score",
          "total_stars_earned"}},
        {&package,
         "PackageCompletionEvent",
         {"package_id", "total_chapters", "completed_chapters", "total_levels", "completed_levels",
          "total_stars", "stars_earned", "first_play_time", "completion_time", "is_fully_completed"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        EXPECT_EQ(QvbEventName(c.record->GetEventName()), c.event);
        EXPECT_EQ(Keys(c.record->ToDictionary()), c.keys);
    }
    // Pins the enumerator's number. Adding a name ahead of it without explicit values would shift
    // it and fail here.
    EXPECT_EQ(static_cast<int>(QvbIds::GameSessionEvent), 29);
    EXPECT_EQ(click.ToDictionary().at("btn_name"), "Level_Revive_From_VIP");
    EXPECT_EQ(request.ToDictionary().at("sim"), false);
    const Json impMap = imp.ToDictionary();
    EXPECT_DOUBLE_EQ(impMap.at("ecpm").get<double>(), 1000 * impMap.at("revenue").get<double>());
    EXPECT_EQ(impMap.at("currency"), "USD");
    // This record's map is empty because its data do not travel through ToDictionary; DoFireEvent
    // sends them to the impression service.
    EXPECT_EQ(QVB_FB_AdImpEventData().ToDictionary(), Json::object());
}

// Follows one run across two levels on a fixed clock. New record objects are built at each stage,
// so ids that stay the same must be kept outside the records.
TEST_F(QvbRecordTest, TheGameIdStaysTheLevelIdChangesPerLevelAndTheRatioIsTheShareCleared) {
    // An id is the UTC time written as digits down to the millisecond: 2026-12-29 03:04:05.678
    // gives 20261229030405678. The test needs a fixed clock to know it in advance.
    engine::DeviceClock::SetUtcNow(engine::DateTime(2026, 12, 29, 3, 4, 5, 678, engine::DateTimeKind::Utc));
    QvbGameLevelEndEventData levelEnd;
    // The first map fixes both ids at the same moment, so they are equal here. The level times are
    // unset and the card total is 0, so time and ratio are both 0.
    Json first = levelEnd.ToDictionary();
    EXPECT_EQ(first.at("game_id"), "20261229030405678");
    EXPECT_EQ(first.at("level_id"), "20261229030405678");
    EXPECT_EQ(first.at("level_time"), 0);
    EXPECT_EQ(first.at("complete_ratio"), 0.0);

    // The clock moves on two seconds, so an id made afresh for the next record would differ from
    // the first one.
    StepSeconds(2.0);
    // The level's time comes from these two texts and not from the clock: 03:00:00 to 03:01:40 is
    // 100 seconds.
    Cache::Game_cache::level_start_time = "2026-12-29 03:00:00";
    Cache::Game_cache::level_end_time = "2026-12-29 03:01:40";
    Json same = QvbGameLevelEndEventData().ToDictionary();
    EXPECT_EQ(same.at("game_id"), first.at("game_id"));
    EXPECT_EQ(same.at("level_id"), first.at("level_id")) << "the same level until the next one starts";
    EXPECT_EQ(same.at("level_time"), 100);

    // The next level starts (GameManager makes its id): the game session stays.
    QvbBaseGameEventData::UpdateLevelSessionId();
    // The clock now reads 03:04:07.678, so the new level id ends in 07678 while the game id still
    // ends in 05678.
    Json next = QvbGameLevelEndEventData().ToDictionary();
    EXPECT_EQ(next.at("game_id"), first.at("game_id"));
    EXPECT_EQ(next.at("level_id"), "20261229030407678");

    // The share of the cards cleared, not an integer division that reads 0 until the last card.
    struct Row {
        int cleared, total;
        double ratio;
    };
    // 29 of 30 gives about 0.967, where integer division would give 0, and 1 of 4 gives 0.25. A
    // total of 0 must give a ratio of 0 instead of a division by zero, while complete_count still
    // reports the 5 cleared.
    for (const Row& row :
         {Row{29, 30, 29.0 / 30.0}, Row{1, 4, 0.25}, Row{30, 30, 1.0}, Row{0, 30, 0.0}, Row{5, 0, 0.0}}) {
        SCOPED_TRACE(row.cleared);
        Cache::Game_cache::total_card_number = row.total;
        Cache::Game_cache::clear_card_number = row.cleared;
        Json map = QvbGameLevelEndEventData().ToDictionary();
        EXPECT_DOUBLE_EQ(map.at("complete_ratio").get<double>(), row.ratio);
        EXPECT_EQ(map.at("complete_count"), row.cleared);
    }
}

// The session runs across midnight, so the date, the day, the hour and the weekday of its end all
// differ from those of its start, and a mix-up of the two would show.
TEST_F(QvbRecordTest, TheClosingSessionAddsTheEndAndTheDateBreakdownWithSundayAsZero) {
    // 2026-12-27 was a Sunday.
    engine::DeviceClock::SetUtcNow(engine::DateTime(2026, 12, 27, 23, 59, 0, engine::DateTimeKind::Utc));
    // The start time is taken when the record is constructed, so the clock has to be set first.
    // 120 s from 23:59:00 on Sunday leads to 00:01:00 on Monday.
    QvbGameSessionEventData session("id");
    // Building the map while the session is open must neither add the end keys nor keep EndSession
    // from adding them later.
    EXPECT_FALSE(session.ToDictionary().contains("exit_reason"));
    StepSeconds(120.0, 1.0f);
    session.EndSession("OnApplicationQuit");
    Json map = session.ToDictionary();
    const std::vector<std::string> endKeys = {
        "session_end_time",    "exit_reason",        "session_start_date", "session_start_year",
        "session_start_month", "session_start_day",  "session_start_hour", "session_start_weekday",
        "session_end_date",    "session_end_year",   "session_end_month",  "session_end_day",
        "session_end_hour",    "session_end_weekday"};
    std::vector<std::string> keys = Keys(map);
    // An ASSERT, because the next line steps ten places into the list and needs at least that many
    // keys. The full map has 10 opening keys and 14 end keys, 24 in all.
    ASSERT_EQ(keys.size(), 10u + endKeys.size());
    EXPECT_EQ(std::vector<std::string>(keys.begin() + 10, keys.end()), endKeys);
    EXPECT_EQ(map.at("session_start_time"), "2026-12-27 23:59:00");
    EXPECT_EQ(map.at("session_end_time"), "2026-12-28 00:01:00");
    EXPECT_EQ(map.at("exit_reason"), "OnApplicationQuit");
    // Weekdays count from Sunday as 0, so the Monday on which the session ends is 1.
    EXPECT_EQ(map.at("session_start_weekday"), 0);
    EXPECT_EQ(map.at("session_end_weekday"), 1);
    EXPECT_EQ(map.at("session_end_date"), "2026-12-28");
    EXPECT_EQ(map.at("session_start_hour"), 23);
}

// Publishes both attribution records under a comma locale, first for a player without an id and
// then for one with an id.
TEST_F(QvbRecordTest, AttributionRecordsSendInvariantTextAndNoCustomerIdWithoutAPlayer) {
    // The locale takes ownership of the facet, so it is not deleted here. A stream that follows
    // the global locale would now write 0.5 as "0,5", which the attribution values must not
    // contain.
    std::locale::global(std::locale(std::locale::classic(), new CommaPunct));
    PlayerGameDataManager::Instance().SetUserData(std::make_shared<PlayerData>());  // no id yet
    QvbAFAdRevenueEventData revenue;
    revenue.Revenue = 0.5;
    QvbPublisher::PublishEvent(revenue);
    QvbAFNewPurchaseEventData purchase;
    purchase.Revenue = 1.25;
    QvbPublisher::PublishEvent(purchase);
    const auto& logged = platform::AttributionService::LoggedEvents();
    ASSERT_EQ(logged.size(), 2u);
    // The whole map is compared, so a customer_user_id entry, even an empty one, would fail here.
    EXPECT_EQ(logged[0].second,
              (platform::AttributionService::Values{{"af_currency", "USD"}, {"af_revenue", "0.5"}}));
    EXPECT_EQ(logged[1].second.at("af_revenue"), "1.25");
    EXPECT_FALSE(logged[1].second.contains("customer_user_id"));

    auto player = std::make_shared<PlayerData>();
    player->Id = "player-42";
    PlayerGameDataManager::Instance().SetUserData(player);
    // The same record object is published again without being changed. The id appears now because
    // the player is read when the map is built and not when the record is constructed.
    QvbPublisher::PublishEvent(revenue);
    EXPECT_EQ(platform::AttributionService::LoggedEvents().back().second.at("customer_user_id"), "player-42");
    // The log names the event, never the player.
    EXPECT_EQ(log_->Count("player-42"), 0);
    // The key stays in the log line with its value redacted, so the line still shows that an id
    // was sent.
    EXPECT_GE(log_->Count("\"customer_user_id\":\"<redacted>\""), 1);
    EXPECT_TRUE(platform::AnalyticsService::TrackedEvents().empty());
}

// Fires the record directly instead of handing it to QvbPublisher. The empty analytics list and
// the absence of any publisher log line show that neither was involved.
TEST_F(QvbRecordTest, TheImpressionGoesStraightToTheSecondServiceWithItsSixParameters) {
    QVB_FB_AdImpEventData impression;
    impression.impressionData.network_name = "Sim";
    impression.impressionData.adunit_id = "unit";
    impression.impressionData.adunit_format = "REWARDED";
    impression.impressionData.publisher_revenue = 0.02;
    impression.DoFireEvent();
    auto logged = platform::ImpressionService::LoggedEvents();
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0].first, "ad_impression");
    // The key list is checked in order. It has six entries although four fields were filled in,
    // because the record adds the platform and the currency itself.
    EXPECT_EQ(Keys(logged[0].second), (std::vector<std::string>{"ad_platform", "ad_source", "ad_unit_name",
                                                                "ad_format", "value", "currency"}));
    EXPECT_EQ(logged[0].second.at("ad_platform"), "AppLovin");
    EXPECT_DOUBLE_EQ(logged[0].second.at("value").get<double>(), 0.02);
    EXPECT_TRUE(platform::AnalyticsService::TrackedEvents().empty());
    EXPECT_EQ(log_->Count("[QvbPublisher]"), 0);
}

}  // namespace
}  // namespace game
