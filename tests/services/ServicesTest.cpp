// zephrin-services in-process on a free port: the configuration answer, the meta files, the
// configuration files by version, the content host and what it refuses.
#include "services/src/FileHost.h"
#include "services/src/MetaFile.h"
#include "services/src/ServicesServer.h"

#include "engine/log/Debug.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <fstream>
#include <memory>
#include <vector>

namespace fs = std::filesystem;
using nlohmann::json;

namespace services {
namespace {

// Runs a ServicesServer inside the test process on a free port and checks it through httplib, raw
// sockets and the captured log. SetUp lays out a small content folder and hooks in a CaptureSink;
// a test may add files or settings and then calls StartServer, which has to come before Get,
// GetJson or client_ is used. The server logs on its own threads after answering, so checks on its
// request lines poll up to a deadline. The tests outside the fixture cover settings parsing, ports
// and path lookup.
class ServicesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        static std::atomic<int> counter{0};
        // The process id keeps test programs running side by side apart, and the counter does the
        // same for the tests within one process.
        content_ = fs::temp_directory_path() /
                   ("zephrin-services-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        Write("Json/GameLevel/0.json", R"({"levels":"built-in"})");
        Write("Json/GameLevel/7.json", R"({"levels":"seven"})");
        Write("Json/Ads/0.json", R"({"ads":0})");
        Write("Image/Role/RoleBorder00.png", "\x89PNG-bytes");
        capture_ = std::make_shared<engine::CaptureSink>();
        engine::Debug::AddSink(capture_);
    }
    // The server goes first, so none of its threads still reads the folder or writes to the sink
    // while those are taken away. The error_code overload keeps a failed removal from throwing.
    void TearDown() override {
        server_.reset();
        engine::Debug::RemoveSink(capture_);
        std::error_code ec;
        fs::remove_all(content_, ec);
    }

    void Write(const std::string& rel, std::string_view text) {
        fs::create_directories((content_ / rel).parent_path());
        std::ofstream(content_ / rel, std::ios::binary) << text;
    }

    // The client needs the port that Start picked, so it is created last. Port 0 asks the system
    // for a free one. The settings are taken by value and moved on, which leaves the caller's copy
    // intact for comparison.
    ServicesServer& StartServer(ServicesSettings settings = {}) {
        server_ = std::make_unique<ServicesServer>(ServicesOptions{std::move(settings), content_});
        EXPECT_TRUE(server_->Start(0));
        client_ = std::make_unique<httplib::Client>("127.0.0.1", server_->port());
        return *server_;
    }

    httplib::Result Get(const std::string& path) { return client_->Get(path.c_str()); }

    // Does not throw on a bad answer: without a response it returns null, and a body that is not
    // JSON parses to a discarded value, so the caller's own checks fail instead.
    json GetJson(const std::string& path) {
        auto res = Get(path);
        EXPECT_TRUE(res) << path;
        if (!res) return {};
        EXPECT_EQ(res->status, 200) << path;
        return json::parse(res->body, nullptr, false);
    }

