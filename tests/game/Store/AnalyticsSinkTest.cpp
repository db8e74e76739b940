// The analytics stand-ins' sink: one private line per event in the stream's file, rotation, the
// outbox's bound on disk as in memory (also over two hours of play with the collector down), and
// delivery to the services' collector: kept while they are down, across a restart, sent exactly once
// when they come back, a refused batch or an oversized event dropped, and a batch whose answer was
// lost kept once by the collector.
#include "platform/analytics/AnalyticsSink.h"

#include "game/Core/Cache.h"
#include "game/Store/GamePlayActionBIManager.h"
#include "game/Store/QvbClickEventData.h"
#include "game/Store/QvbGameLevelEndEventData.h"
#include "game/Store/QvbPageEventData.h"
#include "game/Store/QvbPublisher.h"

#include "engine/log/Debug.h"
#include "platform/analytics/AnalyticsService.h"
#include "services/src/AnalyticsCollector.h"
#include "services/src/ServicesServer.h"
#include "tests/support/RuntimeFixture.h"
#include "tests/support/TempDir.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <sys/socket.h>
#include <netinet/in.h>
#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <optional>
#include <set>
#include <sstream>
#include <thread>

namespace platform {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using nlohmann::ordered_json;

// Parses each line as one JSON document. A half-written line throws and so fails the test, while a
// missing file gives an empty list, which the callers catch by checking the size.
std::vector<json> ReadLines(const fs::path& file) {
    std::vector<json> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) lines.push_back(json::parse(line));
    return lines;
}

// Counts without parsing, for files read after each event or holding thousands of lines. A missing
// file counts as 0.
std::size_t LineCount(const fs::path& file) {
    std::ifstream in(file);
    std::size_t n = 0;
    for (std::string line; std::getline(in, line);) ++n;
    return n;
}

// The heap the process holds in live allocations, in KiB: unlike the resident size it does not jump
// when the allocator takes a new arena.
long HeapInUseKiB() {
    // Adds the bytes in use inside the allocator's arenas to those it mapped separately for large
    // blocks; either figure alone would miss part of the heap.
    const struct mallinfo2 info = ::mallinfo2();
    return static_cast<long>((info.uordblks + info.hblkhd) / 1024);
}

