// Chapter package unlocking: the boot step with its reports and saves, the preload packages, a package
// unlock, an item unlock with every earlier locked item and its downloads, chapter and package
// completion, against an in-process zephrin-services that serves the media files (one path stalls).
#include "game/ChapterPackages/ChapterPackagesManager.h"
#include "game/ChapterPackages/FileCacheManager.h"
#include "game/Config/AppConfig.h"
#include "game/Config/ConfigurationDataStore.h"
#include "game/Core/SaveRecords.h"
#include "game/Network/NetworkService.h"

#include "engine/core/Runtime.h"
#include "engine/resources/CpuImage.h"
#include "engine/resources/ImageEncoding.h"
#include "engine/storage/Storage.h"
#include "services/src/ServicesServer.h"
#include "tests/support/RuntimeFixture.h"
#include "tests/support/TempDir.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <httplib.h>

#include <condition_variable>
#include <filesystem>
#include <mutex>

namespace game {
namespace {

namespace fs = std::filesystem;

// Four bytes for each of the four pixels make the 16. The result is a real PNG, so a download that
// checks its content accepts it.
std::string PngBytes() {
    engine::CpuImage image;
    image.width = image.height = 2;
    image.pixels.assign(16, 90);
    const std::vector<std::uint8_t> bytes = engine::EncodePng(image);
    return std::string(bytes.begin(), bytes.end());
}

// GET /stall/<file> holds the answer until released, then gives a picture.
class Stall : public services::ServiceModule {
  public:
    const char* Name() const override { return "stall"; }
    void Register(httplib::Server& server, const services::ServicesServer&) override {
        // The handler keeps a pointer to this module. The server owns the module, so stall_ in the
        // fixture is valid for as long as the server object lives.
        server.Get(R"(/stall/(.*))", [this](const httplib::Request&, httplib::Response& res) {
            std::unique_lock lock(mutex_);
            // The predicate lets a request that arrives after Release() pass at once and makes
            // spurious wake-ups harmless. The result of the wait is ignored: after 30 seconds the
            // picture is sent even without a release, so a failed test cannot block the server
            // thread for good.
            released_.wait_for(lock, std::chrono::seconds(30), [this] { return release_; });
            res.set_content(PngBytes(), "image/png");
        });
    }
    void Release() {
        std::lock_guard lock(mutex_);
        // The flag is not lowered again, so after the first call later requests are answered
        // straight away and a second call, as in TearDown, does no harm.
        release_ = true;
        released_.notify_all();
    }

  private:
    std::mutex mutex_;
    std::condition_variable released_;
    bool release_ = false;
};

// Builds the JSON of one chapter whose media names match the files that SetUp writes.
// UrlChapter(2, 5, "a") lists /media/a2_0.png to /media/a2_4.png. The cover is a separate request,
// which lets a test stall it while the media stay available.
std::string UrlChapter(int id, int count, const std::string& prefix,
                       const std::string& cover = "/media/c.png") {
    std::string urls;
    for (int i = 0; i < count; ++i)
        urls += fmt::format("{}\"/media/{}{}_{}.png\"", i ? "," : "", prefix, id, i);
    // Doubled braces are literal braces to fmt. A single brace added to this text would be read as
    // a placeholder.
    return fmt::format(
        R"({{"Id": {}, "Count": {}, "ResourceFrom": "url", "ResourceConfig": {{"Url": {{"Urls": [{}]}}}},
                          "CoverMedia": {{"Value": "{}", "ResourceFrom": "url"}}}})",
        id, count, urls, cover);
}