    fs::path content_;
    std::shared_ptr<engine::CaptureSink> capture_;
    std::unique_ptr<ServicesServer> server_;
    std::unique_ptr<httplib::Client> client_;
};

TEST_F(ServicesTest, AnswersTheConfigurationRequestWithTheProductOfThisServer) {
    ServicesSettings settings;
    settings.Product.AccessKey = "0123456789abcdef";
    ServicesServer& server = StartServer(settings);

    // The request as the game sends it: a POST to the base URL with a "Product" header.
    httplib::Headers headers = {{"Product", "Quorvel Brindles: Zephrin"}};
    json body = {{"language", "english"},  {"version", "1.0.0"}, {"is_has_sim", false},
                 {"st", "20261227150405"}, {"att", 2},           {"uid", "player-1"}};
    auto res = client_->Post("/", headers, body.dump(), "application/json");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_TRUE(res->has_header("Date"));
    json answer = json::parse(res->body);
    const json& product = answer.at("Product");
    EXPECT_EQ(product.at("Name"), "Quorvel Brindles: Zephrin");
    EXPECT_EQ(product.at("Version"), settings.Product.Version);
    EXPECT_EQ(product.at("Domain"), server.BaseUrl());
    EXPECT_EQ(product.at("AccessKey"), "0123456789abcdef");
    EXPECT_EQ(product.at("MetaUrl"), server.BaseUrl() + "/meta0.json");

    // The key travels in the answer only, never in the log (written after the answer, on the server's
    // thread).
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Bounded to five seconds, so a log line that never comes fails the count below rather than
    // hanging the test.
    while (capture_->Count("[ServicesServer] POST / 200") < 1 &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::yield();
    }
    EXPECT_EQ(capture_->Count("[ServicesServer] POST / 200"), 1);
    // Counted only after the wait above: before the request's line is written, a count of zero
    // would prove nothing.
    EXPECT_EQ(capture_->Count("0123456789abcdef"), 0);

    // A body the game would never send still gets the answer, with a warning.
    auto odd = client_->Post("/", "not json", "text/plain");
    ASSERT_TRUE(odd);
    EXPECT_EQ(odd->status, 200);
    // Exactly one warning also shows that the well-formed request above caused none.
    EXPECT_EQ(capture_->Count("[ConfigurationService] Request body is not a JSON object",
                              engine::LogLevel::Warning),
              1);
}

TEST_F(ServicesTest, MetaFilesPointAtThisServerWithVersionedConfigurationUrls) {
    ServicesServer& server = StartServer();
    const std::string base = server.BaseUrl();
    for (const char* name : {"/meta0.json", "/meta.json"}) {
        SCOPED_TRACE(name);
        // The two files announce the same versions except for cpUrl, by which the game tells the
        // variants apart.
        bool variantB = std::string(name) == "/meta.json";
        json meta = GetJson(name);
        ASSERT_TRUE(meta.is_object());
        int urls = 0;
        for (const auto& [key, value] : meta.items()) {
            if (key.ends_with("Url")) ++urls;
        }
        // The count goes by the suffix, so it includes pkgUrl besides the configuration URLs.
        EXPECT_EQ(urls, 15);
        EXPECT_EQ(meta.at("UserDataForceResetEnabled"), true);
        EXPECT_EQ(meta.at("pkgUrl"), base + "/packages");  // the sample package, served by default

        for (const auto& [key, name] : MetaFile::ConfigUrls()) {
            std::string url = meta.at(std::string(key));
            EXPECT_TRUE(url.starts_with(base + "/Json/" + std::string(name) + "/")) << url;
            std::string version = url.substr(url.rfind('/') + 1);
            // The rule looks for a substring, not a whole version: 10.json also contains 0.json
            // and would count as variant A. A version for variant B therefore must not end in 0.
            if (key == "cpUrl") {
                // The game's variant rule: a chapter-package URL containing "0.json" is variant A.
                EXPECT_EQ(url.find("0.json") == std::string::npos, variantB) << url;
            } else {
                EXPECT_EQ(version, "1.json") << key;
            }
        }
        // The level URL the game will fetch answers with the built-in copy.
        std::string levelUrl = meta.at("levelUrl");
        // The meta file holds absolute URLs while client_ takes paths, so the base is cut off,
        // leaving /Json/GameLevel/1.json. No 1.json exists, so the content has to come from
        // 0.json.
        EXPECT_EQ(GetJson(levelUrl.substr(base.size())), json::parse(R"({"levels":"built-in"})"));
    }
}

TEST_F(ServicesTest, ServesAVersionedFileOrForAnAnnouncedVersionTheBuiltInCopyAndNothingElse) {
    StartServer();
    // A null body means that only the status and the Date header are checked.
    struct Case {
        const char* path;
        int status;
        const char* body;
    };
    // The lookup these rows pin down: a version with its own file gets that file, with or without
    // the extension; an announced version without one gets 0.json; other versions get 404. Thus
    // GameLevel/7 answers "seven", Ads/1 falls back to 0.json, and Ads/15 is refused although
    // Ads/0.json exists. Climbing segments are refused both plain and percent-encoded.
    const Case cases[] = {
        {"/Json/GameLevel/1.json", 200, R"({"levels":"built-in"})"},
        {"/Json/GameLevel/0.json", 200, R"({"levels":"built-in"})"},
        {"/Json/GameLevel/7.json", 200, R"({"levels":"seven"})"},
        {"/Json/GameLevel/7", 200, R"({"levels":"seven"})"},
        {"/Json/Ads/1.json", 200, R"({"ads":0})"},  // announced, no file of its own
        {"/Json/Ads/15.json", 404, nullptr},        // a version nobody announced
        {"/Json/GameLevel/5", 404, nullptr},
        {"/Json/Missing/1.json", 404, nullptr},
        {"/Json/../Json/GameLevel/1.json", 404, nullptr},
        {"/Json/%2e%2e/1.json", 404, nullptr},
        {"/content/Image/Role/RoleBorder00.png", 200, "\x89PNG-bytes"},
        {"/content/Image/none.png", 404, nullptr},
        {"/content/../settings.json", 404, nullptr},
        {"/content/%2e%2e/%2e%2e/etc/passwd", 404, nullptr},
        {"/nothing/here", 404, nullptr},
        {"/packages/catalog.json", 404, nullptr},  // no such catalogue in the package folder
    };
    for (const Case& c : cases) {
        auto res = Get(c.path);
        ASSERT_TRUE(res) << c.path;
        EXPECT_EQ(res->status, c.status) << c.path;
        EXPECT_TRUE(res->has_header("Date")) << c.path;
        if (c.body) {
            EXPECT_EQ(res->body, c.body) << c.path;
        }
    }
    EXPECT_EQ(Get("/Json/GameLevel/7.json")->get_header_value("Content-Type"),
              "application/json; charset=utf-8");
    EXPECT_EQ(Get("/content/Image/Role/RoleBorder00.png")->get_header_value("Content-Type"), "image/png");
    // The server writes its log line after the answer, on its own thread.
    auto logged = [&](const char* line, int n) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (capture_->Count(line) < n && std::chrono::steady_clock::now() < deadline)
            std::this_thread::yield();
        return capture_->Count(line);
    };
    EXPECT_EQ(logged("[ServicesServer] GET /Json/Missing/1.json 404", 1), 1);
    // The file {"levels":"seven"} is 18 bytes long. It was requested twice under this path, once
    // from the table and once for its content type; the request without the extension is logged
    // under its own path and does not match.
    EXPECT_EQ(logged("[ServicesServer] GET /Json/GameLevel/7.json 200 18 bytes", 2), 2);
}

