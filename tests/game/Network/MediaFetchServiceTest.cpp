// The media service client against an in-process ServicesServer: the media service itself, and a
// scripted peer for what it never answers (empty bodies, code 0, text that is not JSON, a 500, silence).
// The envelope and the tag signature digest of AesTool come first.
#include "game/Network/AesTool.h"
#include "game/ChapterPackages/MediaPuzzleManager.h"
#include "game/Network/QvbMediaFetchService.h"

#include "game/Config/AppConfiguration.h"
#include "game/Core/UserGameDataController.h"
#include "game/Network/DeviceUtils.h"
#include "game/Network/NetworkService.h"

#include "engine/core/Application.h"
#include "engine/core/Runtime.h"
#include "engine/core/SystemInfo.h"
#include "engine/crypto/MediaEnvelope.h"
#include "engine/crypto/Md5.h"
#include "services/src/ServicesServer.h"
#include "tests/support/RuntimeFixture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>

namespace game {
namespace {

using Item = QvbMediaFetchService::MediaFetchItemV3;
using nlohmann::json;

// Shared by the client, the services and the scripted peer. It has 16 characters, and the tests
// show that keys of 15 and 17 are refused.
constexpr const char* kKey = "0123456789abcdef";
// Travels as the Product header, so the tests compare it whole, with its spaces and colon.
constexpr const char* kProduct = "Quorvel Brindles: Zephrin";

TEST(MediaEnvelopeAesToolTest, EncodesDecodesAndAnswersEmptyTextWithTheLineOnEveryFault) {
    struct Case {
        const char* name;
        std::string key;
        std::string crypt;  // for decoding
        const char* line;   // empty: no error line
    };
    testing_support::TempDir unused{"aes"};
    auto log = std::make_shared<engine::CaptureSink>();
    // A plain test without the runtime fixture has no log to look at, so it brings its own and
    // must take it out again at the end.
    engine::Debug::AddSink(log);
    const std::string good = AesTool::AESEncodeStr(kKey, "abc");
    EXPECT_EQ(AesTool::AESDecodeStr(kKey, good), "abc");
    // Empty text is not a fault: it stays empty in both directions.
    EXPECT_EQ(AesTool::AESEncodeStr(kKey, ""), "");
    EXPECT_EQ(AesTool::AESDecodeStr(kKey, ""), "");
    const Case cases[] = {
        {"15-byte key", "0123456789abcde", good, "AES decryption error: "},
        {"17-byte key", "0123456789abcdefg", good, "AES decryption error: "},
        {"bad Base64", kKey, "@@not base64@@", "AES decryption error: "},
        {"wrong key", "fedcba9876543210", good, "AES decryption error: "},
    };
    // The log is cleared for each row, since the returned text cannot tell a fault from empty
    // input. Only the one error line does.
    for (const Case& c : cases) {
        log->Clear();
        EXPECT_EQ(AesTool::AESDecodeStr(c.key, c.crypt), "") << c.name;
        EXPECT_EQ(log->Count(c.line, engine::LogLevel::Error), 1) << c.name;
    }
    for (const char* key : {"0123456789abcde", "0123456789abcdefg"}) {
        log->Clear();
        EXPECT_EQ(AesTool::AESEncodeStr(key, "abc"), "") << key;
        EXPECT_EQ(log->Count("AES encryption error: ", engine::LogLevel::Error), 1) << key;
    }
    // The vector is derived from the key alone, and both classes have to derive it alike or
    // neither could open what the other sealed.
    EXPECT_EQ(AesTool::GenerateIv(kKey), engine::MediaEnvelope::IvFor(kKey));

    struct Md5Case {
        std::string key, digest;
    };
    // The first digest is written out, so it checks the result independently of the engine's Md5.
    // The second only checks that the two agree on a key of joined tags.
    const Md5Case digests[] = {{"abc", "900150983cd24fb0d6963f7d28e17f72"},
                               {"t_city&t_night", engine::Md5::HexDigest("t_city&t_night")}};
    for (const Md5Case& c : digests) EXPECT_EQ(AesTool::GenerateMd5Key(c.key), c.digest) << c.key;
    log->Clear();
    // An empty key gets no digest, and it is logged as a warning, unlike the cipher faults above,
    // which are errors.
    EXPECT_EQ(AesTool::GenerateMd5Key(""), "");
    EXPECT_EQ(log->Count("[TagSignatureUtils] Key is null or empty", engine::LogLevel::Warning), 1);
    engine::Debug::RemoveSink(log);
}

TEST(MediaFetchDeviceUtilsTest, NamesTheLanguageModelAndKind) {
    struct Case {
        const char* code;
        const char* name;
    };
    // Covers a script suffix that changes the name, a region after an underscore that does not
    // (pt_BR is plain Portuguese), and a code nobody knows, which gives a name instead of an empty
    // text.
    const Case cases[] = {
        {"en", "English"},       {"zh-Hans", "ChineseSimplified"}, {"zh-Hant", "ChineseTraditional"},
        {"pt_BR", "Portuguese"}, {"sr", "SerboCroatian"},          {"xx", "Unknown"}};
    for (const Case& c : cases) EXPECT_EQ(engine::SystemInfo::LanguageName(c.code), c.name) << c.code;

    testing_support::TempDir dmi{"dmi"};
    // The path is a global of the engine, so it is kept here and put back after the last model
    // check.
    const std::string saved = engine::SystemInfo::dmiProductNameFile;
    // The spaces and the line break around the name are trimmed.
    engine::SystemInfo::dmiProductNameFile = dmi.WriteFile("named", "  ThinkBox 7\n").string();
    EXPECT_EQ(DeviceUtils::GetDeviceModel(), "ThinkBox 7");
    // A vendor's placeholder counts as no name, just like the missing file below, and gives the
    // general one.
    engine::SystemInfo::dmiProductNameFile = dmi.WriteFile("oem", "To Be Filled By O.E.M.\n").string();
    EXPECT_EQ(DeviceUtils::GetDeviceModel(), "Linux PC");
    engine::SystemInfo::dmiProductNameFile = (dmi.path() / "missing").string();
    EXPECT_EQ(DeviceUtils::GetDeviceModel(), "Linux PC");
    engine::SystemInfo::dmiProductNameFile = saved;
    EXPECT_EQ(DeviceUtils::GetDeviceType(), "Desktop");
    EXPECT_FALSE(DeviceUtils::GetDeviceName().empty());
}

// What the scripted peer saw of the last request, opened.
struct Seen {
    // Counts requests for every behaviour, so a test can also prove that nothing was sent.
    int requests = 0;
    std::string path, contentType, product;
    // Holds a discarded value if the request could not be parsed, which then fails any comparison.
    json body;
};

// Answers POST /peer/<behaviour>/<path> as the behaviour says; "record" opens and keeps the request.
class ScriptedPeer : public services::ServiceModule {
  public:
    const char* Name() const override { return "scripted peer"; }
    void Register(httplib::Server& server, const services::ServicesServer&) override {
        // The first group is the behaviour, the second the path the client added, with its slash:
        // /peer/record/m/gf gives "record" and "/m/gf". The same client code can so be sent to any
        // behaviour by its domain alone.
        server.Post(R"(/peer/(\w+)(/.*))", [this](const httplib::Request& req, httplib::Response& res) {
            const std::string behaviour = req.matches[1];
            {
                // Handlers run on the server's threads while the test reads from its own. The
                // block ends before the answer is made, because the silent branch locks the same
                // mutex again and would otherwise hang on itself.
                std::lock_guard lock(mutex_);
                ++seen_.requests;
                seen_.path = req.matches[2];
                seen_.contentType = req.get_header_value("Content-Type");
                seen_.product = req.get_header_value("Product");
                // Parsing without exceptions keeps a malformed request from throwing inside the
                // handler.
                seen_.body = json::parse(engine::MediaEnvelope::Open(kKey, req.body), nullptr, false);
            }
            // Answers are sealed with the client's key, so failures such as code 0 or text that is
            // not JSON are met after deciphering, not before it.
            auto sealed = [&](const std::string& plain) {
                res.set_content(engine::MediaEnvelope::Seal(kKey, plain), "text/plain");
            };
            if (behaviour == "record") {
                // The hid in this reply differs from any a test asks for, so it shows up if the
                // client passes it on. Every other path gets a reply whose url map is empty.
                json data = seen_.path == "/m/gf" ? json{{"id", 7}, {"l", "/x.png"}, {"hid", "not-asked"}}
                                                  : json{{"urls", json::object()}};
                sealed(json{{"code", 1}, {"message", "ok"}, {"data", data}}.dump());
            } else if (behaviour == "code0") {
                sealed(R"({"code":0,"message":"quota spent"})");
            } else if (behaviour == "notjson") {
                sealed("this is not json");
            } else if (behaviour == "nodata") {
                sealed(R"({"code":1,"message":"ok"})");
            } else if (behaviour == "status500") {
                res.status = 500;
                res.set_content("boom", "text/plain");
            } else if (behaviour == "silent") {
                std::unique_lock lock(mutex_);
                // Holds the request open until Release or for 5 seconds. The predicate covers
                // early wake-ups and a Release that came first, and the wait gives up the mutex,
                // so seen() still works meanwhile.
                released_.wait_for(lock, std::chrono::seconds(5), [this] { return release_; });
            }
            // "empty": a 200 without a body.
        });
    }
    Seen seen() {
        // Returns a copy made under the lock, so the caller can look at it while further requests
        // arrive.
        std::lock_guard lock(mutex_);
        return seen_;
    }
    void Release() {
        std::lock_guard lock(mutex_);
        // Never set back: after a Release every later silent request of this peer is answered at
        // once.
        release_ = true;
        released_.notify_all();
    }

