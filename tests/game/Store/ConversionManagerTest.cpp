// Install attribution: the combined status from the stored sources, both parsers, the boot's three
// reports, the conversion listener, the Android layer's notices and the dormant switch-file check.
#include "game/Store/ConversionManager.h"

#include "game/Config/BuildSettings.h"
#include "game/Store/AFSDK.h"
#include "game/Store/GPNativeSDK.h"

#include "engine/core/GameObject.h"
#include "engine/storage/Storage.h"
#include "platform/analytics/AnalyticsService.h"
#include "platform/android/AndroidBridge.h"
#include "platform/attribution/AttributionService.h"
#include "tests/support/RuntimeFixture.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <thread>

namespace game {
namespace {

using Status = ConversionManager::AttributionStatus;

class ConversionManagerTest : public testing_support::RuntimeTest {
  protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        platform::AnalyticsService::Reset();
        platform::AttributionService::Reset();
        platform::AndroidBridge::Reset();
        manager().ResetForTests();
        for (const char* key :
             {ConversionManager::PREFS_KEY_AF_RESULT, ConversionManager::PREFS_KEY_GP_REFERRER,
              ConversionManager::PREFS_KEY_ATTRIBUTION})
            engine::Storage::Prefs().DeleteKey(key);
    }
    void TearDown() override {
        BuildSettings::SetCurrent(BuildSettings{});
        manager().ResetForTests();
        RuntimeTest::TearDown();
    }
    static ConversionManager& manager() { return ConversionManager::Instance(); }

    platform::AnalyticsService::Properties Sent(const std::string& name) const {
        for (const auto& e : platform::AnalyticsService::TrackedEvents())
            if (e.name == name) return e.properties;
        ADD_FAILURE() << name << " was not sent";
        return {};
    }
};

TEST_F(ConversionManagerTest, TheSourcesCombineAsTheTruthTableSays) {
    const char* organicReferrer = "utm_source=google-play&utm_medium=organic";
    struct Case {
        const char* what;
        std::optional<std::string> af;
        std::optional<std::string> referrer;
        std::optional<int> saved;
        Status expected;
    };
    const Case cases[] = {
        {"nothing stored", {}, {}, {}, Status::Unknown},
        {"AF organic alone", "Organic", {}, {}, Status::Unknown},
        {"AF organic and the organic referrer", "Organic", organicReferrer, {}, Status::Organic},
        {"the organic referrer in capitals",
         "organic",
         "UTM_SOURCE=GOOGLE-PLAY&UTM_MEDIUM=ORGANIC",
         {},
         Status::Organic},
        {"AF non-organic, any case", "non-ORGANIC", organicReferrer, {}, Status::NonOrganic},
        {"AF Non-organic", "Non-organic", {}, {}, Status::NonOrganic},
        {"a campaign referrer", "Organic", "utm_source=ads&utm_campaign=winter", {}, Status::NonOrganic},
        {"a blank referrer", "Organic", "   ", {}, Status::Unknown},
        {"an unknown AF text", "pending", organicReferrer, {}, Status::Unknown},
        {"a saved 1 wins", "Organic", organicReferrer, 1, Status::NonOrganic},
        {"a saved 2 does not", {}, {}, 2, Status::Unknown},
    };
    engine::Preferences& prefs = engine::Storage::Prefs();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* key :
             {ConversionManager::PREFS_KEY_AF_RESULT, ConversionManager::PREFS_KEY_GP_REFERRER,
              ConversionManager::PREFS_KEY_ATTRIBUTION})
            prefs.DeleteKey(key);
        if (c.af) manager().SetAFStatus(*c.af);
        if (c.referrer) prefs.SetString(ConversionManager::PREFS_KEY_GP_REFERRER, *c.referrer);
        if (c.saved) prefs.SetInt(ConversionManager::PREFS_KEY_ATTRIBUTION, *c.saved);
        EXPECT_EQ(manager().GetAttributionStatus(), c.expected);
        EXPECT_EQ(manager().IsNonOrganic(), c.expected == Status::NonOrganic);
    }
    EXPECT_EQ(ConversionManager::ParseGpReferrer(std::nullopt), Status::Unknown);
    EXPECT_EQ(ConversionManager::ParseAfResult(std::nullopt), Status::Unknown);

    manager().SaveAttribution(Status::NonOrganic, "test");
    EXPECT_EQ(prefs.GetInt(ConversionManager::PREFS_KEY_ATTRIBUTION), 1);
    EXPECT_EQ(log_->Count("[AppConfigs] Attribution saved by test: NonOrganic"), 1);
}

