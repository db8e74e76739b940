// NetworkService against a loopback peer: the request it builds, how answers and failures come back,
// the server clock, the download retries on game time, and the file store's atomic saves.
#include "game/Network/NetworkService.h"

#include "game/Core/Utils.h"

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/net/HttpDate.h"
#include "engine/resources/CpuImage.h"
#include "engine/resources/ImageEncoding.h"
#include "tests/engine/net/LoopbackPeer.h"
#include "tests/support/RuntimeFixture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <optional>
#include <filesystem>
#include <mutex>

namespace game {
namespace {

namespace fs = std::filesystem;

// Two by two pixels at four bytes each make the 16 bytes, all of the same value.
engine::CpuImage Solid() {
    engine::CpuImage image;
    image.width = image.height = 2;
    image.pixels.assign(16, 200);
    return image;
}

// Encodes anew on each call. The peer serves one result and the tests compare sizes with another,
// so the same pixels must encode to the same length.
std::string Png() {
    const std::vector<std::uint8_t> bytes = engine::EncodePng(Solid());
    return std::string(bytes.begin(), bytes.end());
}

std::string Jpeg() {
    const std::vector<std::uint8_t> bytes = engine::EncodeJpeg(Solid(), 90);
    return std::string(bytes.begin(), bytes.end());
}

// What /echo noted of its latest request. Each request overwrites it, so a test has to check it
// before sending the next.
struct Seen {
    std::string method, contentType, body, product;
    bool hasBody = false;
};

// Runs a peer on this machine and makes it the configured base address, so tests can pass a bare
// path or a full peer_.Url. Handlers run on the peer's threads while the test pumps the runtime on
// its own, hence the atomic counter and the mutex. Tests read seen_ after Await, when the answer
// is already back.
class NetworkServiceTest : public testing_support::RuntimeTest {
  protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        auto& s = peer_.server();
        s.Get("/echo", [this](const httplib::Request& req, httplib::Response& res) { Record(req, res); });
        s.Post("/echo", [this](const httplib::Request& req, httplib::Response& res) { Record(req, res); });
        // Answers with whatever status the path names and counts the request, so tests can tell
        // how many attempts were made.
        s.Get("/status/(\\d+)", [this](const httplib::Request& req, httplib::Response& res) {
            ++hits_;
            res.status = std::stoi(req.matches[1]);
            res.set_content("error body", "text/plain");
        });
        s.Get("/dated/(\\d+)", [](const httplib::Request& req, httplib::Response& res) {
            // The path carries seconds since 1970, and the answer carries the same moment as an
            // HTTP date.
            auto t = std::chrono::sys_seconds(std::chrono::seconds(std::stoll(req.matches[1])));
            res.set_header("Date", engine::HttpDate::Format(t));
            res.set_content("{}", "application/json");
        });
        // The "Date" the request asks for, as it stands.
        s.Get("/date-text", [](const httplib::Request& req, httplib::Response& res) {
            res.set_header("Date", req.get_header_value("X-Date"));
            res.set_content("{}", "application/json");
        });
        s.Get("/media/(\\w+)", [this](const httplib::Request& req, httplib::Response& res) {
            ++hits_;
            std::string kind = req.matches[1];
            if (kind == "png") res.set_content(Png(), "image/png");
            if (kind == "jpeg") res.set_content(Jpeg(), "image/jpeg");
            if (kind == "text") res.set_content("plain text body", "text/plain");
        });
        peer_.Start();
        // The base address is shared by the whole process. It is kept here and put back in
        // TearDown, so later tests do not inherit the address of a stopped peer.
        savedBase_ = NetworkService::Config::ServerBaseUrl;
        NetworkService::Config::ServerBaseUrl = peer_.Url("");
    }
    void TearDown() override {
        NetworkService::ResetTransport();
        peer_.Stop();
        NetworkService::Config::ServerBaseUrl = savedBase_;
        RuntimeTest::TearDown();
    }

    // A header the request lacks reads as an empty string, which is what the tests on dropped
    // headers compare with.
    void Record(const httplib::Request& req, httplib::Response& res) {
        std::lock_guard lock(mutex_);
        seen_.method = req.method;
        seen_.contentType = req.get_header_value("Content-Type");
        seen_.product = req.get_header_value("Product");
        seen_.body = req.body;
        seen_.hasBody = !req.body.empty();
        res.set_content("answer", "application/json");
    }