  private:
    std::mutex mutex_;
    std::condition_variable released_;
    bool release_ = false;
    Seen seen_;
};

// What one request ended with: every callback counted.
struct Outcome {
    // Counters instead of flags, so that a second callback, or one of each kind, does not go
    // unnoticed.
    int successes = 0, errors = 0;
    std::string error;
    QvbMediaFetchService::UrlsMap urls;
    MediaSourceUrlItem item;
    bool reported = false;
    bool Done() const { return successes + errors > 0; }
};

// Runs one server that holds both the real media service and the scripted peer. The domain given
// to the client decides which of them answers, so a test can switch between them in the middle.
class MediaFetchTest : public testing_support::RuntimeTest {
  protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        // The puzzle media are listed as 15, 11, 14, 12, 13, out of number order on purpose of the
        // order checks: a sorted reply would show. Tag "a" has two media, and only medium 2
        // carries both "a" and "b".
        content_.WriteFile("Media/catalog.json", R"({
          "TagValues": {"a": "t_a", "b": "t_b"},
          "Media": [
            {"id": 1, "hid": "h1", "tags": ["a"], "files": {"l": "/media/1.png", "s": "/media/1-s.png", "v": ""}},
            {"id": 2, "hid": "h2", "tags": ["a", "b"], "files": {"l": "/media/2.jpg", "s": "/media/2-s.png", "v": "/media/2.mp4"}},
            {"id": 3, "hid": "h3", "tags": ["b"], "files": {"l": "/media/3.png", "s": "/media/3-s.png", "v": ""}},
            {"id": 15, "hid": "p5", "tags": ["puzzle"], "files": {"l": "/media/p5.png"}},
            {"id": 11, "hid": "p1", "tags": ["puzzle"], "files": {"l": "/media/p1.png", "v": "/media/p1.mp4"}},
            {"id": 14, "hid": "p4", "tags": ["puzzle"], "files": {"l": "/media/p4.png"}},
            {"id": 12, "hid": "p2", "tags": ["puzzle"], "files": {"l": "/media/p2.png"}},
            {"id": 13, "hid": "p3", "tags": ["puzzle"], "files": {"l": "/media/p3.png"}}
          ]})");
        services::ServicesSettings settings;
        // The service has to hold the same key as the client, or it could not open the requests.
        settings.Product.AccessKey = kKey;
        server_ = std::make_unique<services::ServicesServer>(
            services::ServicesOptions{settings, content_.path(), content_.path() / "media"});
        auto peer = std::make_unique<ScriptedPeer>();
        // The pointer is taken before ownership moves to the server, and stays valid as long as
        // the server exists.
        peer_ = peer.get();
        server_->AddModule(std::move(peer));
        ASSERT_TRUE(server_->Start(0));
        UseDomain(server_->BaseUrl());
        // The limit is a global that the time-out test lowers; TearDown restores it.
        savedTimeout_ = QvbMediaFetchService::RequestTimeoutSeconds;
    }
    void TearDown() override {
        QvbMediaFetchService::RequestTimeoutSeconds = savedTimeout_;
        QvbMediaFetchService::SetProductForTesting(std::nullopt);
        // Frees a handler still held in the silent branch, so that stopping the server does not
        // have to wait out its 5 seconds.
        peer_->Release();
        NetworkService::ResetTransport();
        server_->Stop();
        RuntimeTest::TearDown();
    }