// The process's resident memory, in KiB (/proc/self/status).
long ResidentKiB() {
    std::ifstream in("/proc/self/status");
    // The prefix is six characters long. The number after it is padded with blanks, which stol
    // skips, and it stops at the unit. The result is -1 when the line is absent.
    for (std::string line; std::getline(in, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return -1;
}

// A port nothing listens on: bound once and released.
int FreePort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // Zeroed, so the port asked for is 0 and the system picks a free one. getsockname then reads
    // back which it was, in network byte order.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);
    return ntohs(addr.sin_port);
}

// Gives each test its own folder and a capture of the log. Two sinks made from Options() in one
// test share the analytics folder, and that is how the tests play a restart: the second reads the
// outbox the first left on disk.
class AnalyticsSinkTest : public ::testing::Test {
  protected:
    void SetUp() override { engine::Debug::AddSink(log_); }
    void TearDown() override { engine::Debug::RemoveSink(log_); }

    // With no URL the events stay pending, as nothing can take them. The retry delay is 0 so that
    // a failed attempt does not hold up the next Drain.
    AnalyticsSinkOptions Options(std::string url = "") {
        AnalyticsSinkOptions options;
        options.folder = dir_.path() / "analytics";
        options.servicesUrl = std::move(url);
        options.device = "device-1";
        options.retryDelaySeconds = 0;
        return options;
    }

    testing_support::TempDir dir_{"sink"};
    // Built from dir_, so it has to be declared after it: members are initialised in the order of
    // their declaration.
    fs::path collected_ = dir_.path() / "collected";
    std::shared_ptr<engine::CaptureSink> log_ = std::make_shared<engine::CaptureSink>();
};

TEST_F(AnalyticsSinkTest, EachEventIsOnePrivateLineOfItsStreamAndTheFileRotatesKeepingOne) {
    AnalyticsSinkOptions options = Options();
    // Room for a few lines only, so the twelve events appended later make the file rotate more
    // than once.
    options.rotateBytes = 400;
    AnalyticsSink sink(options);
    sink.Append("events", "PageAccess", {{"page_name", "Home"}}, {{"user_id", "p1"}});
    sink.Append("attribution", "AFAdRevenue", {{"af_revenue", "0.5"}}, ordered_json::object());
    sink.Append("impressions", "ad_impression", {{"value", 0.01}}, ordered_json::object());

    std::vector<json> events = ReadLines(sink.StreamFile("events"));
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].at("name"), "PageAccess");
    // The event's own properties and the super properties passed beside them stay in separate
    // objects and are not merged.
    EXPECT_EQ(events[0].at("properties"), (json{{"page_name", "Home"}}));
    EXPECT_EQ(events[0].at("super_properties"), (json{{"user_id", "p1"}}));
    EXPECT_EQ(events[0].at("time").get<std::string>().back(), 'Z');
    EXPECT_EQ(ReadLines(sink.StreamFile("attribution")).size(), 1u);
    EXPECT_EQ(ReadLines(sink.StreamFile("impressions")).size(), 1u);
    for (const char* file : {"events.jsonl", "outbox.jsonl"}) {
        struct stat st {};
        ASSERT_EQ(::stat((options.folder / file).c_str(), &st), 0) << file;
        // The mask drops the file type bits and leaves the permissions: read and write for the
        // owner, nothing for group or others. The outbox is checked too, because it holds the same
        // events.
        EXPECT_EQ(st.st_mode & 0777, 0600) << file;
    }

    // Past the size the file starts again, one older file kept.
    for (int i = 0; i < 12; ++i)
        sink.Append("events", "E" + std::to_string(i), {{"i", i}}, ordered_json::object());
    fs::path older = sink.StreamFile("events");
    // Appends to the file name itself and adds no separator, which gives "events.jsonl.1". The
    // check on a second ".1" shows that rotating again replaces the older file and does not start
    // a chain.
    older += ".1";
    EXPECT_TRUE(fs::exists(older));
    EXPECT_FALSE(fs::exists(fs::path(older.string() + ".1")));
    EXPECT_LE(fs::file_size(sink.StreamFile("events")), 400u);
    EXPECT_EQ(ReadLines(sink.StreamFile("events")).back().at("name"), "E11");
    // The three events at the start and the twelve of the loop.
    EXPECT_EQ(sink.Pending(), 15u);  // rotation never drops what is still to be sent
}

TEST_F(AnalyticsSinkTest, AFullOutboxDropsTheOldestWithOneWarning) {
    AnalyticsSinkOptions options = Options();
    options.maxOutbox = 3;
    {
        // The inner scope ends this sink before the next one opens the same folder.
        AnalyticsSink sink(options);
        for (int i = 0; i < 6; ++i) sink.Append("events", "E" + std::to_string(i), {}, {});
        EXPECT_EQ(sink.Pending(), 3u);
    }
    // Three events were dropped, E0 to E2, but the warning is not repeated for each.
    EXPECT_EQ(log_->Count("[AnalyticsSink] Outbox full (3 events)", engine::LogLevel::Warning), 1);
    // The restart reads the three newest back.
    AnalyticsSink again(options);
    EXPECT_EQ(again.Pending(), 3u);
}