TEST_F(ConversionManagerTest, TheBootSendsTheStatusToAndroidAndTheThreeReports) {
    manager().SetAFStatus("Non-organic");
    manager().SetAfConversionData("ads", std::nullopt);
    engine::Storage::Prefs().SetString(ConversionManager::PREFS_KEY_GP_REFERRER, "utm_source=ads");
    manager().SyncAttributionToAndroid();
    EXPECT_EQ(platform::AndroidBridge::Calls(),
              (std::vector<std::pair<std::string, int>>{{"syncAttributionToAndroid", 1}}));
    EXPECT_EQ(log_->Count("[AppConfigs] Attribution sent to Android: 1 (NonOrganic)"), 1);

    manager().ReportAttributionData();
    std::vector<std::string> names;
    for (const auto& e : platform::AnalyticsService::TrackedEvents()) names.push_back(e.name);
    EXPECT_EQ(names, (std::vector<std::string>{"af_conversion_data", "gp_install_referrer", "attr_summary"}));
    EXPECT_EQ(Sent("af_conversion_data"),
              (platform::AnalyticsService::Properties{{"af_status", "Non-organic"},
                                                      {"media_source", "ads"},
                                                      {"campaign", ""},
                                                      {"af_attr_status", 1},
                                                      {"u_attr_status", 1}}));
    const auto& install = Sent("gp_install_referrer");
    EXPECT_EQ(install.at("gp_status"), 1);
    EXPECT_EQ(install.at("gp_status"), install.at("gp_attr_status"));
    EXPECT_EQ(Sent("attr_summary"), (platform::AnalyticsService::Properties{{"af_has_result", true},
                                                                            {"gp_has_result", true},
                                                                            {"af_attribution_status", 1},
                                                                            {"gp_attribution_status", 1},
                                                                            {"u_attr_status", 1}}));
    for (const char* line : {"[AppConfigs] AF 转化数据已上报", "[AppConfigs] GP Referrer 数据已上报",
                             "[AppConfigs] 归因汇总数据已上报"})
        EXPECT_EQ(log_->Count(line), 1) << line;
}

TEST_F(ConversionManagerTest, TheListenerStoresConversionDataDeliveredAfterItsStart) {
    manager().SetAFStatus("Non-organic");  // an earlier launch's status: forgotten at the start
    BuildSettings settings;
    settings.AFKey = "AbCdEfGhIjKlMnOpQrStUv";
    BuildSettings::SetCurrent(settings);  // no conversion data of its own
    AFSDK* sdk = AFSDK::CreateAtBoot();
    EXPECT_EQ(sdk->gameObject()->name(), AFSDK::CallbackObjectName);
    StepFrames(2);
    EXPECT_TRUE(platform::AttributionService::Started());
    EXPECT_FALSE(manager().HasAfResult());
    EXPECT_EQ(manager().GetAttributionStatus(), Status::Unknown);

    // The SDK answers through the listener the component registered, after it started.
    platform::AttributionService::SetConversionData(
        R"({"af_status":"Organic","media_source":null,"campaign":"c1"})");
    platform::AttributionService::StartSDK();
    EXPECT_FALSE(manager().HasAfResult());
    StepFrames(1);
    EXPECT_EQ(engine::Storage::Prefs().GetString(ConversionManager::PREFS_KEY_AF_RESULT), "Organic");
    EXPECT_EQ(manager().AfMediaSource(), "");
    EXPECT_EQ(manager().AfCampaign(), "c1");
    EXPECT_EQ(log_->Count("AbCdEfGhIjKlMnOpQrStUv"), 0);
    EXPECT_EQ(log_->Count("c1"), 0);

    // Data without a status leaves the stored one and warns.
    sdk->onConversionDataSuccess(R"({"media_source":"x"})");
    EXPECT_EQ(log_->Count("[AFSDK] onConversionDataSuccess 缺少 af_status 字段", engine::LogLevel::Warning),
              1);
    EXPECT_EQ(engine::Storage::Prefs().GetString(ConversionManager::PREFS_KEY_AF_RESULT), "Organic");
    sdk->onConversionDataSuccess("not json");
    EXPECT_EQ(log_->Count("[AFSDK] onConversionDataSuccess 缺少 af_status 字段", engine::LogLevel::Warning),
              2);
}