    // Replaces the whole product, not just the domain, so each call also resets the key to the
    // common one unless another is given.
    void UseDomain(const std::string& domain, const std::string& key = kKey) {
        AppConfiguration config;
        config.Product = ProductInfo{kProduct, "1.2.3", domain, key, ""};
        QvbMediaFetchService::SetProductForTesting(config.Product);
    }
    // The client appends its own path to the domain, so "code0" makes it call /peer/code0/m/gf.
    void UsePeer(const std::string& behaviour) { UseDomain(server_->BaseUrl() + "/peer/" + behaviour); }

    QvbMediaFetchService& Client() { return *QvbMediaFetchService::Instance(); }

    std::shared_ptr<Outcome> FetchList(std::vector<Item> items, std::string uid = "player-1") {
        // The callbacks share ownership of the outcome, so one that arrives late still has a valid
        // place to write to. The outcome comes back at once and is normally still empty; Settle
        // waits for it.
        auto out = std::make_shared<Outcome>();
        Client().FetchMediaV3(
            std::move(uid), "/m/v3/ul", std::move(items),
            [out](const QvbMediaFetchService::UrlsMap& urls) {
                ++out->successes;
                out->urls = urls;
            },
            [out](const std::string& error) {
                ++out->errors;
                out->error = error;
            });
        return out;
    }
    std::shared_ptr<Outcome> FetchHid(std::string hid) {
        auto out = std::make_shared<Outcome>();
        Client().FetchResourceByHid(
            std::move(hid),
            [out](const MediaSourceUrlItem& item) {
                ++out->successes;
                out->item = item;
            },
            [out](const std::string& error) {
                ++out->errors;
                out->error = error;
            });
        return out;
    }
    void Settle(const std::shared_ptr<Outcome>& out) {
        ASSERT_TRUE(engine::Runtime::PumpUntil([&] { return out->Done(); }));
        StepFrames(3);  // a second callback would come within these frames
    }