// The preload text is pasted into the JSON array as it is, so callers pass the ids with their
// quotes and commas, such as "A", "B"; an empty text gives an empty array. Package A has chapters
// of 2, 5 and 2 media, S has its cover on the stalling path, E announces 2 media but lists no URL,
// and NOCOUNT has neither a count nor chapters.
std::string Packages(const std::string& preload) {
    return fmt::format(R"({{"Management": {{"PreloadPackageIds": [{}]}}, "Packages": [
        {{"Id": "A", "PkgType": "role", "Count": {{"ChapterCount": 3}}, "Chapters": [{}, {}, {}]}},
        {{"Id": "B", "PkgType": "role", "Count": {{"ChapterCount": 1}}, "Chapters": [{}]}},
        {{"Id": "S", "PkgType": "role", "Count": {{"ChapterCount": 1}}, "Chapters": [{}]}},
        {{"Id": "E", "PkgType": "role", "Count": {{"ChapterCount": 1}},
          "Chapters": [{{"Id": 1, "Count": 2, "ResourceFrom": "url", "ResourceConfig": {{"Url": {{"Urls": []}}}}}}]}},
        {{"Id": "NOCOUNT", "PkgType": "role", "Chapters": []}}]}})",
                       preload, UrlChapter(1, 2, "a"), UrlChapter(2, 5, "a"), UrlChapter(3, 2, "a"),
                       UrlChapter(1, 2, "b"), UrlChapter(1, 2, "s", "/stall/c.png"));
}

// Runs the real manager against a server started for each test and records what it announces.
// Tests call Configure or Boot first, then drive the tasks with Await or StepSeconds and compare
// events_, reports_, the log and the files on disk.
class ChapterUnlockingTest : public testing_support::RuntimeTest {
  protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        // Writes five pictures for each prefix and chapter, more than most chapters list, so a
        // failed download is not caused by a missing file.
        for (const char* p : {"a", "b", "s"})
            for (int c = 1; c <= 3; ++c)
                for (int i = 0; i < 5; ++i)
                    content_.WriteFile(fmt::format("media/{}{}_{}.png", p, c, i), PngBytes());
        content_.WriteFile("media/c.png", PngBytes());
        services::ServicesSettings settings;
        server_ = std::make_unique<services::ServicesServer>(
            services::ServicesOptions{settings, content_.path(), content_.path() / "media"});
        auto stall = std::make_unique<Stall>();
        // The raw pointer is taken before the move, because afterwards the unique_ptr here is
        // empty and the server owns the module.
        stall_ = stall.get();
        server_->AddModule(std::move(stall));
        // Port 0 lets the system choose a free port, so BaseUrl() is read after the start. The
        // stall module is added before it so that its route is there from the first request.
        ASSERT_TRUE(server_->Start(0));
        // The base URL is static and outlives the test, so the old value is kept for TearDown to
        // put back.
        savedBase_ = NetworkService::Config::ServerBaseUrl;
        NetworkService::Config::ServerBaseUrl = server_->BaseUrl();
        FileCacheManager::Instance()->Initialize();
        manager_ = ChapterPackagesManager::Instance();
        // The manager is a singleton, so progress and state from an earlier test would otherwise
        // leak into this one.
        manager_->ResetForTests();
        // Events become short codes in one list, which lets a test compare the order across
        // different events: U for unlocked, D for downloaded, F for a failed download, each with
        // the zero-based index, and C with the chapter id. The package id is dropped.
        manager_->OnMediaUnlocked +=
            [this](std::string, int, int index) { events_.push_back("U" + std::to_string(index)); };
        manager_->OnMediaDownloaded += [this](std::string, int, int index, bool ok) {
            events_.push_back((ok ? "D" : "F") + std::to_string(index));
        };
        manager_->OnChapterCompleted +=
            [this](std::string, int chapter) { events_.push_back("C" + std::to_string(chapter)); };
    }
    void TearDown() override {
        // The order matters from here on. A request still held by the stall would keep background
        // work running, so it is released before the wait. The handlers capture this fixture and
        // are cleared once the work has ended, and the server stops after the transport is reset.
        stall_->Release();
        EXPECT_TRUE(engine::Runtime::PumpUntil([&] { return manager_->BackgroundWorkRunning() == 0; }, 30.0));
        manager_->OnMediaUnlocked.Clear();
        manager_->OnMediaDownloaded.Clear();
        manager_->OnChapterCompleted.Clear();
        NetworkService::ResetTransport();
        server_->Stop();
        NetworkService::Config::ServerBaseUrl = savedBase_;
        manager_->ResetForTests();
        RuntimeTest::TearDown();
    }
    void Configure(const std::string& preload) {
        auto& loader = AppConfig::Data().ChapterPackagesConfig;
        // The configuration is placed in the preferences under the loader's own key before the
        // loader starts, so the packages come from the test and not from another source.
        engine::Storage::Prefs().SetString(loader.StorageKey(), Packages(preload));
        Await(loader.InitializeAsync(std::nullopt));
    }
    // Pumps the runtime on the test's thread until the task is done, since nothing else here would
    // drive it. Result() is also called for a void task, so that a failure it carries can surface
    // in the test.
    template <class T>
    T Await(engine::Task<T> task, double seconds = 20.0) {
        EXPECT_TRUE(engine::Runtime::PumpUntil([&] { return task.IsCompleted(); }, seconds));
        if constexpr (!std::is_void_v<T>)
            return task.Result();
        else
            task.Result();
    }
    bool Boot(const std::string& preload = "") {
        Configure(preload);
        return Await(manager_->LoadOnBootAsync(
            [this](float f, const std::string& text) { reports_.emplace_back(f, text); }));
    }
    // Saves are counted by the success line in the log. The count runs from the start of the log,
    // so it includes the boot's own save.
    int Saves() const { return log_->Count("[PackageResource] => 持久化数据成功"); }
    // Chapter ids start at 1 and match their position: id 2 is Chapters[1]. The package must
    // already have progress, because the result of Find is used directly.
    std::shared_ptr<MediaChapterProgress> Chapter(const std::string& pkg, int id) {
        return manager_->Progress().Find(pkg)->Chapters[static_cast<std::size_t>(id - 1)];
    }
    // The storage layout is package, chapter, then index: File("S", 1, 0) ends in S/1/0.png.
    // Chapters count from 1 and media from 0.
    fs::path File(const std::string& pkg, int chapter, int index) const {
        return fs::path(manager_->BaseStoragePath()) / pkg / std::to_string(chapter) /
               (std::to_string(index) + ".png");
    }

    // Members are destroyed in reverse order, so the server, declared after this folder, goes
    // before the files it serves.
    testing_support::TempDir content_{"chapter-unlocking"};
    std::unique_ptr<services::ServicesServer> server_;
    Stall* stall_ = nullptr;
    std::string savedBase_;
    ChapterPackagesManager* manager_ = nullptr;
    std::vector<std::pair<float, std::string>> reports_;
    std::vector<std::string> events_;
};