TEST_F(AnalyticsSinkTest, AnOutboxKeptAcrossARestartWhileTheServicesAreDownIsSentOnceWhenTheyReturn) {
    // The port is chosen before anything listens, so the same URL is dead for the first sink and
    // answers once the server is started on that port.
    const int port = FreePort();
    const std::string url = "http://127.0.0.1:" + std::to_string(port);
    {
        AnalyticsSink sink(Options(url));
        sink.Append("events", "LogInfo", {{"code", "LoadGameTimes"}}, {});
        sink.Append("events", "PageAccess", {{"page_name", "Home"}}, {});
        sink.Append("attribution", "AFAdRevenue", {{"af_revenue", "0.5"}}, {});
        // Returns false because events are left, and they stay queued: a failed connection drops
        // nothing.
        EXPECT_FALSE(sink.Drain(5.0));  // nobody listens
        EXPECT_GE(sink.Failures(), 1);
        EXPECT_EQ(sink.Pending(), 3u);
    }
    services::ServicesServer server(services::ServicesOptions{{}, dir_.path(), {}, collected_});
    ASSERT_TRUE(server.Start(port));
    {
        AnalyticsSink sink(Options(url));
        EXPECT_EQ(sink.Pending(), 3u);
        // Appended behind the three read back from disk. The order checked at the end shows that
        // the older events go out first.
        sink.Append("events", "GameSessionEvent", {{"session_id", "s"}}, {});
        EXPECT_TRUE(sink.Drain(5.0));
        EXPECT_EQ(sink.Pending(), 0u);
        // An empty queue counts as drained. The line counts below would show it if this call had
        // sent something again.
        EXPECT_TRUE(sink.Drain(1.0));  // nothing left: nothing sent twice
    }
    // A third start finds nothing, so the events that were sent have also left the outbox on disk.
    AnalyticsSink restarted(Options(url));
    EXPECT_EQ(restarted.Pending(), 0u);
    EXPECT_TRUE(restarted.Drain(1.0));

    std::vector<json> events = ReadLines(collected_ / "events.jsonl");
    // Three and not four, because the collector keeps a file for each stream and the advert
    // revenue went to the other one.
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
    // Port 0 lets the system choose, and BaseUrl then carries the chosen port.
    ASSERT_TRUE(server.Start(0));
    AnalyticsSinkOptions options = Options(server.BaseUrl());
    options.maxBatchEvents = 500;
    AnalyticsSink sink(options);
    // With at most 500 to a batch, 1203 events go as 500, 500 and 203, hence the two log lines of
    // 500 expected at the end.
    for (int i = 0; i < 1203; ++i) sink.Append("events", "E", {{"i", i}}, {});
    EXPECT_TRUE(sink.Drain(10.0));
    std::vector<json> events = ReadLines(collected_ / "events.jsonl");
    ASSERT_EQ(events.size(), 1203u);
    // Compares each index with its position, so a lost, repeated or swapped event fails at the
    // first place it shows.
    for (int i = 0; i < 1203; ++i) ASSERT_EQ(events[i].at("properties").at("i"), i);
    EXPECT_EQ(log_->Count("[AnalyticsCollector] Stream events: 500 events"), 2);
}