    testing_support::TempDir content_{"media-content"};
    std::unique_ptr<services::ServicesServer> server_;
    ScriptedPeer* peer_ = nullptr;
    double savedTimeout_ = 15.0;
};

TEST_F(MediaFetchTest, TheBodyGoesOutOnceEnvelopedWithBothHeadersAndTheWireKeys) {
    UsePeer("record");
    struct Case {
        const char* name;
        std::vector<Item> items;
        json expectedItems;
    };
    const Item a{"a", 3, std::nullopt, false};
    // Two items are the same only if tag, count, signature and the flag all agree. In the first
    // row {a, 3} occurs twice and is sent once, while count 4 and the set flag keep the other two:
    // four items become three, in their first order.
    const Case cases[] = {
        {"duplicates once",
         {a, a, Item{"a", 4, std::nullopt, false}, Item{"a", 3, std::nullopt, true}},
         json::parse(R"([{"tg":"a","n":3,"s":null,"in":false},{"tg":"a","n":4,"s":null,"in":false},
                         {"tg":"a","n":3,"s":null,"in":true}])")},
        {"signature kept",
         {Item{"a&b", 2, "d41d", false}, Item{"a&b", 2, "d41d", false}},
         json::parse(R"([{"tg":"a&b","n":2,"s":"d41d","in":false}])")},
        {"empty list", {}, json::array()},
    };
    // Goes up by one per row, so each list, the empty one too, has to cause exactly one request.
    int requests = 0;
    for (const Case& c : cases) {
        auto out = FetchList(c.items);
        Settle(out);
        EXPECT_EQ(out->successes, 1) << c.name << ": " << out->error;
        Seen seen = peer_->seen();
        EXPECT_EQ(seen.requests, ++requests) << c.name;
        EXPECT_EQ(seen.path, "/m/v3/ul");
        EXPECT_EQ(seen.contentType, "application/json");
        EXPECT_EQ(seen.product, kProduct);
        // The body is compared as a whole, so a missing key fails the test and so does an
        // additional one.
        EXPECT_EQ(seen.body, (json{{"version", "1.2.3"}, {"uid", "player-1"}, {"items", c.expectedItems}}))
            << c.name << ": " << seen.body.dump();
        EXPECT_EQ(seen.body.dump().find("includeNew"), std::string::npos);
    }
    // The comparer's own rules, absent items included.
    using Comparer = QvbMediaFetchService::ImageFetchItemV3Comparer;
    // Differs from the first item in the signature alone.
    Item b = a;
    b.s = "x";
    EXPECT_TRUE(Comparer::Equals(nullptr, nullptr));
    EXPECT_FALSE(Comparer::Equals(&a, nullptr));
    EXPECT_FALSE(Comparer::Equals(&a, &b));
    // Two absent items are equal, so they need one fixed hash.
    EXPECT_EQ(Comparer::Hash(nullptr), 0u);
}