// One boot of a new player: its reports, saves and unlocked packages, and a second call.
struct BootCase {
    std::string preload;
    std::vector<std::pair<float, std::string>> reports;
    // Expected after the first boot, and again unchanged after the second call.
    int saves;
    std::vector<std::string> unlocked;
};

const std::string kR = ChapterPackagesManager::ReadingMessage;
const std::string kD = ChapterPackagesManager::DoneMessage;

class ChapterUnlockingBootTest : public ChapterUnlockingTest,
                                 public ::testing::WithParamInterface<BootCase> {};

TEST_P(ChapterUnlockingBootTest, TheBootReportsItsFractionsUnlocksThePreloadPackagesAndSavesAtMostOnce) {
    const BootCase& c = GetParam();
    ASSERT_TRUE(Boot(c.preload));
    // This stops the test on a different length, since the loop below indexes both lists by the
    // expected size.
    ASSERT_EQ(reports_.size(), c.reports.size());
    for (std::size_t i = 0; i < c.reports.size(); ++i) {
        // The fractions are floats that may come from arithmetic, so they are compared with a
        // tolerance.
        EXPECT_NEAR(reports_[i].first, c.reports[i].first, 1e-5) << i;
        EXPECT_EQ(reports_[i].second, c.reports[i].second) << i;
    }
    EXPECT_EQ(Saves(), c.saves);
    EXPECT_EQ(manager_->Progress().UnlockedPackageIds, c.unlocked);
    for (const std::string& id : c.unlocked) {
        EXPECT_TRUE(fs::is_regular_file(File(id, 1, 0))) << "the first medium is in the package storage";
        EXPECT_EQ(Chapter(id, 1)->Items[0]->State, MediaItemState::Unlocked);
    }
    EXPECT_TRUE(log_->Contains(fmt::format("已解锁图包数量：{}", c.unlocked.size())));
    // Once done, a second call answers at once and reports nothing.
    reports_.clear();
    engine::Task<bool> again =
        manager_->LoadOnBootAsync([this](float f, const std::string& t) { reports_.emplace_back(f, t); });
    // Nothing is pumped between the call and this check, so the task has to be complete when it is
    // returned.
    ASSERT_TRUE(again.IsCompleted());
    EXPECT_TRUE(again.Result());
    EXPECT_TRUE(reports_.empty());
    EXPECT_EQ(Saves(), c.saves);
}