// A collector on a free port whose answers the test decides: `answer` gets the stream of each batch
// and returns the status (0: the real collector's own answer, after it kept the events).
class CollectorPeer {
  public:
    explicit CollectorPeer(fs::path folder) : folder_(std::move(folder)) {
        // Runs on the server's thread. The tests set `answer` before they create a sink, so it is
        // in place before the first request can arrive.
        server_.Post("/analytics/events", [this](const httplib::Request& req, httplib::Response& res) {
            // Parsing without exceptions: a body that is not JSON gives a discarded value, which
            // is no object, so the stream is then taken as empty.
            const json body = json::parse(req.body, nullptr, false);
            const std::string stream = body.is_object() ? body.value("stream", "") : "";
            const int status = answer ? answer(stream, req.body) : 0;
            if (status != 0) {
                res.status = status;
                // Two lines on purpose: the sink's warning is expected to quote the first one and
                // leave out the rest.
                res.set_content("an event has no name\nsecond line", "text/plain");
                return;
            }
            // The events are kept before the handler waits, so a client that gives up has lost the
            // answer but not the events.
            services::AnalyticsCollector::Answer a = collector_.Accept(req.body, folder_);
            if (hold) {
                // The answer is lost: the client gives up before it comes.
                std::unique_lock lock(mutex_);
                // The predicate covers a release that came before the wait as well as a spurious
                // wake-up. The limit of 5 s lets the handler finish even if no one releases it.
                released_.wait_for(lock, std::chrono::seconds(5), [this] { return !hold; });
            }
            res.status = a.status;
            res.set_content(a.body, "application/json");
        });
        // Bound here and not on the thread, so Url() has the right port as soon as the constructor
        // returns.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
    }
    // The order matters: a handler still held is let go first, then the server is stopped so that
    // the listening call returns, and then the thread can be joined. Destroying a thread that was
    // not joined would end the process.
    ~CollectorPeer() {
        Release();
        server_.stop();
        thread_.join();
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_); }
    void Release() {
        {
            // The flag changes under the lock the waiting handler uses. Otherwise the notification
            // could fall between its check and its sleep, and the handler would wait out the full
            // 5 s.
            std::lock_guard lock(mutex_);
            hold = false;
        }
        released_.notify_all();
    }

    std::function<int(const std::string& stream, const std::string& body)> answer;
    // Atomic because the handler reads it without the lock before it decides to wait, while the
    // test sets it from its own thread.
    std::atomic<bool> hold{false};

  private:
    fs::path folder_;
    services::AnalyticsCollector collector_;
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable released_;
};

class AnalyticsOutboxBoundedTest : public AnalyticsSinkTest {};

TEST_F(AnalyticsOutboxBoundedTest, TheFileHoldsWhatTheQueueHoldsWhileTheCollectorIsDownAndEmptiesAsItIsSent) {
    const int port = FreePort();
    AnalyticsSinkOptions options = Options("http://127.0.0.1:" + std::to_string(port));
    options.maxOutbox = 100;
    options.dropBlock = 10;
    {
        AnalyticsSink sink(options);
        std::size_t most = 0;
        for (int i = 0; i < 1000; ++i) {
            // Every third event goes to the attribution stream. 999 divides by 3, so E999 is the
            // last one there and E998 is the last of the events stream.
            sink.Append(i % 3 ? "events" : "attribution", "E" + std::to_string(i), {{"i", i}}, {});
            // Brings the file up to date with the queue, so that the two counts can be compared
            // after each event.
            sink.Flush();
            const std::size_t pending = sink.Pending();
            ASSERT_LE(pending, 100u);
            ASSERT_EQ(LineCount(sink.OutboxFile()), pending) << "after event " << i;
            most = std::max(most, pending);
        }
        EXPECT_EQ(most, 100u);
        // When the queue is at 100, the next event pushes out the ten oldest and is then added:
        // 100 - 10 + 1 = 91, the lowest it falls once it has been full.
        EXPECT_GE(sink.Pending(), 91u) << "a full outbox drops one block of the oldest at a time";
        // Each event is either still pending or counted as dropped, so the two add up to the 1000
        // appended.
        EXPECT_EQ(sink.Dropped(), 1000u - sink.Pending());
        EXPECT_EQ(log_->Count("[AnalyticsSink] Outbox full (100 events)", engine::LogLevel::Warning), 1);
    }
    // The newest are what the next start reads back, and all it sends once the collector is there.
    services::ServicesServer server(services::ServicesOptions{{}, dir_.path(), {}, collected_});
    ASSERT_TRUE(server.Start(port));
    AnalyticsSink again(options);
    const std::size_t kept = again.Pending();
    EXPECT_EQ(kept, LineCount(again.OutboxFile()));
    EXPECT_TRUE(again.Drain(5.0));
    EXPECT_EQ(LineCount(again.OutboxFile()), 0u) << "compacted as it is sent";
    const std::vector<json> events = ReadLines(collected_ / "events.jsonl");
    const std::vector<json> attribution = ReadLines(collected_ / "attribution.jsonl");
    // The two files together hold as many events as were read back, whichever stream they belong
    // to.
    EXPECT_EQ(events.size() + attribution.size(), kept);
    EXPECT_EQ(events.back().at("name"), "E998");
    EXPECT_EQ(attribution.back().at("name"), "E999");
}

