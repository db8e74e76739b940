// The content update at boot and the hot-update state: the location hook, skips, success callbacks,
// failures reported once and the label download against the local services' packages.
#include "engine/async/Async.h"
#include "engine/content/ContentSystem.h"
#include "engine/resources/Resources.h"
#include "game/Boot/AssetsUpdater.h"
#include "game/Network/NetworkService.h"
#include "game/Boot/HotUpdateManager.h"
#include "services/src/ServicesServer.h"
#include "tests/support/RuntimeFixture.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <stdexcept>

namespace {

using game::AssetsUpdater;
using game::HotUpdateManager;
using game::HotUpdateStatus;

TEST(HotUpdateFormatTest, FormatBytesChoosesTheRangeBeforeRounding) {
    struct Case {
        std::int64_t bytes;
        const char* text;
    } cases[] = {{0, "0 B"},           {1023, "1023 B"},       {1024, "1.00 KB"}, {1048575, "1024.00 KB"},
                 {1048576, "1.00 MB"}, {1073741824, "1.00 GB"}};
    for (const auto& c : cases) EXPECT_EQ(HotUpdateManager::FormatBytes(c.bytes), c.text) << c.bytes;
}

TEST(AssetsUpdaterHookTest, RemoteIdsGoToThePackageUrlByFileName) {
    // The two slashes at the end show that the address is trimmed before the file name is joined
    // with a single one.
    AssetsUpdater::pkgurl = "http://127.0.0.1:9/packages//";
    EXPECT_EQ(AssetsUpdater::TransformInternalId("https://cdn.example/a/b/catalog_remote.json"),
              "http://127.0.0.1:9/packages/catalog_remote.json");
    // The scheme is recognised in capitals too, and the case of the file name is kept. An id
    // without a scheme, as in the next check, passes through untouched.
    EXPECT_EQ(AssetsUpdater::TransformInternalId("HTTP://CDN/x/Bundle.bin"),
              "http://127.0.0.1:9/packages/Bundle.bin");
    EXPECT_EQ(AssetsUpdater::TransformInternalId("Audio/Sfx/clickAudio"), "Audio/Sfx/clickAudio");
    // The address is static, so it is cleared for the tests that follow.
    AssetsUpdater::pkgurl.clear();
}

// Each test gets a fresh cache folder, a reset update state and its own content system. The
// package server is started only by the tests that need it, and Finish pumps the runtime because
// the tasks advance only as frames run.
class HotUpdateTest : public testing_support::RuntimeTest {
  protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        HotUpdateManager::Reset();
        engine::ContentSettings settings;
        settings.cacheFolder = cache_.path();
        settings.requestTimeoutSeconds = 5;
        engine::ContentSystem::Initialize(settings);
    }
    void TearDown() override {
        // The static state and the location hook go first, then the content system, and only then
        // the server it may have been talking to.
        HotUpdateManager::Reset();
        engine::ContentSystem::SetInternalIdTransform(nullptr);
        engine::ContentSystem::Shutdown();
        server_.reset();
        RuntimeTest::TearDown();
    }
    void StartServer() {
        services::ServicesOptions options;
        options.settings.Meta.PackageFolder = "Packages";
        options.contentDir = engine::Resources::ContentDir();
        server_ = std::make_unique<services::ServicesServer>(options);
        // A fatal assertion needs a function that returns nothing; it leaves this helper only, not
        // the test that called it.
        ASSERT_TRUE(server_->Start(0));
    }
    template <class T>
    bool Finish(const engine::Task<T>& task) {
        // A faulted task counts as completed too, so true only means that it ended within 20
        // seconds; the tests check the outcome themselves.
        return engine::Runtime::PumpUntil([&] { return task.IsCompleted(); }, 20.0);
    }

    testing_support::TempDir cache_{"hotupdate-cache"};
    std::unique_ptr<services::ServicesServer> server_;
};