// Two preload packages give six reports but still one save for both. Without preload ids there are
// just the reports at 0.2 and 1.0, and nothing to save.
INSTANTIATE_TEST_SUITE_P(
    Preloads, ChapterUnlockingBootTest,
    ::testing::Values(BootCase{R"("A", "B")",
                               {{0.2f, kR}, {0.4f, kR}, {0.6f, kR}, {0.8f, kD}, {1.0f, kD}, {1.0f, kD}},
                               1,
                               {"A", "B"}},
                      BootCase{"", {{0.2f, kR}, {1.0f, kD}}, 0, {}}),
    [](const ::testing::TestParamInfo<BootCase>& info) {
        // Test names may hold only letters, digits and underscores, so the quoted preload text
        // itself cannot serve as the name.
        return info.param.preload.empty() ? std::string("NoPreloadIds") : std::string("TwoPreloadIds");
    });

TEST_F(ChapterUnlockingTest, AStalledPreloadHoldsTheBootFifteenSecondsThenEndsInTheBackgroundAndSavesItself) {
    Configure(R"("S")");
    // The boot is started but not awaited, so the test can step time while it is pending. It also
    // shows that a boot without a report callback is accepted.
    engine::Task<bool> booting = manager_->LoadOnBootAsync(nullptr);
    // The two steps bracket the limit: 14 seconds is still short of 15, and 1.5 more makes 15.5.
    StepSeconds(14.0, 0.25f);
    EXPECT_FALSE(booting.IsCompleted());
    StepSeconds(1.5, 0.25f);
    ASSERT_TRUE(booting.IsCompleted());
    EXPECT_TRUE(booting.Result());
    EXPECT_EQ(log_->Count("秒内未完成，后台继续: S", engine::LogLevel::Warning), 1);
    EXPECT_EQ(Saves(), 1) << "the boot's own save";
    // While the cover is held back, the first medium is not in the package storage either,
    // although the boot has already answered true.
    EXPECT_FALSE(fs::exists(File("S", 1, 0)));
    stall_->Release();
    ASSERT_TRUE(engine::Runtime::PumpUntil([&] { return manager_->BackgroundWorkRunning() == 0; }, 20.0));
    EXPECT_TRUE(fs::is_regular_file(File("S", 1, 0)));
    EXPECT_EQ(Saves(), 2) << "the work saved what it changed";
    // The stored text is read directly, so this proves that the change reached the preferences and
    // not just the manager's memory.
    const std::string stored = engine::Storage::Prefs().GetString(ChapterPackagesManager::ProgressKey, "");
    EXPECT_NE(stored.find(R"("State":1)"), std::string::npos);
}