TEST_F(ServicesTest, SettingsDecideVersionsResetSwitchAndPackages) {
    // Versions resolve from the specific to the general: GameLevel has its own entry and gets 7,
    // Task has none and gets ConfigVersion 3, and Ads gets 9 in /meta.json only, while /meta0.json
    // keeps 3. Domain changes just the product's Domain field; the URLs in the meta files still
    // start with the server's own base.
    ServicesSettings settings = ServicesSettings::FromJsonText(R"({
        "Product": {"Version": "2.0", "Domain": "http://media.local:9000"},
        "Meta": {"ConfigVersion": 3, "Versions": {"GameLevel": "7"}, "VariantBVersions": {"Ads": "9"},
                 "UserDataForceResetEnabled": false, "PackageFolder": "Packages"}})");
    // A relative PackageFolder is looked up inside the content folder, which is where Write puts
    // this file.
    Write("Packages/catalog.json", "{}");
    ServicesServer& server = StartServer(settings);

    json meta0 = GetJson("/meta0.json");
    json metaB = GetJson("/meta.json");
    EXPECT_EQ(meta0.at("levelUrl"), server.BaseUrl() + "/Json/GameLevel/7.json");
    EXPECT_EQ(meta0.at("taskUrl"), server.BaseUrl() + "/Json/Task/3.json");
    EXPECT_EQ(meta0.at("adsUrl"), server.BaseUrl() + "/Json/Ads/3.json");
    EXPECT_EQ(metaB.at("adsUrl"), server.BaseUrl() + "/Json/Ads/9.json");
    EXPECT_EQ(meta0.at("UserDataForceResetEnabled"), false);
    EXPECT_EQ(meta0.at("pkgUrl"), server.BaseUrl() + "/packages");
    EXPECT_EQ(Get("/packages/catalog.json")->status, 200);
    EXPECT_EQ(Get("/packages/..")->status, 404);

    auto res = client_->Post("/", "{}", "application/json");
    EXPECT_EQ(json::parse(res->body).at("Product").at("Domain"), "http://media.local:9000");
}