// Two hours of play on the stepped clock, the collector down the whole time: the game's events at a busy
// player's rate through the publisher (levels, pages, clicks, advert logs, the session heartbeat), the
// outbox file and the process's memory sampled every ten minutes.
class AnalyticsOutboxBoundedPlayTest : public testing_support::RuntimeTest {};

TEST_F(AnalyticsOutboxBoundedPlayTest, TwoHoursOfPlayWithTheCollectorDownKeepTheOutboxFileAndTheMemoryFlat) {
    // The capture would keep some 60,000 info lines: only warnings are recorded during the run.
    struct Quiet {
        // Initialised before the constructor's body runs, so it holds the level from before the
        // change, and the destructor puts that back.
        engine::LogLevel previous = engine::Debug::MinLevel();
        Quiet() { engine::Debug::SetMinLevel(engine::LogLevel::Warning); }
        ~Quiet() { engine::Debug::SetMinLevel(previous); }
    };
    // Held in an optional so that the level can be restored before the results are checked; if an
    // assertion leaves the test earlier, the destructor still does it.
    std::optional<Quiet> quiet(std::in_place);
    platform::AnalyticsService::Reset();
    // Set before the shared sink is opened, so that it starts out with an address where nobody
    // listens.
    AnalyticsSink::SetSharedServicesUrl("http://127.0.0.1:" + std::to_string(FreePort()));
    AnalyticsSink::OpenShared(dataDir_.path());
    AnalyticsSink* sink = AnalyticsSink::Shared();
    ASSERT_NE(sink, nullptr);
    game::GamePlayActionBIManager::Instance()->StartGameSession();
    using C = game::Cache::Game_cache;
    C::total_card_number = 60;
    C::clear_card_number = 45;

    struct Sample {
        int minute;
        std::size_t pending, lines;
        std::uintmax_t bytes;
        long heapKiB, rssKiB;
    };
    std::vector<Sample> samples;
    std::optional<int> capMinute;
    // One frame of one second per pass, so two hours take 7200 passes. At about four events a
    // second, a cap of 10,000 is reached after some 2500 s, near minute 41, which leaves most of
    // the samples after it.
    for (int second = 1; second <= 2 * 3600; ++second) {
        // About four events a second: a level's end, its page, a click and an advert log.
        game::QvbPublisher::PublishEvent(game::QvbGameLevelEndEventData());
        game::QvbPublisher::PublishEvent(game::QvbPageEventData("GameScene"));
        game::QvbPublisher::PublishEvent(game::QvbClickEventData(game::QvbBtnIds::Level_Revive_From_Ads));
        engine::json::Json log = {
            {"ad_type", 1}, {"ad_log", "OnAdHidden"}, {"revenue", 0.01}, {"ad_status", "Completed"}};
        game::QvbPublisher::PublishEvent(game::QvbIds::AdLog, log);
        StepFrames(1, 1.0f);
        // Recorded at the first drop and not changed after that. The division rounds down to the
        // whole minute.
        if (!capMinute && sink->Dropped() > 0) capMinute = second / 60;
        if (second % 600 == 0)
            samples.push_back({second / 60, sink->Pending(), LineCount(sink->OutboxFile()),
                               fs::file_size(sink->OutboxFile()), HeapInUseKiB(), ResidentKiB()});
    }
    quiet.reset();
    ASSERT_TRUE(capMinute) << "the run reaches the outbox's cap";
    std::printf(
        "minute  pending  file lines  file KiB  heap KiB  resident KiB   (cap reached at minute %d)\n",
        *capMinute);
    for (const Sample& s : samples)
        std::printf("%6d  %7zu  %10zu  %8ju  %8ld  %12ld\n", s.minute, s.pending, s.lines, s.bytes / 1024,
                    s.heapKiB, s.rssKiB);

    const Sample* firstAfterCap = nullptr;
    std::uintmax_t least = UINTMAX_MAX, most = 0;
    for (const Sample& s : samples) {
        EXPECT_LE(s.lines, 10000u) << s.minute;
        EXPECT_EQ(s.lines, s.pending) << s.minute;
        // Up to the cap the file and the heap are meant to grow, so those samples count neither
        // for the spread nor as the baseline.
        if (s.minute <= *capMinute) continue;
        if (!firstAfterCap) firstAfterCap = &s;
        least = std::min(least, s.bytes);
        most = std::max(most, s.bytes);
    }
    ASSERT_NE(firstAfterCap, nullptr);
    // Dropping works in blocks, so the size moves up and down a little. The spread may be a tenth
    // of the largest file at most.
    EXPECT_LE(most - least, most / 10) << "the file stays within one block of its cap";
    // Allows 1 MiB between the first sample after the cap and the last. The heap in use is
    // compared and the resident size is just printed, since that can jump without any growth in
    // live data.
    EXPECT_LT(samples.back().heapKiB - firstAfterCap->heapKiB, 1024) << "memory flat after the cap";
    EXPECT_LE(platform::AnalyticsService::TrackedEvents().size(), platform::AnalyticsService::kKeptEvents);
    // Ends the session while the shared sink is still open. The sink, its URL and the tracked
    // events belong to the whole process, so they are closed or cleared for the tests that follow.
    game::GamePlayActionBIManager::Instance()->ExitGame("test");
    AnalyticsSink::CloseShared(0.0);
    AnalyticsSink::SetSharedServicesUrl("");
    platform::AnalyticsService::Reset();
}