TEST_F(ChapterUnlockingTest, AnItemUnlocksEveryEarlierLockedItemInOrderEachDownloadedBeforeTheNext) {
    ASSERT_TRUE(Boot(R"("A")"));
    // The media list is loaded first, because Items is indexed below and the count of 5 is what
    // the later index rules refer to.
    ASSERT_TRUE(Await(manager_->LoadChapterResource("A", 2)));
    auto chapter = Chapter("A", 2);
    ASSERT_EQ(chapter->TotalMedia(), 5);
    // Item 1 is unlocked on the item itself, past the manager, and leaves a gap in the sequence.
    // The unlock up to index 3 must then skip it and handle 0, 2 and 3, which gives the three
    // counted below.
    chapter->Items[1]->Unlock();
    events_.clear();
    // Compared as a difference, because booting with package A as a preload has already unlocked a
    // medium.
    const int unlockedBefore = manager_->Progress().TotalMediaUnlocked;
    ASSERT_TRUE(Await(manager_->UnlockChapterItem("A", 2, 3)));
    EXPECT_EQ(events_, (std::vector<std::string>{"U0", "D0", "U2", "D2", "U3", "D3"}));
    EXPECT_EQ(manager_->Progress().TotalMediaUnlocked - unlockedBefore, 3);
    EXPECT_EQ(chapter->State, ChapterState::Unlocked);
    EXPECT_EQ(chapter->Items[4]->State, MediaItemState::Locked);
    // Index 3 of five is the second-to-last: the next chapter's list is fetched ahead.
    EXPECT_TRUE(engine::Runtime::PumpUntil([&] { return manager_->BackgroundWorkRunning() == 0; }, 20.0));
    EXPECT_EQ(Chapter("A", 3)->TotalMedia(), 2);

    // Unlocking index 3 again announces and counts nothing; its download finds its files.
    events_.clear();
    const int unlocked = manager_->Progress().TotalMediaUnlocked;
    ASSERT_TRUE(Await(manager_->UnlockChapterItem("A", 2, 3)));
    EXPECT_EQ(events_, std::vector<std::string>{});
    EXPECT_EQ(manager_->Progress().TotalMediaUnlocked, unlocked);
    EXPECT_TRUE(log_->Contains("[PackageResource] => 媒体已完整，跳过: A-2-3"));

    // Index 4 of five is the last: nothing more is fetched ahead; everything is unlocked, so the
    // chapter completes, the package not (chapters 1 and 3 are not complete).
    const int requests = log_->Count("章节资源加载请求: packageId:A  chapterId：3");
    events_.clear();
    ASSERT_TRUE(Await(manager_->UnlockChapterItem("A", 2, 4)));
    EXPECT_EQ(events_, (std::vector<std::string>{"U4", "D4", "C2"}));
    EXPECT_EQ(log_->Count("章节资源加载请求: packageId:A  chapterId：3"), requests);
    EXPECT_EQ(chapter->State, ChapterState::Completed);
    EXPECT_EQ(manager_->Progress().Find("A")->State, PackageState::Unlocked);
}

TEST_F(ChapterUnlockingTest, AnIndexPastTheEndUnlocksAllAndTheLastChapterCompletesThePackageWithItsTime) {
    ASSERT_TRUE(Boot(R"("A")"));
    for (int c = 1; c <= 3; ++c) ASSERT_TRUE(Await(manager_->LoadChapterResource("A", c)));
    events_.clear();
    // Index 99 is beyond the five media and acts like the last index, 4, so the chapter also
    // completes.
    ASSERT_TRUE(Await(manager_->UnlockChapterItem("A", 2, 99)));
    EXPECT_EQ(events_,
              (std::vector<std::string>{"U0", "D0", "U1", "D1", "U2", "D2", "U3", "D3", "U4", "D4", "C2"}));
    // Chapter 1 has two media, so index 1 finishes it. Chapter 3 is still open, so the package has
    // no completion time yet; the chapters are finished in the order 2, 1, 3.
    ASSERT_TRUE(Await(manager_->UnlockChapterItem("A", 1, 1)));
    EXPECT_FALSE(manager_->Progress().Find("A")->CompleteTime);
    const engine::DateTime before = engine::DateTime::UtcNow();
    ASSERT_TRUE(Await(manager_->UnlockChapterItem("A", 3, 1)));
    auto package = manager_->Progress().Find("A");
    EXPECT_EQ(package->State, PackageState::Completed);
    ASSERT_TRUE(package->CompleteTime);
    EXPECT_GE(*package->CompleteTime, before);
    // A completed chapter completed again moves the package's completion to the latest.
    StepSeconds(2.0, 0.5f);
    // Two seconds have been stepped since the first completion, and the time must lie more than
    // one second after the earlier mark. An unchanged time would fail this, while small timing
    // differences do not.
    ASSERT_TRUE(Await(manager_->UnlockChapterItem("A", 3, 1)));
    EXPECT_GT(*manager_->Progress().Find("A")->CompleteTime, before.AddSeconds(1.0));
}

