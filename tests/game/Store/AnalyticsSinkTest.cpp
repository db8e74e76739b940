// The analytics stand-ins' sink: one private line per event in the stream's file, rotation, the
// outbox's bound, and delivery to the services' collector: kept while they are down, across a
// restart, and sent exactly once when they come back.
#include "platform/analytics/AnalyticsSink.h"

#include "engine/log/Debug.h"
#include "services/src/ServicesServer.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/socket.h>
#include <netinet/in.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

namespace platform {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using nlohmann::ordered_json;

std::vector<json> ReadLines(const fs::path& file) {
    std::vector<json> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) lines.push_back(json::parse(line));
    return lines;
}

// A port nothing listens on: bound once and released.
int FreePort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);
    return ntohs(addr.sin_port);
}

class AnalyticsSinkTest : public ::testing::Test {
  protected:
    void SetUp() override { engine::Debug::AddSink(log_); }
    void TearDown() override { engine::Debug::RemoveSink(log_); }

    AnalyticsSinkOptions Options(std::string url = "") {
        AnalyticsSinkOptions options;
        options.folder = dir_.path() / "analytics";
        options.servicesUrl = std::move(url);
        options.device = "device-1";
        options.retryDelaySeconds = 0;
        return options;
    }

    testing_support::TempDir dir_{"sink"};
    fs::path collected_ = dir_.path() / "collected";
    std::shared_ptr<engine::CaptureSink> log_ = std::make_shared<engine::CaptureSink>();
};

TEST_F(AnalyticsSinkTest, EachEventIsOnePrivateLineOfItsStreamAndTheFileRotatesKeepingOne) {
    AnalyticsSinkOptions options = Options();
    options.rotateBytes = 400;
    AnalyticsSink sink(options);
    sink.Append("events", "PageAccess", {{"page_name", "Home"}}, {{"user_id", "p1"}});
    sink.Append("attribution", "AFAdRevenue", {{"af_revenue", "0.5"}}, ordered_json::object());
    sink.Append("impressions", "ad_impression", {{"value", 0.01}}, ordered_json::object());

    std::vector<json> events = ReadLines(sink.StreamFile("events"));
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].at("name"), "PageAccess");
    EXPECT_EQ(events[0].at("properties"), (json{{"page_name", "Home"}}));
    EXPECT_EQ(events[0].at("super_properties"), (json{{"user_id", "p1"}}));
    EXPECT_EQ(events[0].at("time").get<std::string>().back(), 'Z');
    EXPECT_EQ(ReadLines(sink.StreamFile("attribution")).size(), 1u);
    EXPECT_EQ(ReadLines(sink.StreamFile("impressions")).size(), 1u);
    for (const char* file : {"events.jsonl", "outbox.jsonl"}) {
        struct stat st {};
        ASSERT_EQ(::stat((options.folder / file).c_str(), &st), 0) << file;
        EXPECT_EQ(st.st_mode & 0777, 0600) << file;
    }

    // Past the size the file starts again, one older file kept.
    for (int i = 0; i < 12; ++i)
        sink.Append("events", "E" + std::to_string(i), {{"i", i}}, ordered_json::object());
    fs::path older = sink.StreamFile("events");
    older += ".1";
    EXPECT_TRUE(fs::exists(older));
    EXPECT_FALSE(fs::exists(fs::path(older.string() + ".1")));
    EXPECT_LE(fs::file_size(sink.StreamFile("events")), 400u);
    EXPECT_EQ(ReadLines(sink.StreamFile("events")).back().at("name"), "E11");
    EXPECT_EQ(sink.Pending(), 15u);  // rotation never drops what is still to be sent
}

TEST_F(AnalyticsSinkTest, AFullOutboxDropsTheOldestWithOneWarning) {
    AnalyticsSinkOptions options = Options();
    options.maxOutbox = 3;
    {
        AnalyticsSink sink(options);
        for (int i = 0; i < 6; ++i) sink.Append("events", "E" + std::to_string(i), {}, {});
        EXPECT_EQ(sink.Pending(), 3u);
    }
    EXPECT_EQ(log_->Count("[AnalyticsSink] Outbox full (3 events)", engine::LogLevel::Warning), 1);
    // The restart reads the three newest back.
    AnalyticsSink again(options);
    EXPECT_EQ(again.Pending(), 3u);
}

TEST_F(AnalyticsSinkTest, AnOutboxKeptAcrossARestartWhileTheServicesAreDownIsSentOnceWhenTheyReturn) {
    const int port = FreePort();
    const std::string url = "http://127.0.0.1:" + std::to_string(port);
    {
        AnalyticsSink sink(Options(url));
        sink.Append("events", "LogInfo", {{"code", "LoadGameTimes"}}, {});
        sink.Append("events", "PageAccess", {{"page_name", "Home"}}, {});
        sink.Append("attribution", "AFAdRevenue", {{"af_revenue", "0.5"}}, {});
        EXPECT_FALSE(sink.Drain(5.0));  // nobody listens
        EXPECT_GE(sink.Failures(), 1);
        EXPECT_EQ(sink.Pending(), 3u);
    }
    services::ServicesServer server(services::ServicesOptions{{}, dir_.path(), {}, collected_});
    ASSERT_TRUE(server.Start(port));
    {
        AnalyticsSink sink(Options(url));
        EXPECT_EQ(sink.Pending(), 3u);
        sink.Append("events", "GameSessionEvent", {{"session_id", "s"}}, {});
        EXPECT_TRUE(sink.Drain(5.0));
        EXPECT_EQ(sink.Pending(), 0u);
        EXPECT_TRUE(sink.Drain(1.0));  // nothing left: nothing sent twice
    }
    AnalyticsSink restarted(Options(url));
    EXPECT_EQ(restarted.Pending(), 0u);
    EXPECT_TRUE(restarted.Drain(1.0));

    std::vector<json> events = ReadLines(collected_ / "events.jsonl");
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].at("name"), "LogInfo");
    EXPECT_EQ(events[1].at("name"), "PageAccess");
    EXPECT_EQ(events[2].at("name"), "GameSessionEvent");
    EXPECT_EQ(events[0].at("device"), "device-1");
    std::vector<json> attribution = ReadLines(collected_ / "attribution.jsonl");
    ASSERT_EQ(attribution.size(), 1u);
    EXPECT_EQ(attribution[0].at("properties").at("af_revenue"), "0.5");
}

TEST_F(AnalyticsSinkTest, ALongOutboxGoesInBatchesTheCollectorTakes) {
    services::ServicesServer server(services::ServicesOptions{{}, dir_.path(), {}, collected_});
    ASSERT_TRUE(server.Start(0));
    AnalyticsSinkOptions options = Options(server.BaseUrl());
    options.maxBatchEvents = 500;
    AnalyticsSink sink(options);
    for (int i = 0; i < 1203; ++i) sink.Append("events", "E", {{"i", i}}, {});
    EXPECT_TRUE(sink.Drain(10.0));
    std::vector<json> events = ReadLines(collected_ / "events.jsonl");
    ASSERT_EQ(events.size(), 1203u);
    for (int i = 0; i < 1203; ++i) ASSERT_EQ(events[i].at("properties").at("i"), i);
    EXPECT_EQ(log_->Count("[AnalyticsCollector] Stream events: 500 events"), 2);
}

}  // namespace
}  // namespace platform