TEST_F(MediaFetchTest, AKeyOfTheWrongLengthOrNoConfigurationSendsNothing) {
    // One character too few, one too many, and none at all.
    for (const std::string key : {"0123456789abcde", "0123456789abcdefg", ""}) {
        UseDomain(server_->BaseUrl() + "/peer/record", key);
        auto list = FetchList({Item{"a", 1, std::nullopt, false}});
        // The failure to encipher answers before the call returns.
        EXPECT_EQ(list->errors, 1) << key.size();
        EXPECT_EQ(list->error, "Failed to encrypt request data");
        // Checked without Settle, since this call too has to answer before it returns.
        auto hid = FetchHid("h1");
        EXPECT_EQ(hid->error, "Failed to encrypt request data");
    }
    // Gives a request that was sent after all some frames to reach the peer before the count is
    // read.
    StepFrames(3);
    EXPECT_EQ(peer_->seen().requests, 0);
}

TEST_F(MediaFetchTest, EachFailureEndsInOneErrorWithItsText) {
    struct Case {
        const char* behaviour;
        std::string error;  // a prefix for the transport's own texts
    };
    // The rows fail at successive stages: nothing to decipher, a refusal by the service, text that
    // is not JSON, a reply without its data, and an HTTP error before any of this.
    const Case cases[] = {
        {"empty", "Failed to decrypt response data"},
        {"code0", "API Error: quota spent"},
        {"notjson", "Failed to parse response: "},
        {"nodata", "Failed to parse response: the reply has no data"},
        {"status500", "Request failed: HTTP/1.1 500 Internal Server Error"},
    };
    for (const Case& c : cases) {
        UsePeer(c.behaviour);
        // Both requests are under way before the first is settled, so each has to end in its own
        // outcome.
        for (auto out : {FetchList({Item{"a", 1, std::nullopt, false}}), FetchHid("h1")}) {
            Settle(out);
            EXPECT_EQ(out->successes, 0) << c.behaviour;
            EXPECT_EQ(out->errors, 1) << c.behaviour;
            EXPECT_TRUE(out->error.starts_with(c.error)) << c.behaviour << ": " << out->error;
        }
    }
    // Two lines for the list call, from the rows "notjson" and "nodata". The hid call has its own
    // two below.
    EXPECT_EQ(log_->Count("[ImageFetchService] Failed to parse V2 response: ", engine::LogLevel::Error), 2);
    EXPECT_EQ(log_->Count("[ImageFetchService] Failed to parse HID response: ", engine::LogLevel::Error), 2);
    // Only the row with status 500 is a failed request; the other rows had a good HTTP answer with
    // an unusable content.
    EXPECT_EQ(log_->Count("[ImageFetchService] V2 Request failed: ", engine::LogLevel::Error), 1);
}

TEST_F(MediaFetchTest, ASilentServiceEndsAtTheTimeOut) {
    // Far below the 5 seconds for which the peer holds the request, so it is the client that ends
    // it.
    QvbMediaFetchService::RequestTimeoutSeconds = 0.3;
    UsePeer("silent");
    auto out = FetchList({Item{"a", 1, std::nullopt, false}});
    Settle(out);
    EXPECT_EQ(out->errors, 1);
    EXPECT_TRUE(out->error.starts_with("Request failed: ")) << out->error;
}