class CollectorRefusedBatchTest : public AnalyticsSinkTest {};

TEST_F(CollectorRefusedBatchTest, ARefusedBatchIsDroppedWithOneLineAndTheOtherStreamsGoOn) {
    for (int status : {400, 413}) {
        SCOPED_TRACE(status);
        // Both passes share the fixture, so the collected files and the log are emptied and each
        // pass gets its own sink folder. Otherwise the second would count what the first left.
        fs::remove_all(collected_);
        log_->Clear();
        CollectorPeer peer(collected_);
        // Counted on the server's thread. The stream is compared first, so a batch of another
        // stream does not use up the one refusal.
        std::atomic<int> refusals{0};
        peer.answer = [&](const std::string& stream, const std::string&) {
            // The first "events" batch is refused; every later one is taken.
            return stream == "events" && refusals.fetch_add(1) == 0 ? status : 0;
        };
        AnalyticsSinkOptions options = Options(peer.Url());
        options.folder = dir_.path() / ("sink" + std::to_string(status));
        AnalyticsSink sink(options);
        sink.Append("events", "Refused", {{"i", 1}}, {});
        sink.Append("events", "RefusedToo", {{"i", 2}}, {});
        sink.Append("attribution", "AFAdRevenue", {{"af_revenue", "0.5"}}, {});
        // True although two events never arrived: a refused batch leaves the queue, so the
        // attribution event behind it can still go.
        EXPECT_TRUE(sink.Drain(5.0)) << "nothing waits behind the refused batch";
        sink.Append("events", "Later", {}, {});
        EXPECT_TRUE(sink.Drain(5.0));
        // Three separate counts: one batch refused, two events dropped with it, and no failure,
        // since the collector did answer. A refusal is not tried again.
        EXPECT_EQ(sink.Refusals(), 1);
        EXPECT_EQ(sink.Dropped(), 2u);
        EXPECT_EQ(sink.Failures(), 0);
        EXPECT_EQ(log_->Count(fmt::format("[AnalyticsSink] The collector refused a batch of 2 events of the "
                                          "events stream (status {}: an "
                                          "event has no name); dropped",
                                          status),
                              engine::LogLevel::Warning),
                  1);
        std::vector<json> events = ReadLines(collected_ / "events.jsonl");
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].at("name"), "Later");
        EXPECT_EQ(ReadLines(collected_ / "attribution.jsonl").size(), 1u);
        EXPECT_EQ(LineCount(sink.OutboxFile()), 0u);
    }
}