TEST(ServicesSettingsTest, BrokenOrMissingSettingsFallBackToDefaults) {
    auto capture = std::make_shared<engine::CaptureSink>();
    engine::Debug::AddSink(capture);
    ServicesSettings defaults;
    // The second argument is the name under which the log reports the text.
    ServicesSettings broken = ServicesSettings::FromJsonText("{ not json", "broken.json");
    EXPECT_EQ(broken.Product.Name, defaults.Product.Name);
    EXPECT_EQ(broken.Meta.ConfigVersion, defaults.Meta.ConfigVersion);
    EXPECT_EQ(capture->Count("[ServicesSettings] broken.json is not a JSON object", engine::LogLevel::Error),
              1);

    // A file that cannot be found yields the defaults too, not an exception.
    ServicesSettings missing = ServicesSettings::Load("/no/such/settings.json");
    EXPECT_EQ(missing.Product.AccessKey, defaults.Product.AccessKey);

    // A wrong type keeps the default; a key of the wrong length is flagged without being printed.
    ServicesSettings odd = ServicesSettings::FromJsonText(
        R"({"Product": {"Name": 5, "Version": ["x"], "AccessKey": "short-secret"}})");
    EXPECT_EQ(odd.Product.Version, defaults.Product.Version);
    // "short-secret" has 12 characters. The log may name that length, and the next count makes
    // sure that the key itself stays out.
    EXPECT_EQ(capture->Count("the access key is 12 bytes"), 1);
    EXPECT_EQ(capture->Count("short-secret"), 0);
    engine::Debug::RemoveSink(capture);
}

TEST_F(ServicesTest, ALinkThatLeadsOutOfTheContentFolderIsNeverServed) {
    // This folder is a sibling whose path begins with the whole content path, so a plain
    // comparison of string prefixes would take it for inside. TearDown does not know about it,
    // hence the removal at the end of the test.
    const fs::path outside = content_.string() + "-outside";
    fs::create_directories(outside);
    std::ofstream(outside / "secret.json") << R"({"secret":true})";
    // The links cover a file below the content route, a versioned configuration file, a whole
    // folder, and one target that stays inside and so has to be served.
    fs::create_symlink(outside / "secret.json", content_ / "Image" / "leak.png");
    fs::create_symlink(outside / "secret.json", content_ / "Json" / "Ads" / "5.json");
    fs::create_symlink(outside, content_ / "Linked");
    fs::create_symlink(content_ / "Json" / "Ads" / "0.json", content_ / "Image" / "inside.json");
    StartServer();

    EXPECT_EQ(Get("/content/Image/leak.png")->status, 404);
    EXPECT_EQ(Get("/content/Linked/secret.json")->status, 404);
    EXPECT_EQ(Get("/Json/Ads/5.json")->status, 404) << "neither the link nor the built-in copy for version 5";
    EXPECT_EQ(GetJson("/content/Image/inside.json"), json::parse(R"({"ads":0})")) << "a link inside is fine";
    // One warning for each of the three refused requests is the minimum; the check leaves room for
    // more.
    EXPECT_GE(capture_->Count("leads out of the content folder", engine::LogLevel::Warning), 3);
    fs::remove_all(outside);
}

TEST_F(ServicesTest, EveryRouteRefusesABodyOverOneMegabyte) {
    StartServer();
    // One byte over the limit is the smallest body that has to be refused.
    std::string large(ServicesServer::kMaxBodyBytes + 1, 'x');
    auto refused = client_->Post("/", large, "application/json");
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 413);
    // Sent to a path the game reads with GET: the limit holds whatever path the body is addressed
    // to.
    auto elsewhere = client_->Post("/meta0.json", large, "application/json");
    ASSERT_TRUE(elsewhere);
    EXPECT_EQ(elsewhere->status, 413);
    // A small body afterwards shows that the refusals left the server able to answer.
    auto fine = client_->Post("/", R"({"language":"en"})", "application/json");
    ASSERT_TRUE(fine);
    EXPECT_EQ(fine->status, 200);
}