    // Pumps frames until the task is done, with a limit of 20. The pumping is needed for more than
    // the answer: the waits between download attempts run on game time, which moves with the
    // frames. Passing the limit is recorded as a failure, and Result is still read.
    template <class T>
    T Await(engine::Task<T> task) {
        EXPECT_TRUE(engine::Runtime::PumpUntil([&] { return task.IsCompleted(); }, 20.0));
        return task.Result();
    }

    engine::test::LoopbackPeer peer_;
    std::mutex mutex_;
    Seen seen_;
    std::atomic<int> hits_{0};
    std::string savedBase_;
    testing_support::TempDir files_{"netstore"};
};

struct Payload {
    std::string name = "x";
    int count = 2;
};
// The fields are written in the order listed here, and the POST test compares the body as exact
// text.
ENGINE_JSON_RECORD(Payload, name, count)

TEST_F(NetworkServiceTest, MediaUrlsWithASchemeStayAndOthersGetTheBaseAndOneSlash) {
    // A scheme counts in either letter case, but it needs a name and "://": "httpx/y" and "://a"
    // both get the base. Leading slashes collapse to one, so "//a/b" ends in "/a/b", and an empty
    // address becomes the base with a slash.
    const struct {
        const char* base;
        const char* url;
        const char* expected;
    } cases[] = {
        {"https://cfg.example", "http://other/a", "http://other/a"},
        {"https://cfg.example", "https://h/x", "https://h/x"},
        {"https://cfg.example", "HTTP://other/a", "HTTP://other/a"},
        {"https://cfg.example", "httpx/y", "https://cfg.example/httpx/y"},
        {"https://cfg.example", "a/b", "https://cfg.example/a/b"},
        {"https://cfg.example", "//a/b", "https://cfg.example/a/b"},
        {"https://cfg.example", "://a", "https://cfg.example/://a"},
        {"https://cfg.example", "", "https://cfg.example/"},
        {"https://cfg.example", "/media/a.png", "https://cfg.example/media/a.png"},
        {"http://127.0.0.1:9", "/media/a.png", "http://127.0.0.1:9/media/a.png"},
    };
    for (const auto& c : cases) {
        NetworkService::Config::ServerBaseUrl = c.base;
        EXPECT_EQ(NetworkService::BuildFullUrl(c.url), c.expected) << c.url;
    }
}

TEST_F(NetworkServiceTest, MediaUrlsGivenAsPathsDownloadFromTheServicesAddress) {
    // One path starts with a slash and the next does not; both must reach the peer.
    auto picture = Await(NetworkService::DownloadBinaryData("/media/png", nullptr, 0));
    EXPECT_TRUE(picture.Success);
    EXPECT_EQ(picture.Data.size(), Png().size());
    const std::string target = (files_.path() / "p.bin").string();
    auto saved = Await(NetworkService::DownloadMediaFile("media/jpeg", target, nullptr));
    ASSERT_TRUE(saved.Success) << saved.ErrorMessage.value_or("");
    // The name follows the content: p.bin becomes p.png because the bytes are a picture, and a
    // JPEG gets that extension too.
    EXPECT_EQ(saved.LocalPath, (files_.path() / "p.png").string());
    EXPECT_EQ(hits_.load(), 2);
}

TEST_F(NetworkServiceTest, EveryMethodCarriesJsonContentTypeAndOnlyPostAndPutABody) {
    Payload payload;
    // A payload is given on purpose, to show that a GET leaves it out.
    auto get = Await(NetworkService::SendJsonRequest(peer_.Url("/echo"), &payload, RequestMethod::GET));
    ASSERT_TRUE(get.Success) << get.ErrorMessage.value_or("");
    EXPECT_EQ(get.Data, "answer");
    EXPECT_EQ(seen_.method, "GET");
    EXPECT_EQ(seen_.contentType, "application/json");
    EXPECT_FALSE(seen_.hasBody);

    // The header list is flat: name, value, name, value. A Content-Type in it takes the place of
    // the default one.
    auto post = Await(NetworkService::SendJsonRequest(
        peer_.Url("/echo"), &payload, RequestMethod::POST,
        std::vector<std::string>{"Product", "P", "Content-Type", "application/json; charset=utf-8"}));
    ASSERT_TRUE(post.Success);
    EXPECT_EQ(seen_.body, R"({"name":"x","count":2})");
    EXPECT_EQ(seen_.product, "P");
    EXPECT_EQ(seen_.contentType, "application/json; charset=utf-8");

    // The type is named because it cannot be deduced from nullptr. A null payload sends a POST
    // without a body, still marked as JSON.
    auto nullPost = Await(NetworkService::SendJsonRequest<Payload>("/echo", nullptr, RequestMethod::POST));
    ASSERT_TRUE(nullPost.Success);
    EXPECT_EQ(seen_.contentType, "application/json");
    EXPECT_FALSE(seen_.hasBody);
}

TEST_F(NetworkServiceTest, AHeaderListOfOddLengthSetsNoHeaderAtAll) {
    // "Product" and "P" form a complete pair, yet the lone third entry voids the whole list. The
    // request itself still goes out.
    auto r =
        Await(NetworkService::SendJsonGetRequest("/echo", std::vector<std::string>{"Product", "P", "Extra"}));
    ASSERT_TRUE(r.Success);
    EXPECT_EQ(seen_.product, "");
    auto e = Await(NetworkService::SendJsonGetRequest("/echo", std::vector<std::string>{}));
    ASSERT_TRUE(e.Success);
    EXPECT_EQ(seen_.product, "");
}

TEST_F(NetworkServiceTest, ErrorAnswersAndMissingPeersComeBackAsValuesWithTheirStatus) {
    for (int status : {404, 503}) {
        auto r = Await(NetworkService::SendJsonGetRequest("/status/" + std::to_string(status)));
        EXPECT_FALSE(r.Success);
        EXPECT_EQ(r.StatusCode, status);
        EXPECT_EQ(r.Data, "");  // the error body is not handed on
        ASSERT_TRUE(r.ErrorMessage);
        EXPECT_TRUE(r.ErrorMessage->starts_with("HTTP " + std::to_string(status) + ": ")) << *r.ErrorMessage;
    }
    // Nothing listens on this port, so there is no answer to take a status from and it stays 0.
    auto none = Await(NetworkService::SendJsonGetRequest(
        "http://127.0.0.1:" + std::to_string(engine::test::ClosedPort()) + "/x"));
    EXPECT_FALSE(none.Success);
    EXPECT_EQ(none.StatusCode, 0);
    EXPECT_TRUE(none.ErrorMessage->starts_with("HTTP 0: "));
    // One line each for 404, 503 and the closed port. The malformed address below comes after this
    // count.
    EXPECT_EQ(log_->Count("[WebRequest] Error url="), 3);

    // The space makes the address itself unusable. The status is 0 as for a missing peer, so the
    // message prefix is what tells the two apart.
    auto bad = Await(NetworkService::SendJsonGetRequest("http://bad host/x"));
    EXPECT_FALSE(bad.Success);
    EXPECT_EQ(bad.StatusCode, 0);
    EXPECT_TRUE(bad.ErrorMessage->starts_with("Request failed: ")) << *bad.ErrorMessage;
}

// Seconds since 1970 of a UTC time.
std::int64_t UnixSeconds(engine::DateTime utc) {
    // The cast drops fractions of a second, since an HTTP date holds whole seconds.
    return static_cast<std::int64_t>(
        (utc - engine::DateTime(1970, 1, 1, 0, 0, 0, engine::DateTimeKind::Utc)).TotalSeconds());
}

// Within a minute: the frames that carry an answer move the clock on a little.
void ExpectClockNear(engine::DateTime expected) {
    // The absolute value catches a clock that is off in either direction.
    EXPECT_LT(std::abs((Utils::ServerDateTime() - expected).TotalSeconds()), 60.0)
        << Utils::ServerDateTime().ToIsoString() << " vs " << expected.ToIsoString();
}

TEST_F(NetworkServiceTest, TheDateHeaderSetsTheServerClockAndTheLastAnswerWins) {
    // The second answer lies ten hours before the first, so a clock that could just move forward
    // would fail. Both lie within the distance from the device that is still accepted.
    const engine::DateTime device = engine::DateTime::UtcNow();
    const engine::DateTime later = device.AddHours(5);
    const engine::DateTime earlier = device.AddHours(-5);
    ASSERT_TRUE(
        Await(NetworkService::SendJsonGetRequest("/dated/" + std::to_string(UnixSeconds(later)))).Success);
    ExpectClockNear(later);
    ASSERT_TRUE(
        Await(NetworkService::SendJsonGetRequest("/dated/" + std::to_string(UnixSeconds(earlier)))).Success);
    ExpectClockNear(earlier);
    EXPECT_EQ(log_->Count("[WebRequest] Server time updated to: "), 2);
}

// Only the configuration service's answers set the server clock, and only to a date near the device's.
using ServerClockSource = NetworkServiceTest;

// Uses the same fixture under a second suite name. The table checks the rule on addresses alone,
// then two peers check it with real answers.
TEST_F(ServerClockSource, OnlyTheConfigurationServiceOverHttpsOrOnThisMachineSetsTheClock) {
    // Scheme, host and port must all match the base. Host letters may differ in case, and 443
    // equals the port left out for https. Plain http passes for this machine's address but not for
    // another host, even when the base itself is http. In the row with "@", the text before it is
    // user information, so the host is what follows.
    const struct {
        const char* base;
        const char* url;
        bool sets;
    } cases[] = {
        {"https://cfg.example.com", "https://cfg.example.com/", true},
        {"https://cfg.example.com", "https://CFG.example.com:443/x", true},
        {"https://cfg.example.com", "https://cfg.example.com:8443/x", false},
        {"https://cfg.example.com", "http://cfg.example.com/x", false},
        {"https://cfg.example.com", "https://meta.example.com/meta0.json", false},
        {"https://cfg.example.com", "https://cfg.example.com.evil.test/x", false},
        {"https://cfg.example.com", "https://cfg.example.com@evil.test/x", false},
        {"http://cfg.example.com", "http://cfg.example.com/x", false},
        {"http://127.0.0.1:8640", "http://127.0.0.1:8640/Json/Ads/1.json", true},
        {"http://127.0.0.1:8640", "http://127.0.0.1:9000/x", false},
        {"http://127.0.0.1:8640", "", false},
    };
    const std::string base = NetworkService::Config::ServerBaseUrl;
    for (const auto& c : cases) {
        NetworkService::Config::ServerBaseUrl = c.base;
        EXPECT_EQ(NetworkService::IsServerClockSource(c.url), c.sets) << c.base << " " << c.url;
    }
    // Put back before the requests below, because peer_ has to be the configured service again.
    NetworkService::Config::ServerBaseUrl = base;

    // For real: a configuration host the meta file names (another port here) leaves the clock alone.
    engine::test::LoopbackPeer other;
    other.server().Get("/dated/(\\d+)", [](const httplib::Request& req, httplib::Response& res) {
        auto t = std::chrono::sys_seconds(std::chrono::seconds(std::stoll(req.matches[1])));
        res.set_header("Date", engine::HttpDate::Format(t));
        res.set_content("{}", "application/json");
    });
    other.Start();
    const engine::DateTime device = engine::DateTime::UtcNow();
    const std::string ahead = "/dated/" + std::to_string(UnixSeconds(device.AddHours(6)));
    // Starts the clock at a known point, so an unchanged clock can be told from one moved six
    // hours ahead.
    Utils::SetServerDateTime(device);
    EXPECT_TRUE(Await(NetworkService::SendJsonGetRequest(other.Url(ahead))).Success);
    ExpectClockNear(device);
    EXPECT_TRUE(Await(NetworkService::SendJsonGetRequest(peer_.Url(ahead))).Success);
    ExpectClockNear(device.AddHours(6));
    // TearDown handles peer_ alone, so this local peer is shut down here, after the transport has
    // been reset.
    NetworkService::ResetTransport();
    other.Stop();
}

// Each row sends one date through the peer and checks the clock, the log and that reading the time
// still works a little later.
TEST_F(ServerClockSource, ADateOutOfTheWindowOrFarFromTheDeviceIsRefusedWithOneLineAndTheClockNeverThrows) {
    const engine::DateTime device = engine::DateTime::UtcNow();
    auto http = [](engine::DateTime utc) {
        return engine::HttpDate::Format(std::chrono::sys_seconds(std::chrono::seconds(UnixSeconds(utc))));
    };
    // An empty taken marks a date that must be refused. A day's difference is still accepted and
    // three days are not; the rows leave open where between them the limit lies.
    const struct {
        const char* name;
        std::string date;
        std::optional<engine::DateTime> taken;
    } cases[] = {
        {"an hour ahead", http(device.AddHours(1)), device.AddHours(1)},
        {"a day behind", http(device.AddHours(-24)), device.AddHours(-24)},
        {"three days ahead", http(device.AddHours(72)), std::nullopt},
        {"a week behind", http(device.AddDays(-7)), std::nullopt},
        {"in 2099", "Wed, 01 Jul 2099 12:00:00 GMT", std::nullopt},
        {"the calendar's last second", "Fri, 31 Dec 9999 23:59:59 GMT", std::nullopt},
        {"in 1999", "Fri, 31 Dec 1999 23:59:59 GMT", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clock and log start afresh for each row, so an accepted date from the row before cannot
        // hide a refusal, and the counts cover one answer.
        Utils::SetServerDateTime(device);
        log_->Clear();
        // One name and value pair: the peer copies X-Date into its own Date header.
        const std::vector<std::string> header = {"X-Date", c.date};
        // A refused date does not fail the request; just the clock ignores it.
        EXPECT_TRUE(Await(NetworkService::SendJsonGetRequest("/date-text", header)).Success);
        ExpectClockNear(c.taken.value_or(device));
        // Each answer leaves exactly one of the two lines, either the refusal or the update.
        EXPECT_EQ(log_->Count("[WebRequest] Server date "), c.taken ? 0 : 1);
        EXPECT_EQ(log_->Count("[WebRequest] Server time updated to: "), c.taken ? 1 : 0);
        // The server time runs on from the date it was set to, so it is read again after some time
        // has passed.
        StepSeconds(2.0);
        EXPECT_NO_THROW((void)Utils::ServerDateTime());
    }

    // A clock set to the calendar's end by hand stops there rather than throwing.
    Utils::SetServerDateTime(engine::DateTime::MaxValue().AddSeconds(-1));
    StepSeconds(3.0);
    EXPECT_NO_THROW((void)Utils::ServerDateTime());
    EXPECT_EQ(Utils::ServerDateTime().Year(), 9999);
}

TEST_F(NetworkServiceTest, AnAnswerWithoutADateKeepsTheClockAndStillSucceeds) {
    // Runs after the route's own handler, so the Date header is gone whatever was set before.
    peer_.server().set_post_routing_handler(
        [](const httplib::Request&, httplib::Response& res) { res.headers.erase("Date"); });
    // Far from the device's time, so an update from any source would show in the year. Setting the
    // clock directly is not bound by the limits that answers have.
    Utils::SetServerDateTime(engine::DateTime(2001, 2, 3));
    auto r = Await(NetworkService::SendJsonGetRequest("/echo"));
    EXPECT_TRUE(r.Success);
    EXPECT_EQ(log_->Count("[WebRequest] Failed to parse server date: "), 1);
    EXPECT_EQ(Utils::ServerDateTime().Year(), 2001);
}

TEST_F(NetworkServiceTest, ADownloadStopsAtAClientErrorAndRetriesOthersOnGameTime) {
    // A 404 ends the download after one request. The code appears in the message, while StatusCode
    // stays 0.
    auto notFound = Await(NetworkService::DownloadBinaryData(peer_.Url("/status/404"), nullptr, 0));
    EXPECT_FALSE(notFound.Success);
    EXPECT_EQ(notFound.ErrorMessage, "Client error: 404");
    EXPECT_EQ(notFound.StatusCode, 0);
    EXPECT_EQ(hits_.load(), 1);

    // The counter still holds the 404 attempt, so it is cleared before the three tries for 503 are
    // counted.
    hits_ = 0;
    double start = engine::Time::time();
    // A server error is tried again, and when the attempts run out the message no longer names the
    // status.
    auto unavailable = Await(NetworkService::DownloadBinaryData(peer_.Url("/status/503"), nullptr, 0));
    EXPECT_FALSE(unavailable.Success);
    EXPECT_EQ(unavailable.ErrorMessage, "All download attempts failed");
    EXPECT_EQ(hits_.load(), 3);
    EXPECT_GE(engine::Time::time() - start, 3.0);  // waits of 1 s and 2 s, none after the last attempt

    // An empty address is answered with its own message; it is not completed with the base as
    // BuildFullUrl would do.
    auto empty = Await(NetworkService::DownloadBinaryData("", nullptr, 0));
    EXPECT_EQ(empty.ErrorMessage, "URL cannot be empty");
}

TEST_F(NetworkServiceTest, ADownloadOverTheSizeCapEndsAtOnce) {
    std::size_t saved = NetworkService::Config::MaxDownloadBytes;
    // A PNG's signature alone takes 8 bytes, so any whole picture goes over this cap.
    NetworkService::Config::MaxDownloadBytes = 8;
    auto r = Await(NetworkService::DownloadBinaryData(peer_.Url("/media/png"), nullptr, 0));
    // The cap is shared by the whole process, so it is restored before the checks, where a failure
    // could not leave it at 8.
    NetworkService::Config::MaxDownloadBytes = saved;
    EXPECT_FALSE(r.Success);
    EXPECT_TRUE(r.ErrorMessage->starts_with("Download larger than 8 bytes")) << *r.ErrorMessage;
    // Going over the cap is final: one request, no further attempt.
    EXPECT_EQ(hits_.load(), 1);
}

TEST_F(NetworkServiceTest, ADownloadReportsItsCompletionAndTheHeadersMediaKind) {
    // Filled by the callback through a reference, so it has to live until Await returns.
    std::vector<DownloadProgress> reports;
    auto r = Await(NetworkService::DownloadBinaryData(
        peer_.Url("/media/png"), [&](const DownloadProgress& p) { reports.push_back(p); }, 0));
    ASSERT_TRUE(r.Success);
    EXPECT_EQ(r.Data.size(), Png().size());
    EXPECT_EQ(r.MediaType, QvbResourceType::Image);
    ASSERT_FALSE(reports.empty());
    // The last report alone is checked, which leaves the number of reports during the download
    // open.
    EXPECT_EQ(reports.back().Status, DownloadStatus::Completed);
    EXPECT_FLOAT_EQ(reports.back().Progress, 1.0f);
    EXPECT_EQ(reports.back().BytesReceived, Png().size());
    // The kind comes from the answer's content type, and plain text is neither picture nor video.
    auto text = Await(NetworkService::DownloadBinaryData(peer_.Url("/media/text"), nullptr, 0));
    EXPECT_EQ(text.MediaType, QvbResourceType::Unknown);
}

TEST_F(NetworkServiceTest, MediaIsRecognisedFromItsFirstBytes) {
    auto bytes = [](std::initializer_list<int> b) {
        std::vector<std::uint8_t> v;
        for (int x : b) v.push_back(static_cast<std::uint8_t>(x));
        return v;
    };
    // A result is a kind and an extension together; unknown data must have no extension at all.
    struct Case {
        std::vector<std::uint8_t> data;
        QvbResourceType type;
        std::optional<std::string> ext;
    } cases[] = {
        // The whole signature: two bytes of one were taken for a picture before.
        {bytes({0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A}), QvbResourceType::Unknown, std::nullopt},
        {bytes({0x89, 0x50, 0, 0, 0, 0, 0, 0}), QvbResourceType::Unknown, std::nullopt},
        {bytes({0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A}), QvbResourceType::Image, "png"},
        {bytes({0xFF, 0xD8, 0xFF, 0, 0, 0, 0, 0}), QvbResourceType::Image, "png"},
        {bytes({0xFF, 0xD8, 0, 0, 0, 0, 0, 0}), QvbResourceType::Unknown, std::nullopt},
        {bytes({0, 0, 0, 0x18, 0x66, 0x74, 0x79, 0x70}), QvbResourceType::Video, "mp4"},
        {bytes({1, 2, 3, 4, 5, 6, 7, 8}), QvbResourceType::Unknown, std::nullopt},
    };
    for (const auto& c : cases) {
        // The address ends in .mp4 for every row. The picture rows thus show that the bytes
        // outweigh the name, and the unknown rows that the name is no fallback.
        MediaInfo info = NetworkService::AnalyzeMediaContent(c.data, "http://x/a.mp4");
        EXPECT_EQ(info.FileType, c.type);
        EXPECT_EQ(info.Extension, c.ext);
    }
    // A wrong extension is replaced, a missing one is added, and an unknown kind leaves the path
    // as it is.
    EXPECT_EQ(NetworkService::AdjustFileExtension("/d/a.mp4", QvbResourceType::Image), "/d/a.png");
    EXPECT_EQ(NetworkService::AdjustFileExtension("/d/a", QvbResourceType::Video), "/d/a.mp4");
    EXPECT_EQ(NetworkService::AdjustFileExtension("/d/a.bin", QvbResourceType::Unknown), "/d/a.bin");
}

TEST_F(NetworkServiceTest, AJpegSavedUnderMp4EndsUpAsPngBesideNoTemporaryFile) {
    // The folder "media" does not exist yet, so the download has to create it before saving.
    std::string target = (files_.path() / "media" / "clip.mp4").string();
    auto r = Await(NetworkService::DownloadMediaFile(peer_.Url("/media/jpeg"), target, nullptr));
    ASSERT_TRUE(r.Success) << r.ErrorMessage.value_or("");
    std::string expected = (files_.path() / "media" / "clip.png").string();
    EXPECT_EQ(r.LocalPath, expected);
    EXPECT_EQ(r.MediaType, QvbResourceType::Image);
    EXPECT_EQ(r.FileSize, Jpeg().size());
    EXPECT_EQ(NetworkService::LocalStorage::ReadFileBytes(expected)->size(), Jpeg().size());
    // A single entry proves that neither clip.mp4 nor a temporary file was left beside the
    // picture.
    int entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(files_.path() / "media")) ++entries;
    EXPECT_EQ(entries, 1);
}

TEST_F(NetworkServiceTest, ASaveReplacesTheOldFileWholeAndAFailedSaveFailsTheDownload) {
    // The old text is longer than the new, so bytes left over from it would show in the
    // comparison.
    std::string target = files_.WriteFile("kept.bin", "old bytes").string();
    EXPECT_TRUE(Await(NetworkService::LocalStorage::SaveBinaryData(target, {'n', 'e', 'w'})));
    EXPECT_EQ(files_.ReadFile("kept.bin"), "new");

    // A folder where the file should go: nothing can be written there.
    fs::create_directories(files_.path() / "blocked.png" / "inside");
    std::string blocked = (files_.path() / "blocked.png").string();
    EXPECT_FALSE(Await(NetworkService::LocalStorage::SaveBinaryData(blocked, {'x'})));
    // The peer answers well here, so the failure comes from the save alone. The target already
    // ends in .png, so adjusting the extension does not move it off the blocked name.
    auto r = Await(NetworkService::DownloadMediaFile(peer_.Url("/media/png"), blocked, nullptr));
    EXPECT_FALSE(r.Success);
    ASSERT_TRUE(r.ErrorMessage);
    EXPECT_TRUE(r.ErrorMessage->starts_with("Save failed: "));
    // Temporary files are named after their target and lie beside it, so this folder is where a
    // failed save would leave one.
    for (const auto& e : fs::directory_iterator(files_.path()))
        EXPECT_EQ(e.path().filename().string().find(".tmp_"), std::string::npos) << e.path();
}

TEST_F(NetworkServiceTest, ReadingAMissingFileGivesNothingAndLogsNothing) {
    // Counts are compared before and after, so lines logged earlier do not matter.
    int before = log_->Count("Read file failed");
    EXPECT_FALSE(NetworkService::LocalStorage::ReadFileBytes((files_.path() / "none").string()));
    EXPECT_FALSE(NetworkService::LocalStorage::ReadFileBytes(""));
    EXPECT_EQ(log_->Count("Read file failed"), before);
    // The path is kept, then ".tmp_" and 32 more characters follow: for "/a/b.png" that is 8 + 5 +
    // 32 = 45.
    EXPECT_EQ(NetworkService::LocalStorage::TemporaryPathFor("/a/b.png").size(),
              std::string("/a/b.png.tmp_").size() + 32);
}

}  // namespace
}  // namespace game