TEST_F(MediaFetchTest, TheServiceAnswersListsAndHidsAndTheAskedHidIsWrittenIn) {
    const std::string base = server_->BaseUrl();
    // Asks for more than there is, for two tags at once, and for a tag the catalog does not have.
    auto list = FetchList({Item{"a", 5, engine::Md5::HexDigest("t_a"), false},
                           Item{"a&b", 1, std::nullopt, false}, Item{"zzz", 2, std::nullopt, false}});
    Settle(list);
    ASSERT_EQ(list->successes, 1) << list->error;
    // Five were asked for and the catalog has two. For "a&b" only the medium with both tags
    // counts.
    ASSERT_EQ(list->urls.at("a").size(), 2u);
    // The catalog holds bare paths; the reply carries the service's address in front of them.
    EXPECT_EQ(list->urls.at("a")[0].l, base + "/media/1.png");
    EXPECT_EQ(list->urls.at("a")[1].v, base + "/media/2.mp4");
    EXPECT_EQ(list->urls.at("a&b").size(), 1u);
    // An unknown tag is present with an empty list. If it were left out, at() would throw here.
    EXPECT_TRUE(list->urls.at("zzz").empty());

    auto hid = FetchHid("h3");
    Settle(hid);
    ASSERT_EQ(hid->successes, 1) << hid->error;
    EXPECT_EQ(hid->item.id, 3);
    EXPECT_EQ(hid->item.hid, "h3");
    UsePeer("record");  // answers hid "not-asked"
    auto renamed = FetchHid("asked");
    Settle(renamed);
    // The hid comes from the question and the id from the reply, so callers can match an answer to
    // what they asked.
    EXPECT_EQ(renamed->item.hid, "asked");
    EXPECT_EQ(renamed->item.id, 7);

    // Neither bodies nor URLs nor the player id reach the log.
    for (const std::string& line : log_->Lines()) {
        EXPECT_EQ(line.find("player-1"), std::string::npos) << line;
        EXPECT_EQ(line.find("/media/"), std::string::npos) << line;
        EXPECT_EQ(line.find(kKey), std::string::npos) << line;
    }
    // What the log may hold instead: the outcome and the number of media for each tag.
    EXPECT_TRUE(log_->Contains("[ImageFetchService] V2 Decrypted response: 200"));
    EXPECT_TRUE(log_->Contains("media per tag: a=2, a&b=1, zzz=0"));
}

TEST_F(MediaFetchTest, HidsAreFetchedOneAfterAnotherTrimmedAndFailuresListed) {
    std::vector<MediaSourceUrlItem> fetched;
    std::vector<std::string> failed;
    int completions = 0;
    // Of the three inputs the first is trimmed, the empty one is passed over without a request or
    // an entry among the failures, and the last is unknown to the service. That makes two requests
    // and one failure.
    Client().FetchResourcesByHids({" h1 ", "", "b"}, [&](const auto& items, const auto& failures) {
        // One call at the end brings both lists, even though one hid failed.
        ++completions;
        fetched = items;
        failed = failures;
    });
    ASSERT_TRUE(engine::Runtime::PumpUntil([&] { return completions > 0; }));
    ASSERT_EQ(fetched.size(), 1u);
    EXPECT_EQ(fetched[0].hid, "h1");
    EXPECT_EQ(failed, std::vector<std::string>{"b"});
    EXPECT_EQ(log_->Count("[ImageFetchService] Sending HID request to /m/gf"), 2);
    EXPECT_EQ(log_->Count("[ImageFetchService] Failed to fetch HID b: API Error: unknown hid"), 1);
}

TEST_F(MediaFetchTest, AThrowingSuccessCallbackGivesOneCallbackAndAReportEndsInOne) {
    int errors = 0;
    bool called = false;
    Client().FetchMediaV3(
        "u", "/m/v3/ul", {Item{"a", 1, std::nullopt, false}},
        [&](const QvbMediaFetchService::UrlsMap&) {
            called = true;
            // The request itself succeeded, so a fault in the caller's code must not come back to
            // it as a failed request. It is logged once as an error instead.
            throw std::runtime_error("caller fault");
        },
        [&](const std::string&) { ++errors; });
    ASSERT_TRUE(engine::Runtime::PumpUntil([&] { return called; }));
    StepFrames(3);
    EXPECT_EQ(errors, 0);
    EXPECT_EQ(log_->Count("caller fault", engine::LogLevel::Error), 1);

    struct Case {
        const char* domainPath;  // "" is the media service itself
        bool success;
        const char* error;
    };
    // The same report goes first to the media service and then to the peer that refuses it, and
    // each has to end in exactly one callback.
    const Case cases[] = {{"", true, ""}, {"/peer/code0", false, "API Error: quota spent"}};
    for (const Case& c : cases) {
        UseDomain(server_->BaseUrl() + c.domainPath);
        auto out = std::make_shared<Outcome>();
        Client().ReportEvent(
            "level_start", engine::json::Json{{"level", 3}},
            [out](bool ok) {
                ++out->successes;
                out->reported = ok;
            },
            [out](const std::string& error) {
                ++out->errors;
                out->error = error;
            });
        Settle(out);
        EXPECT_EQ(out->successes, c.success ? 1 : 0) << c.domainPath;
        EXPECT_EQ(out->errors, c.success ? 0 : 1) << c.domainPath;
        EXPECT_EQ(out->error, c.error);
    }
    // The peer saw only the second report, as the first went to the media service. The body
    // checked below is therefore the refused one.
    Seen seen = peer_->seen();
    EXPECT_EQ(seen.path, "/event/report");
    EXPECT_EQ(seen.body.at("platform"), "ios");
    EXPECT_EQ(seen.body.at("event_name"), "level_start");
    EXPECT_EQ(seen.body.at("event_data"), (json{{"level", 3}}));
    // The time changes with each run, so only its length is checked.
    EXPECT_EQ(seen.body.at("event_time").get<std::string>().size(), 19u);
}

