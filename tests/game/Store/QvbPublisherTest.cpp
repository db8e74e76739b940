// Publishing analytics events: the route by name, what each route does with null values, and a record
// whose map cannot be built reported as a failure rather than thrown.
#include "game/Store/QvbPublisher.h"

#include "platform/analytics/AnalyticsService.h"
#include "platform/attribution/AttributionService.h"
#include "tests/support/RuntimeFixture.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace game {
namespace {

// A record with one value of each kind the routes treat differently: a number, a null and a
// boolean. With broken set, ToDictionary throws before any map exists, which stands for a record
// that cannot be built.
class Record : public QvbBaseData {
  public:
    explicit Record(QvbIds id, bool broken = false) : id_(id), broken_(broken) {}
    [[nodiscard]] QvbIds GetEventName() const override { return id_; }
    [[nodiscard]] engine::json::Json ToDictionary() const override {
        if (broken_) throw std::runtime_error("no map");
        engine::json::Json map = engine::json::Json::object();
        map["revenue"] = 1.5;
        map["network"] = nullptr;
        map["first"] = true;
        return map;
    }

  private:
    QvbIds id_;
    bool broken_;
};

// Both services keep their events in static state. Clearing them before each test lets the tests
// check exact counts, including that the other route received nothing.
class QvbPublisherTest : public testing_support::RuntimeTest {
  protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        platform::AnalyticsService::Reset();
        platform::AttributionService::Reset();
    }
};

// Publishes the same three values by both routes, so the differences in the result come from the
// route and not from the data.
TEST_F(QvbPublisherTest, AttributionNamesGoThereAsTextWithoutNullsAndTheRestToAnalyticsFlushed) {
    // Starts empty rather than false, so comparing it with a value also proves that the callback
    // ran before PublishEvent returned.
    std::optional<bool> ok;
    QvbPublisher::PublishEvent(Record(QvbIds::AFAdRevenue), [&](bool b) { ok = b; });
    EXPECT_EQ(ok, true);
    ASSERT_EQ(platform::AttributionService::LoggedEvents().size(), 1u);
    const auto [name, values] = platform::AttributionService::LoggedEvents().front();
    EXPECT_EQ(name, "AFAdRevenue");
    // Three values go in and two come out: 1.5 becomes "1.5", true becomes "True" with a capital
    // T, and the null "network" is dropped with its key.
    EXPECT_EQ(values, (platform::AttributionService::Values{{"first", "True"}, {"revenue", "1.5"}}));
    EXPECT_TRUE(platform::AnalyticsService::TrackedEvents().empty());

    QvbPublisher::PublishEvent(Record(QvbIds::AdImp));
    ASSERT_EQ(platform::AnalyticsService::TrackedEvents().size(), 1u);
    const auto tracked = platform::AnalyticsService::TrackedEvents().front();
    EXPECT_EQ(tracked.name, "AdImp");
    EXPECT_TRUE(tracked.properties.at("network").is_null());  // the analytics route keeps nulls
    // Two events have been published so far and one flush counted, so the attribution route did
    // not flush analytics.
    EXPECT_EQ(platform::AnalyticsService::FlushCount(), 1);

    QvbPublisher::PublishEvent(QvbIds::AdLog, std::nullopt);  // no map: sent with no properties
    EXPECT_EQ(platform::AnalyticsService::TrackedEvents().back().name, "AdLog");
    EXPECT_TRUE(platform::AnalyticsService::TrackedEvents().back().properties.empty());
    EXPECT_EQ(log_->Count("[QvbPublisher] event: AdLog, Data: null"), 1);
}

TEST_F(QvbPublisherTest, ARecordWhoseMapFailsIsLoggedAndAnsweredFalse) {
    std::optional<bool> ok;
    // The map is built inside PublishEvent, so the exception from ToDictionary is caught there:
    // the caller gets false through the callback and the log gets an error line.
    QvbPublisher::PublishEvent(Record(QvbIds::LevelEnd, true), [&](bool b) { ok = b; });
    EXPECT_EQ(ok, false);
    EXPECT_EQ(log_->Count("[QvbPublisher]#####################Error publish event: LevelEnd, Error:",
                          engine::LogLevel::Error),
              1);
    EXPECT_TRUE(platform::AnalyticsService::TrackedEvents().empty());

    // A caller's answer that throws stays inside the publisher, after the event went out.
    for (bool fails : {false, true}) {
        // The first pass sends its event and calls back with true; the second fails on the map and
        // calls back with false. The callback throws in both, so two callback errors are logged,
        // while the tracked events grow by one only.
        EXPECT_NO_THROW(QvbPublisher::PublishEvent(Record(QvbIds::LevelEnd, fails),
                                                   [](bool) { throw std::runtime_error("caller broke"); }));
    }
    EXPECT_EQ(
        log_->Count("[QvbPublisher]#####################Error in the callback of event: LevelEnd, Error: ",
                    engine::LogLevel::Error),
        2);
    // The text of the caller's exception is part of the error line, once for each pass.
    EXPECT_EQ(log_->Count("caller broke", engine::LogLevel::Error), 2);
    EXPECT_EQ(platform::AnalyticsService::TrackedEvents().size(), 1u);
}

TEST_F(QvbPublisherTest, EachNameTakesItsRouteAndLogLinesNameNoPlayer) {
    struct Case {
        QvbIds id;
        bool attribution;
    };
    // The two names that start with AF belong to attribution. Other advert names, such as
    // ad_impression and AdFreeLog, go to analytics.
    const Case cases[] = {{QvbIds::AFAdRevenue, true}, {QvbIds::AFNewPurchase, true},
                          {QvbIds::LogError, false},   {QvbIds::ad_impression, false},
                          {QvbIds::AdFreeLog, false},  {QvbIds::GameSessionEvent, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(QvbEventName(c.id));
        // Cleared for each case, so the counts below are 1 on the expected route and 0 on the
        // other.
        platform::AnalyticsService::Reset();
        platform::AttributionService::Reset();
        engine::json::Json map = engine::json::Json::object();
        map["user_id"] = "player-9";
        map["gone"] = nullptr;
        QvbPublisher::PublishEvent(c.id, map);
        EXPECT_EQ(platform::AttributionService::LoggedEvents().size(), c.attribution ? 1u : 0u);
        EXPECT_EQ(platform::AnalyticsService::TrackedEvents().size(), c.attribution ? 0u : 1u);
        if (c.attribution) {
            EXPECT_EQ(platform::AttributionService::LoggedEvents()[0].second,
                      (platform::AttributionService::Values{{"user_id", "player-9"}}));
        } else {
            EXPECT_TRUE(platform::AnalyticsService::TrackedEvents()[0].properties.at("gone").is_null());
        }
    }
    // The map goes to the services whole; the lines only say what was sent.
    EXPECT_EQ(log_->Count("player-9"), 0);
    // Redaction replaces the value and keeps the key. The null is still shown, and the keys stand
    // in the order they were inserted.
    EXPECT_EQ(log_->Count("[QvbPublisher] event: LogError, Data: {\"user_id\":\"<redacted>\",\"gone\":null}"),
              1);
    // The null "gone" counts as a key here, because the analytics route keeps it.
    EXPECT_EQ(log_->Count("[Analytics] Track LogError (2 keys)"), 1);
}

}  // namespace
}  // namespace game