TEST_F(CollectorRefusedBatchTest, AnEventOverTheBatchLimitIsDroppedOnItsOwn) {
    services::ServicesServer server(services::ServicesOptions{{}, dir_.path(), {}, collected_});
    ASSERT_TRUE(server.Start(0));
    AnalyticsSinkOptions options = Options(server.BaseUrl());
    // The padding of 3000 characters alone is over this limit, so no way of splitting the batch
    // could make the event fit.
    options.maxBatchBytes = 2000;
    AnalyticsSink sink(options);
    sink.Append("events", "Small", {{"i", 1}}, {});
    sink.Append("events", "Huge", {{"pad", std::string(3000, 'x')}}, {});
    sink.Append("events", "SmallToo", {{"i", 2}}, {});
    EXPECT_TRUE(sink.Drain(5.0));
    std::vector<json> events = ReadLines(collected_ / "events.jsonl");
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].at("name"), "Small");
    EXPECT_EQ(events[1].at("name"), "SmallToo");
    EXPECT_EQ(sink.Dropped(), 1u);
    // The oversized event is taken out before anything is sent, so the collector never gets to
    // refuse it and its two neighbours still arrive.
    EXPECT_EQ(sink.Refusals(), 0);
    EXPECT_EQ(log_->Count("[AnalyticsSink] Dropped the event \"Huge\" of the events stream: ",
                          engine::LogLevel::Warning),
              1);
    EXPECT_EQ(log_->Count("xxxxxxxx"), 0) << "never its values";
}

class CollectorEventIdOnceTest : public AnalyticsSinkTest {};

TEST_F(CollectorEventIdOnceTest, ABatchWhoseAnswerWasLostIsKeptOnceWhenSentAgain) {
    CollectorPeer peer(collected_);
    // Set before the sink exists, so that the very first answer is held back.
    peer.hold = true;
    AnalyticsSinkOptions options = Options(peer.Url());
    // Far shorter than the 5 s the peer may hold its answer, so it is the client that gives up.
    options.requestTimeoutSeconds = 0.3;
    AnalyticsSink sink(options);
    for (int i = 0; i < 3; ++i) sink.Append("events", "E" + std::to_string(i), {{"i", i}}, {});
    // Gives up after the one failed attempt and does not use up its 5 s. The three events stay
    // pending, because without an answer the sink cannot know that they were kept.
    EXPECT_FALSE(sink.Drain(5.0)) << "the answer never came";
    EXPECT_EQ(sink.Failures(), 1);
    EXPECT_EQ(sink.Pending(), 3u);
    EXPECT_EQ(ReadLines(collected_ / "events.jsonl").size(), 3u) << "the collector kept them all the same";
    peer.Release();
    // The batch goes out again with the ids it had before, and by these the collector recognises
    // events it already holds. New ids on each attempt would leave six lines here.
    EXPECT_TRUE(sink.Drain(5.0));
    std::vector<json> events = ReadLines(collected_ / "events.jsonl");
    ASSERT_EQ(events.size(), 3u) << "sent again, kept once";
    std::set<std::string> ids;
    for (const json& e : events) ids.insert(e.at("id").get<std::string>());
    // The three events have three different ids, so none can be taken for a repeat of another.
    EXPECT_EQ(ids.size(), 3u);
    EXPECT_EQ(events[0].at("id").get<std::string>().size(), 32u);
}

}  // namespace
}  // namespace platform