class MediaPuzzleTest : public MediaFetchTest {
  protected:
    void Request(MediaPuzzleConfig config) {
        // The configuration is moved in and the task is pumped to its end. It must finish without
        // an exception even when the service fails, because the manager logs such failures and
        // keeps its items.
        engine::Task<void> task =
            MediaPuzzleManager::Instance()->RequestPackageResourcesOnly(std::move(config));
        ASSERT_TRUE(engine::Runtime::PumpUntil([&] { return task.IsCompleted(); }));
        EXPECT_FALSE(task.Exception());
    }
    std::vector<std::string> Ids() {
        std::vector<std::string> ids;
        for (const MediaPuzzleItem& item : MediaPuzzleManager::Instance()->Items()) ids.push_back(item.Id);
        return ids;
    }
};

TEST_F(MediaPuzzleTest, MakesCountItemsInReplyOrderThatReplaceThePuzzlesEarlierOnes) {
    MediaPuzzleManager& manager = *MediaPuzzleManager::Instance();
    // The manager is a single shared instance, and this test needs it to start empty. Both lookups
    // then give null.
    EXPECT_EQ(manager.GetMediaPuzzleItem(), nullptr);
    EXPECT_EQ(manager.GetMediaPuzzleItem("pz_15"), nullptr);

    Request({"pz", 3, "puzzle"});
    // Three of the five puzzle media, in the service's order. An item's id is the puzzle's id, an
    // underscore and the number of the medium, so pz with medium 15 gives pz_15.
    EXPECT_EQ(Ids(), (std::vector<std::string>{"pz_15", "pz_11", "pz_14"}));
    EXPECT_EQ(log_->Count("[ImgPackageManager] Successfully fetched image URLs for package pz, Count: 3"), 1);
    // Points into the manager's own list, so it is used only before the next request, which can
    // replace the items.
    MediaPuzzleItem* second = manager.GetMediaPuzzleItem("pz_11");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->UrlFile.v, server_->BaseUrl() + "/media/p1.mp4");
    EXPECT_EQ(second->UrlFile.hid, "p1");
    EXPECT_EQ(second->UrlFile.url, "");
    ASSERT_TRUE(second->DownloadStatusInfo);
    EXPECT_EQ(second->DownloadStatusInfo->Id, "pz_11");
    // A reply brings addresses only; there is no local file until something is downloaded.
    EXPECT_FALSE(second->LocalFile);
    // Without an id the first item is given.
    EXPECT_EQ(manager.GetMediaPuzzleItem(), &manager.Items().front());

    Request({"other", 1, "puzzle"});
    Request({"pz", 2, "puzzle"});
    // The three earlier items of pz are gone and its two new ones stand behind those of the other
    // puzzle, which keep their place. Replacing goes by puzzle id, not by tag, as both use the
    // same tag.
    EXPECT_EQ(Ids(), (std::vector<std::string>{"other_15", "pz_15", "pz_11"}));
    // The service hears the player's id.
    UsePeer("record");
    Request({"pz", 2, "puzzle"});
    std::shared_ptr<PlayerData> player = UserGameDataController::GetUserData();
    ASSERT_TRUE(player && player->Id);
    EXPECT_EQ(peer_->seen().body.at("uid"), *player->Id);
    // The puzzle's count becomes the number asked for, with no signature and the flag off.
    EXPECT_EQ(peer_->seen().body.at("items"), json::parse(R"([{"tg":"puzzle","n":2,"s":null,"in":false}])"));
}