// A client that connects and then sends nothing, or the start of a request and nothing more.
class StalledClient {
  public:
    // Nothing is thrown on failure; connected() tells the outcome. It is true only if the
    // connection was made and, where first bytes are given, at least some of them were sent. An
    // empty string leaves the connection silent.
    StalledClient(int port, const char* firstBytes) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(static_cast<std::uint16_t>(port));
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
        if (connected_ && *firstBytes) connected_ = ::send(fd_, firstBytes, std::strlen(firstBytes), 0) > 0;
    }
    // The connection stays open as long as the object lives, so a test keeps a client stalled
    // simply by holding on to it.
    ~StalledClient() { ::close(fd_); }
    bool connected() const { return connected_; }

  private:
    int fd_ = -1;
    bool connected_ = false;
};

TEST_F(ServicesTest, IdleAndSlowClientsNeverHoldUpTheGamesRequests) {
    StartServer();
    // Held by pointer so that each descriptor has a single owner: a copied client would close the
    // same one a second time.
    std::vector<std::unique_ptr<StalledClient>> stalled;
    // Twenty rounds open 40 connections: half say nothing, and half stop in the middle of the Host
    // header, so their requests never become complete.
    for (int i = 0; i < 20; ++i) {
        stalled.push_back(std::make_unique<StalledClient>(server_->port(), ""));
        stalled.push_back(
            std::make_unique<StalledClient>(server_->port(), "GET /meta0.json HTTP/1.1\r\nHost: a"));
        ASSERT_TRUE(stalled.back()->connected());
    }
    for (int round = 0; round < 3; ++round) {
        // A new client each round forces a new connection, which has to be accepted and served
        // while the stalled ones are still open.
        httplib::Client fresh("127.0.0.1", server_->port());
        auto started = std::chrono::steady_clock::now();
        auto res = fresh.Get("/meta0.json");
        auto took = std::chrono::steady_clock::now() - started;
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 200);
        // Before, the answer waited for a worker until the stalled clients hit the 2 s read timeout;
        // the bound leaves room for a loaded machine and still catches that wait.
        EXPECT_LT(took, std::chrono::milliseconds(1500)) << "round " << round;
    }
}

TEST(ServicesServerTest, EachServerGetsItsOwnPortAndATakenPortFailsCleanly) {
    ServicesServer a(ServicesOptions{{}, fs::temp_directory_path()});
    ServicesServer b(ServicesOptions{{}, fs::temp_directory_path()});
    ASSERT_TRUE(a.Start(0));
    ASSERT_TRUE(b.Start(0));
    EXPECT_NE(a.port(), b.port());
    EXPECT_EQ(a.BaseUrl(), "http://127.0.0.1:" + std::to_string(a.port()));

    // The port is still held by a, so Start has to report the clash through its return value.
    ServicesServer c(ServicesOptions{{}, fs::temp_directory_path()});
    EXPECT_FALSE(c.Start(a.port()));

    // Read before Stop, because the check below needs the number under which b used to listen.
    const int stoppedPort = b.port();
    b.Stop();
    EXPECT_FALSE(StalledClient(stoppedPort, "").connected()) << "a stopped server refuses connections";
    EXPECT_FALSE(b.Start(0));  // a stopped server stays stopped
    // Shows that neither the failed start of c nor the stop of b disturbed a.
    httplib::Client client("127.0.0.1", a.port());
    auto res = client.Get("/meta0.json");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
}

TEST(FileHostTest, ConfigFileNeverLeavesItsFolder) {
    fs::path dir = fs::temp_directory_path();
    // Called directly, without a server in between, so the lookup has to refuse these segments by
    // itself and cannot rely on an HTTP layer to tidy the path first. Each one is tried as the
    // version and as the folder name; the last is a backslash between two letters.
    for (const char* segment : {"..", ".", "", "a\\b"}) {
        EXPECT_FALSE(FileHost::ConfigFile(dir, {}, "GameLevel", segment).has_value()) << segment;
        EXPECT_FALSE(FileHost::ConfigFile(dir, {}, segment, "1.json").has_value()) << segment;
    }
}

}  // namespace
}  // namespace services