// The run is counted before the throw, so a failing callback still shows that it was reached.
struct Waiter {
    int runs = 0;
    bool fail = false;
    void OnReady() {
        ++runs;
        if (fail) throw std::runtime_error("content manager failed");
    }
};

TEST_F(HotUpdateTest, EmptyPackageUrlSucceedsAtOnceAndRunsTheWaitingCallbacks) {
    Waiter waiter;
    HotUpdateManager::SubscribeSucceeded(engine::Bind<&Waiter::OnReady>(&waiter));
    int progressCalls = 0;
    auto task = AssetsUpdater::StartAssetsUpdate("", [&](float, const std::string&) { ++progressCalls; });
    // No frame has been pumped yet, so an empty address must give a task that is already finished
    // on return.
    ASSERT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_EQ(HotUpdateManager::Status(), HotUpdateStatus::Succeeded);
    EXPECT_EQ(waiter.runs, 1);
    EXPECT_EQ(progressCalls, 0);
    // A skipped update must leave the content system as it was, without a location hook.
    EXPECT_FALSE(engine::ContentSystem::HasInternalIdTransform());
    EXPECT_EQ(log_->Count("pkgurl is null or empty, skipping hot update", engine::LogLevel::Warning), 1);

    // Already succeeded: runs at once and is not kept.
    Waiter late;
    HotUpdateManager::SubscribeSucceeded(engine::Bind<&Waiter::OnReady>(&late));
    EXPECT_EQ(late.runs, 1);
    // The late callback was never stored, so removing it changes nothing. The second success
    // therefore leaves late at 1 and takes the stored waiter from 1 to 2.
    HotUpdateManager::UnsubscribeSucceeded(engine::Bind<&Waiter::OnReady>(&late));
    HotUpdateManager::MarkSucceeded();
    EXPECT_EQ(late.runs, 1);
    EXPECT_EQ(waiter.runs, 2) << "stored callbacks run again on a later success";
}

TEST_F(HotUpdateTest, AFailingCallbackDoesNotStopTheOthersAndItsErrorIsRaisedAfterwards) {
    Waiter a, b, c;
    b.fail = true;
    HotUpdateManager::SubscribeSucceeded(engine::Bind<&Waiter::OnReady>(&a));
    HotUpdateManager::SubscribeSucceeded(engine::Bind<&Waiter::OnReady>(&b));
    HotUpdateManager::SubscribeSucceeded(engine::Bind<&Waiter::OnReady>(&c));
    // The second callback throws, yet the sum of 3 shows that the third one ran as well; the error
    // reaches the caller only after that.
    EXPECT_THROW(HotUpdateManager::MarkSucceeded(), std::runtime_error);
    EXPECT_EQ(a.runs + b.runs + c.runs, 3);
    // The log names the callback by its type and method and gives the exception's type, so the
    // culprit can be found among several.
    EXPECT_EQ(
        log_->Count("Success callback 'Waiter.OnReady' failed: std::runtime_error: content manager failed",
                    engine::LogLevel::Error),
        1);
}

TEST_F(HotUpdateTest, AFailedCatalogueCheckReportsOnceAndFailsTheStep) {
    std::vector<std::string> texts;
    std::vector<float> fractions;
    auto task =
        AssetsUpdater::StartAssetsUpdate("http://127.0.0.1:1/packages", [&](float f, const std::string& t) {
            fractions.push_back(f);
            texts.push_back(t);
        });
    ASSERT_TRUE(Finish(task));
    EXPECT_TRUE(task.IsFaulted());
    // Reading the result raises the stored failure, which callers see as a HotUpdateException
    // whatever the cause was underneath.
    EXPECT_THROW(task.Result(), game::HotUpdateException);
    EXPECT_EQ(HotUpdateManager::Status(), HotUpdateStatus::Failed);
    // One call in all: the failure text with a fraction of 0, and no progress before it since no
    // download had begun.
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0], "Update failed, please retry download.");
    EXPECT_EQ(fractions[0], 0.0f);
    EXPECT_EQ(log_->Count("[AssetsUpdater] Hot update process error:", engine::LogLevel::Error), 1);
}

