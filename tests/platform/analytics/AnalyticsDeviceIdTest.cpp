/*
 * Tests how the analytics device id is made, stored and replaced, using a file in the fixture's
 * data folder. DeviceId() writes its id to that file with a newline and gives the same id when
 * asked again. The second test plants broken contents between calls, so the service has to look at
 * the file anew each time, and at the end it blocks the file with a folder.
 */
#include "platform/analytics/AnalyticsService.h"

#include "engine/core/Application.h"
#include "tests/support/RuntimeFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

using platform::AnalyticsService;

class AnalyticsDeviceIdTest : public testing_support::RuntimeTest {
  protected:
    std::string Stored() { return dataDir_.ReadFile("analytics-device-id"); }
};

TEST_F(AnalyticsDeviceIdTest, AnIdIsMadeOnceAndReadBack) {
    auto id = AnalyticsService::DeviceId();
    ASSERT_TRUE(id);
    EXPECT_EQ(id->size(), 32u);
    EXPECT_EQ(Stored(), *id + "\n");
    EXPECT_EQ(AnalyticsService::DeviceId(), id);
    EXPECT_EQ(log_->Count("", engine::LogLevel::Warning), 0);
}

TEST_F(AnalyticsDeviceIdTest, AnUnreadableOrMalformedIdIsReplacedWithAWarning) {
    // Each text misses the form of 32 lowercase hex digits in its own way, such as a letter past
    // f, uppercase digits or bytes after a full id. The last one needs its length of 3, because a
    // string made from the literal alone would end at the first NUL.
    const std::string bad[] = {"",
                               "\n",
                               "short",
                               std::string(32, 'g'),
                               "0123456789abcdef0123456789ABCDEF",
                               "0123456789abcdef0123456789abcdef\x1b[2J",
                               std::string("\0\0\0", 3)};
    for (const std::string& text : bad) {
        SCOPED_TRACE(::testing::PrintToString(text));
        // Clearing here ties the single warning counted below to this text.
        log_->Clear();
        dataDir_.WriteFile("analytics-device-id", text);
        auto id = AnalyticsService::DeviceId();
        ASSERT_TRUE(id);
        EXPECT_EQ(id->size(), 32u);
        EXPECT_EQ(Stored(), *id + "\n");
        EXPECT_EQ(log_->Count("[Analytics] The device id in", engine::LogLevel::Warning), 1);
        EXPECT_EQ(log_->Lines()[0].find('\x1b'), std::string::npos) << "the file's text is not repeated";
    }
    // A folder in its place cannot be replaced: the run keeps one id all the same.
    std::filesystem::remove(dataDir_.path() / "analytics-device-id");
    // The folder bears the id file's own name, so reading and replacing both fail. Two calls
    // follow but one store warning is expected, so the second call must not try and warn again.
    std::filesystem::create_directory(dataDir_.path() / "analytics-device-id");
    auto first = AnalyticsService::DeviceId();
    ASSERT_TRUE(first);
    EXPECT_EQ(AnalyticsService::DeviceId(), first);
    EXPECT_EQ(log_->Count("[Analytics] Cannot store the device id", engine::LogLevel::Warning), 1);
    EXPECT_TRUE(std::filesystem::is_directory(dataDir_.path() / "analytics-device-id"));
    EXPECT_FALSE(std::filesystem::exists(dataDir_.path() / "analytics-device-id.tmp"));
}

}  // namespace