TEST_F(ConversionManagerTest, BusinessNoticesSplitAtTheLastBarAndKeepTheWholeTextOtherwise) {
    GPNativeSDK* sdk = GPNativeSDK::Instance();
    sdk->OnBusinessStarted("go");
    EXPECT_EQ(platform::AnalyticsService::TrackedEvents().back().name, "start5_success");
    EXPECT_TRUE(platform::AnalyticsService::TrackedEvents().back().properties.empty());
    struct Case {
        const char* notice;
        const char* error;
        int code;
    };
    const Case cases[] = {
        {"timeout|3", "timeout", 3},          {"a|b|4", "a|b", 4},
        {"no separator", "no separator", -1}, {"bad code|x4", "bad code|x4", -1},
        {"empty code|", "empty code|", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.notice);
        const int errorsBefore = log_->Count("业务错误: ", engine::LogLevel::Error);
        sdk->OnBusinessError(c.notice);
        const auto sent = platform::AnalyticsService::TrackedEvents().back();
        EXPECT_EQ(sent.name, "start5_failed");
        EXPECT_EQ(sent.properties.at("error"), c.error);
        EXPECT_EQ(sent.properties.at("error_code"), c.code);
        EXPECT_EQ(log_->Count("业务错误: ", engine::LogLevel::Error) - errorsBefore, c.code == 4 ? 2 : 1);
    }
}

TEST_F(ConversionManagerTest, TheSwitchFileCountsOnlyAJsonObjectAnswered200) {
    httplib::Server server;
    server.Get("/ac_0.1.0.json", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(R"({"enabled":true})", "application/json");
    });
    server.Get("/portal/ac_0.1.0.json", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("<html>Sign in to the hotel Wi-Fi</html>", "text/html");
    });
    const int port = server.bind_to_any_port("127.0.0.1");
    std::thread serving([&] { server.listen_after_bind(); });
    struct Case {
        std::string format;
        bool expected;
    };
    const Case cases[] = {
        {"", false},
        {"http://127.0.0.1:" + std::to_string(port) + "/portal/ac_{0}.json", false},
        {"http://127.0.0.1:" + std::to_string(port) + "/ac_{0}.json", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        manager().ResetForTests();
        BuildSettings settings;
        settings.ACUrl = c.format;
        BuildSettings::SetCurrent(settings);
        engine::Task<void> check = manager().PreloadUrlCheckResult(2.0f);
        for (int i = 0; i < 400 && !check.IsCompleted(); ++i) {
            StepFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));  // the answer comes from a real socket
        }
        ASSERT_TRUE(check.IsCompleted());
        EXPECT_EQ(manager().CachedUrlCheckResult(), c.expected);
        EXPECT_EQ(manager().IsNonOrganic(), c.expected);
    }
    server.stop();
    serving.join();
}

}  // namespace
}  // namespace game
