// The build settings: read from the built-in file and a local file over it, never logging a key, and
// the service address the game then uses.
#include "game/Config/AppInfo.h"
#include "game/Config/AppSettings.h"
#include "game/Config/BuildSettings.h"
#include "game/Config/RemoteConfigBoot.h"
#include "game/Network/NetworkService.h"

#include "tests/support/RuntimeFixture.h"

#include <gtest/gtest.h>

namespace game {
namespace {

// The current settings and the network configuration are static and outlive a test. The address
// and download cap are copied when the fixture is constructed, before a test body can change them,
// and TearDown puts them back.
class BuildSettingsTest : public testing_support::RuntimeTest {
  protected:
    void TearDown() override {
        BuildSettings::SetCurrent(BuildSettings{});
        NetworkService::Config::ServerBaseUrl = savedBase_;
        NetworkService::Config::MaxDownloadBytes = savedCap_;
        RuntimeTest::TearDown();
    }
    testing_support::TempDir dir_{"build-settings"};
    std::string savedBase_ = NetworkService::Config::ServerBaseUrl;
    std::size_t savedCap_ = NetworkService::Config::MaxDownloadBytes;
};

TEST_F(BuildSettingsTest, ALocalFileOverridesTheBuiltInOneAndItsKeysNeverReachTheLog) {
    auto file =
        dir_.WriteFile("app-settings.json",
                       R"({"APP_KEY":"a0123456789abcdef0123456789abcdef","AFKey":"SecretAfKey0123456789x",
                                   "PrivacyUrl":"https://example.invalid/privacy","SupportUrl":"mailto:help@example.invalid",
                                   "IsDev":true})");
    BuildSettings::Load(file);
    EXPECT_EQ(AppSettings::APP_KEY(), "a0123456789abcdef0123456789abcdef");
    EXPECT_EQ(AppSettings::AFKey(), "SecretAfKey0123456789x");
    EXPECT_TRUE(AppSettings::IsDev());
    EXPECT_EQ(AppInfo::PrivacyUrl(), "https://example.invalid/privacy");
    EXPECT_EQ(AppSettings::MailURL(), "mailto:help@example.invalid");
    // The local file leaves this field out, so the value beneath it stays: the files are merged
    // field by field.
    EXPECT_EQ(AppSettings::APP_ID(), "");  // from the built-in file, which holds no ids
    EXPECT_EQ(AppSettings::MaxRetryAttempts, 3);
    // Searches for the beginning of each key, so a shortened key in the log would be found as
    // well.
    EXPECT_EQ(log_->Count("a0123456789abcdef"), 0);
    EXPECT_EQ(log_->Count("SecretAfKey"), 0);
    EXPECT_EQ(log_->Count("[BuildSettings] APP_ID is not set"), 1);
}

TEST_F(BuildSettingsTest, ABrokenLocalFileIsReportedAndLeavesTheBuiltInValues) {
    // The text breaks off inside a string value. The part already read must not become the key.
    auto file = dir_.WriteFile("app-settings.json", R"({"APP_KEY": "a0123)");
    BuildSettings::Load(file);
    EXPECT_EQ(AppSettings::APP_KEY(), "");
    EXPECT_EQ(log_->Count("is unreadable; its values are not used"), 1);
    // An error message that quoted the input would carry the start of the key into the log.
    EXPECT_EQ(log_->Count("a0123"), 0);
}

TEST_F(BuildSettingsTest, TheCommandLineAddressWinsOverTheSettingsAndLosesItsTrailingSlash) {
    BuildSettings settings;
    settings.ServerBaseUrl = "http://127.0.0.1:9000/";
    settings.MaxDownloadMegabytes = 3;
    BuildSettings::SetCurrent(settings);
    // An empty command-line address leaves the choice to the settings.
    RemoteConfigBoot::ApplyServerBaseUrl("");
    EXPECT_EQ(NetworkService::Config::ServerBaseUrl, "http://127.0.0.1:9000");
    // The cap is set in megabytes and used in bytes: 3 becomes 3,145,728.
    EXPECT_EQ(NetworkService::Config::MaxDownloadBytes, 3u * 1024u * 1024u);
    // Both trailing slashes go, so a path that begins with a slash can be appended directly.
    RemoteConfigBoot::ApplyServerBaseUrl("http://127.0.0.1:9100//");
    EXPECT_EQ(NetworkService::Config::ServerBaseUrl, "http://127.0.0.1:9100");
}

}  // namespace
}  // namespace game