TEST_F(HotUpdateTest, AgainstTheLocalPackagesTheCatalogueUpdatesAndPreloadDownloadsOnce) {
    StartServer();
    std::vector<std::string> texts;
    // This address ends in a slash and the one of the second run does not; both have to lead to
    // the same packages.
    auto first = AssetsUpdater::StartAssetsUpdate(server_->BaseUrl() + "/packages/",
                                                  [&](float, const std::string& t) { texts.push_back(t); });
    ASSERT_TRUE(Finish(first));
    // Finish accepts a failed task, so success is asserted here, with the exception's text in the
    // message to explain a failure.
    ASSERT_TRUE(first.IsCompletedSuccessfully()) << engine::DescribeException(first.Exception());
    EXPECT_EQ(HotUpdateManager::Status(), HotUpdateStatus::Succeeded);
    EXPECT_EQ(log_->Count("Catalog updates found: 1 catalog(s)."), 1);
    ASSERT_FALSE(texts.empty());
    // A match at position 0 means that the text starts with this prefix; the sizes after it change
    // with the packages and are not pinned.
    EXPECT_EQ(texts.front().rfind("Downloading Preload: ", 0), 0u) << texts.front();
    EXPECT_NE(texts.front().find(" / "), std::string::npos);

    // A second boot: the catalogue is current and every bundle is cached.
    log_->Clear();
    // Log and texts are emptied so that the checks below see the second run alone.
    texts.clear();
    auto second = AssetsUpdater::StartAssetsUpdate(server_->BaseUrl() + "/packages",
                                                   [&](float, const std::string& t) { texts.push_back(t); });
    ASSERT_TRUE(Finish(second));
    ASSERT_TRUE(second.IsCompletedSuccessfully()) << engine::DescribeException(second.Exception());
    EXPECT_EQ(log_->Count("No catalog updates available."), 1);
    EXPECT_EQ(log_->Count("All Preload bundles already downloaded."), 1);
    EXPECT_TRUE(texts.empty()) << "nothing to download makes no progress call";
}

// The boot's content update takes plain http only from the game's own services, as the media do.
using ContentUpdateChecks = HotUpdateTest;

TEST_F(ContentUpdateChecks, APackageOnPlainHttpFromAHostThatIsNotTheServicesFailsTheStepUnasked) {
    // No progress function is given, which the updater accepts even on the path that fails.
    auto update = AssetsUpdater::StartAssetsUpdate("http://content.example.invalid/packages", nullptr);
    ASSERT_TRUE(Finish(update));
    EXPECT_FALSE(update.IsCompletedSuccessfully());
    EXPECT_EQ(HotUpdateManager::Status(), HotUpdateStatus::Failed);
    const std::string why = engine::DescribeException(update.Exception());
    // The message names the rule and the host, which tells a refusal by the check apart from a
    // failed connection.
    EXPECT_NE(why.find("plain http from content.example.invalid"), std::string::npos) << why;
    // The same host is allowed over https, and the configured services address is allowed as it
    // stands, so the rule looks at scheme and host together.
    EXPECT_TRUE(engine::ContentSystem::IsAllowedLocation("https://content.example.invalid/packages/a"));
    EXPECT_TRUE(engine::ContentSystem::IsAllowedLocation(game::NetworkService::Config::ServerBaseUrl +
                                                         "/packages/a"));
}