TEST_F(ChapterUnlockingTest, WhatCannotBeUnlockedAnswersFalseWithOneLineAndChangesNothing) {
    ASSERT_TRUE(Boot(R"("A")"));
    // A package that gets no chapters is not recorded as unlocked.
    EXPECT_FALSE(Await(manager_->UnlockPackage("NOCOUNT", false, false)));
    EXPECT_FALSE(manager_->CheckPackageUnlock("NOCOUNT"));
    EXPECT_FALSE(manager_->Progress().Find("NOCOUNT"));
    EXPECT_EQ(log_->Count("图包没有章节，不解锁: NOCOUNT", engine::LogLevel::Error), 1);
    EXPECT_FALSE(Await(manager_->UnlockPackage("NOPE", false, false)));
    EXPECT_EQ(log_->Count("[PackageResource] => 图包不存在: NOPE", engine::LogLevel::Error), 1);
    EXPECT_FALSE(Await(manager_->UnlockChapterItem("NOPE", 1, 0)));
    EXPECT_EQ(log_->Count("[PackageResource] => 图包进度不存在: NOPE", engine::LogLevel::Error), 1);
    EXPECT_FALSE(Await(manager_->UnlockChapterItem("A", 9, 0)));
    EXPECT_EQ(log_->Count("[PackageResource] => 章节不存在: 9", engine::LogLevel::Error), 1);
    EXPECT_ANY_THROW(Await(manager_->CompleteChapter("NOPE", 1)));

    // A chapter whose list stays empty (its source gives nothing, as offline) is neither unlocked nor
    // completed.
    ASSERT_TRUE(Await(manager_->UnlockPackage("E", true, false)));
    events_.clear();
    EXPECT_FALSE(Await(manager_->UnlockChapterItem("E", 1, 0)));
    EXPECT_EQ(Chapter("E", 1)->State, ChapterState::Locked);
    EXPECT_NE(manager_->Progress().Find("E")->State, PackageState::Completed);
    EXPECT_EQ(events_, std::vector<std::string>{});
    EXPECT_GE(log_->Count("章节媒体列表为空，无法解锁: E-1-0", engine::LogLevel::Error), 1);
}

TEST_F(ChapterUnlockingTest, OwnerAnswersTheStoreAChapterUnlockAndAPackageUnlockFollowTheirSave) {
    ASSERT_TRUE(Boot(R"("A")"));
    ASSERT_TRUE(Await(manager_->LoadChapterResource("A", 2)));
    // Taken after the boot and the chapter load, whose own saves may change the stored text, and
    // before the key is protected. Any later difference would come from the two refused unlocks.
    const std::string before = engine::Storage::Prefs().GetString(ChapterPackagesManager::ProgressKey, "");
    // The progress can no longer be written in this run (its key protected, as a full disk leaves it).
    SaveRecords::Protect(StorageType::PreferencesStore, ChapterPackagesManager::ProgressKey, "a test");
    EXPECT_FALSE(Await(manager_->UnlockChapterItem("A", 2, 1))) << "not saved: not answered as unlocked";
    EXPECT_FALSE(Await(manager_->UnlockPackage("B", false, false)));
    EXPECT_EQ(engine::Storage::Prefs().GetString(ChapterPackagesManager::ProgressKey, ""), before);
    // Each of the two unlocks must have tried to save and failed, hence at least two lines.
    EXPECT_GE(log_->Count("[PackageResource] => 保存进度失败: ", engine::LogLevel::Error), 2);
    EXPECT_EQ(log_->Count("[PackageResource] => 图包解锁未保存: B", engine::LogLevel::Error), 1);
    EXPECT_FALSE(log_->Contains("图包解锁成功: B"));
}

}  // namespace
}  // namespace game