TEST_F(MediaPuzzleTest, AReplyWithoutTheTagOrAFailureLeavesTheItemsAndTheCallbackAlwaysRuns) {
    MediaPuzzleManager& manager = *MediaPuzzleManager::Instance();
    Request({"pz", 3, "puzzle"});
    UsePeer("record");  // answers no list at all
    Request({"pz", 3, "puzzle"});
    // A reply without the tag still counts as a success, so there are two such lines, but only the
    // first has a count of 3.
    EXPECT_EQ(log_->Count("[ImgPackageManager] Successfully fetched image URLs for package pz, Count: "), 2);
    EXPECT_EQ(log_->Count("Count: 3"), 1);
    UsePeer("code0");
    Request({"pz", 3, "puzzle"});
    EXPECT_EQ(
        log_->Count("[ImgPackageManager] Failed to fetch image URLs for package pz: API Error: quota spent",
                    engine::LogLevel::Error),
        1);
    // Neither the empty reply nor the refusal removed what the first request had brought.
    EXPECT_EQ(manager.Items().size(), 3u);

    int calls = 0;
    // Starts as true, so that the false checked below must have come from the callback. That runs
    // before the call returns, without any pumping.
    bool answer = true;
    manager.RequestMediaPuzzleResources([&](bool ok) {
        ++calls;
        answer = ok;
    });
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(answer);
}

TEST_F(MediaPuzzleTest, LocalPathsResolveInsideThePuzzleFolderUnlessRootedAndPresent) {
    const std::string folder = MediaPuzzleManager::GetMediaPuzzlePersistentDataPath();
    EXPECT_EQ(
        folder,
        (std::filesystem::path(engine::Application::persistentDataPath()) / "Storage/Puzzles").string());
    testing_support::TempDir outside{"puzzle-outside"};
    const std::string present = outside.WriteFile("here.mp4", "x").string();
    const std::string missing = (outside.path() / "gone.mp4").string();
    struct Case {
        std::string path;
        std::optional<std::string> full;
    };
    // An empty path has no full path at all, instead of giving the folder itself. A relative one
    // is placed under the puzzle folder, and a rooted one that exists is taken as it stands.
    const Case cases[] = {
        {"", std::nullopt},
        {"pz/1.png", folder + "/pz/1.png"},
        {present, present},
        {missing, (std::filesystem::path(folder) / missing).string()},
    };
    for (const Case& c : cases) {
        // The same text serves as cover and as medium, so one expected value checks both getters.
        MediaPuzzleLocalFile file{c.path, c.path};
        EXPECT_EQ(file.GetFullPath(), c.full) << c.path;
        EXPECT_EQ(file.GetFullCoverPath(), c.full) << c.path;
    }
}

TEST_F(MediaPuzzleTest, ALocalFileCountsAsPresentByItsCoversKind) {
    const std::filesystem::path folder = MediaPuzzleManager::GetMediaPuzzlePersistentDataPath();
    std::filesystem::create_directories(folder / "pz");
    // The first medium is left without a cover and the second gets one, so that the rows can ask
    // for each combination.
    std::ofstream(folder / "pz/1.mp4") << "video";
    std::ofstream(folder / "pz/2.png") << "picture";
    std::ofstream(folder / "pz/2_cover.png") << "cover";
    struct Case {
        const char* name;
        std::optional<MediaPuzzleLocalFile> file;
        bool present;
        QvbResourceType kind;
    };
    // The cover's extension decides the kind and what has to exist. With a video cover the medium
    // alone is enough, so pz/1.mp4 counts although its cover file is missing. With a picture cover
    // both files are needed: the same medium named with pz/1_cover.png is a picture and not
    // present.
    const Case cases[] = {
        {"no local file", std::nullopt, false, QvbResourceType::None},
        {"no path", MediaPuzzleLocalFile{"pz/1_cover.mp4", ""}, false, QvbResourceType::Video},
        {"missing medium", MediaPuzzleLocalFile{"pz/9_cover.mp4", "pz/9.mp4"}, false, QvbResourceType::Video},
        {"video cover, no cover file", MediaPuzzleLocalFile{"pz/1_cover.mp4", "pz/1.mp4"}, true,
         QvbResourceType::Video},
        {"picture cover missing", MediaPuzzleLocalFile{"pz/1_cover.png", "pz/1.mp4"}, false,
         QvbResourceType::Image},
        {"picture cover present", MediaPuzzleLocalFile{"pz/2_cover.png", "pz/2.png"}, true,
         QvbResourceType::Image},
    };
    for (const Case& c : cases) {
        MediaPuzzleItem item;
        item.LocalFile = c.file;
        EXPECT_EQ(item.IsDownloadedAndExists(), c.present) << c.name;
        // Without a local file there is no kind to ask for, so the first row's None is never
        // compared.
        if (item.LocalFile) {
            EXPECT_EQ(item.LocalFile->ResType(), c.kind) << c.name;
            EXPECT_EQ(item.LocalFile->FileExtension(), c.kind == QvbResourceType::Video ? ".mp4" : ".png")
                << c.name;
        }
    }
}

}  // namespace
}  // namespace game