TEST_F(HotUpdateTest, ARunOvertakenWhileItDownloadsStopsReportingAtOnce) {
    StartServer();
    int calls = 0;
    int callsAfterRetry = 0;
    bool retried = false;
    // The second task is kept outside the callback so that it outlives the call that starts it.
    engine::Task<void> retry;
    auto first =
        AssetsUpdater::StartAssetsUpdate(server_->BaseUrl() + "/packages", [&](float, const std::string&) {
            // Tested before the flag is set below, so the call that starts the retry is not
            // counted as one made after it.
            if (retried) ++callsAfterRetry;
            ++calls;
            if (!retried) {
                // A retried boot starts its own run while this one is still downloading.
                retried = true;
                // An empty address finishes at once, so by the time this returns the retry is the
                // current run and the first one is stale.
                retry = AssetsUpdater::StartAssetsUpdate("", nullptr);
            }
        });
    // An overtaken run still completes its task; it only stops calling back, which leaves the
    // count at 1.
    ASSERT_TRUE(Finish(first));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(callsAfterRetry, 0) << "the poll of the old run checks the run on every call";
}

// A loopback port that accepts connections and never answers.
class SilentPort {
  public:
    // The system finishes the connection for a listening socket even though accept is never
    // called. A client therefore connects, sends its request and waits until its own timeout.
    SilentPort() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        // The zeroed address leaves the port at 0, so the system picks a free one.
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(fd_, 16);
        // The length goes in as the size of the buffer and comes back as the size used; the call
        // fills in the port that was actually bound.
        socklen_t len = sizeof addr;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
    }
    // Closing the socket ends the listening, so the object has to live as long as the test needs
    // the port.
    ~SilentPort() { ::close(fd_); }
    int port() const { return port_; }

  private:
    int fd_ = -1;
    int port_ = 0;
};

TEST_F(HotUpdateTest, TheTimeLimitFailsTheStepWhileTheWorkGoesOnAndAStaleRunWritesNothing) {
    engine::ContentSettings settings;
    settings.cacheFolder = cache_.path();
    settings.requestTimeoutSeconds = 1;  // the abandoned work fails by itself a second later
    // A second Initialize replaces the settings made in SetUp, where the request timeout was 5
    // seconds.
    engine::ContentSystem::Initialize(settings);
    SilentPort silent;
    std::vector<std::string> texts;
    auto task =
        AssetsUpdater::StartAssetsUpdate("http://127.0.0.1:" + std::to_string(silent.port()) + "/packages",
                                         [&](float, const std::string& t) { texts.push_back(t); });
    // Real time runs in steps here: 300 stepped seconds fire the limit before the socket times out.
    for (int i = 0; i < 301 && !task.IsCompleted(); ++i) engine::Runtime::Step(1.0f);
    // The loop takes at most 301 steps of one second, one more than the 300 of the limit, so a
    // limit that does not fire ends in a failure here and not in an endless wait.
    ASSERT_TRUE(task.IsCompleted());
    // The time limit raises its own exception type, which sets it apart from the
    // HotUpdateException of a failed check.
    EXPECT_THROW(task.Result(), engine::TimeoutException);
    EXPECT_EQ(HotUpdateManager::Status(), HotUpdateStatus::Failed);
    EXPECT_EQ(log_->Count("Asset update timed out after 5 minutes", engine::LogLevel::Error), 1);

    // A retried boot skips the update and succeeds; the first run's late failure changes nothing.
    auto retry = AssetsUpdater::StartAssetsUpdate("", nullptr);
    // Checked without pumping a frame, so the retry has already succeeded while the first run's
    // request may still be open.
    EXPECT_EQ(HotUpdateManager::Status(), HotUpdateStatus::Succeeded);
    // Pumps until the abandoned request gives up and logs its error, for at most 10 seconds;
    // without this wait the checks below could run before the late failure arrives.
    engine::Runtime::PumpUntil([&] { return log_->Count("Hot update process error") > 0; }, 10.0);
    EXPECT_EQ(log_->Count("Hot update process error"), 1) << "the abandoned work ends with its own failure";
    // The late failure is logged but must not turn the newer success back into Failed.
    EXPECT_EQ(HotUpdateManager::Status(), HotUpdateStatus::Succeeded);
    EXPECT_TRUE(texts.empty()) << "a run no longer current does not call back";
}

}  // namespace
