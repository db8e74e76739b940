// Chapter media against a misbehaving zephrin-services (its fault mode): an HTML page in place of a
// picture, cut bodies, drips, stalls, redirects to other hosts, a picture for a video and a video for
// a picture, a JPEG with trailing padding. Nothing wrong is stored, marked, shown or saved; a cut
// transfer resumes (in the run and after a restart); stored files belong to their medium; media
// addresses on the services survive a new port.
#include "game/ChapterPackages/ChapterPackagesManager.h"
#include "game/ChapterPackages/FileCacheManager.h"
#include "game/ChapterPackages/NativeGalleryUtils.h"
#include "game/ChapterPackages/StoredMediumIdentity.h"
#include "game/ChapterPackages/VideoThumbnailNative.h"
#include "game/Config/AppConfig.h"
#include "game/Config/AppConfiguration.h"
#include "game/Config/ConfigurationDataStore.h"
#include "game/Core/Utils.h"
#include "game/Network/MediaDownloadQueue.h"
#include "game/Network/MediaUrlPolicy.h"
#include "game/Network/NetworkService.h"
#include "game/Network/QvbMediaFetchService.h"

#include "platform/gallery/GalleryService.h"

#include "engine/core/Runtime.h"
#include "engine/resources/CpuImage.h"
#include "engine/resources/ImageEncoding.h"
#include "engine/storage/Storage.h"
#include "services/src/MediaFaults.h"
#include "services/src/ServicesServer.h"
#include "tests/engine/video/TestClip.h"
#include "tests/support/RuntimeFixture.h"
#include "tests/support/TempDir.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace game {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// The one package every test here works on. Its list of addresses is empty, so the configuration
// brings no media of its own and the tests put theirs in through Item. The ids "P1" and 1 are
// repeated in Item, Download and Folder and have to change together.
constexpr const char* kChapters =
    R"({"Packages": [{"Id": "P1", "PkgType": "role", "Count": {"ChapterCount": 1},
  "Chapters": [{"Id": 1, "Count": 9, "ResourceFrom": "url", "ResourceConfig": {"Url": {"Urls": []}}}]}]})";

// Fills the picture from a generator with a fixed seed, so the bytes are the same in each run and
// PNG can hardly compress them. At side 160 there are 160 * 160 * 4 = 102400 raw bytes, and the
// file stays far above the 30000 byte cuts and the 10000 byte threshold that the resume tests rely
// on.
Bytes Noise(int side) {
    engine::CpuImage image;
    image.width = image.height = side;
    image.pixels.resize(static_cast<std::size_t>(side) * side * 4);
    std::uint32_t x = 12345;
    for (auto& p : image.pixels) {
        x = x * 1103515245u + 12345u;
        // The top byte is taken because the low bits of such a generator repeat after short
        // periods, which PNG would squeeze to a small file.
        p = static_cast<std::uint8_t>(x >> 24);
    }
    return engine::EncodePng(image);
}

// A file that is missing or cannot be opened reads as an empty string, so a comparison with the
// expected bytes fails in the test instead of throwing.
std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The services with media of every kind and a fault table, the chapter-package manager over them.
class MediaFaultsFixture : public testing_support::RuntimeTest {
  protected:
    // Only prepares the media files. Each test calls Serve itself, so that it can choose the
    // faults, and then Boot if it needs the chapter manager.
    void SetUp() override {
        RuntimeTest::SetUp();
        png_ = Noise(160);  // some 100 KB: several cuts and drips
        engine::CpuImage small;
        small.width = small.height = 8;
        // 8 * 8 pixels of 4 bytes make the 256. A flat picture gives a small JPEG that cannot be
        // mistaken for the large PNG when the tests compare contents.
        small.pixels.assign(256, 77);
        jpeg_ = engine::EncodeJpeg(small, 90);
        Put("p.png", png_);
        Put("p.jpg", jpeg_);
        testing_support::TestClipSpec spec;
        spec.frames = 3;
        testing_support::WriteTestClip((media_.path() / "v.mp4").string(), spec);
        clip_ = Read(media_.path() / "v.mp4");
        // Kept because the stall test shortens this global limit; TearDown puts it back for the
        // tests that follow.
        savedStall_ = NetworkService::Config::MediaStallSeconds;
    }
    void TearDown() override {
        if (manager_) {
            // Background work, thumbnails included, has to end while the server and the manager's
            // state still exist. The semaphore is watched as well as the counter, and running out
            // of the 20 seconds is recorded as a failure without skipping the rest of the
            // clean-up.
            EXPECT_TRUE(engine::Runtime::PumpUntil(
                [&] {
                    return manager_->BackgroundWorkRunning() == 0 &&
                           !VideoThumbnailNative::AndroidGenerateSemaphore.IsLocked();
                },
                20.0));
            manager_->ResetForTests();
        }
        NetworkService::Config::MediaStallSeconds = savedStall_;
        // The transport goes before the server, as in Serve, so that no transfer is still running
        // against a server that is being stopped.
        NetworkService::ResetTransport();
        MediaDownloadQueue::Reset();
        if (server_) server_->Stop();
        NetworkService::Config::ServerBaseUrl = savedBase_;
        RuntimeTest::TearDown();
    }

    // Overwrites a file of the same name. The file is then asked for as /media/ followed by its
    // name.
    void Put(const std::string& name, const Bytes& bytes) {
        std::ofstream(media_.path() / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // The services, misbehaving as `faults` says (empty: not at all).
    void Serve(const std::string& faults) {
        // A second call replaces the running server. The new one may get another port, which is
        // why the base address is set again at the end.
        if (server_) {
            NetworkService::ResetTransport();
            server_->Stop();
        }
        // Content folder and media folder are the same here, since these tests need no catalog,
        // only files.
        services::ServicesOptions options{{}, media_.path(), media_.path()};
        if (!faults.empty()) {
            std::string error;
            // A table that does not parse gives no value, with the reason in the error. Stopping
            // here keeps a misspelt fault from turning into a server that behaves well. The
            // assertion leaves only this helper, not the test that called it.
            options.mediaFaults = services::MediaFaults::Parse(faults, &error);
            ASSERT_TRUE(options.mediaFaults) << error;
        }
        server_ = std::make_unique<services::ServicesServer>(std::move(options));
        // Port 0 lets the system pick a free port, so the address can be read only after the
        // start.
        ASSERT_TRUE(server_->Start(0));
        NetworkService::Config::ServerBaseUrl = server_->BaseUrl();
    }
    // Acts as a program start: the singleton is emptied, the package list goes into the
    // preferences under the loader's key, the configuration is read from there, and only then are
    // progress and chapters loaded. Saved progress is left alone, so a second Boot in one test
    // finds what the first run stored.
    void Boot() {
        manager_ = ChapterPackagesManager::Instance();
        manager_->ResetForTests();
        auto& loader = AppConfig::Data().ChapterPackagesConfig;
        engine::Storage::Prefs().SetString(loader.StorageKey(), kChapters);
        (void)Await(loader.InitializeAsync(std::nullopt));
        ASSERT_TRUE(Await(manager_->LoadOnBootAsync(nullptr)));
        Await(manager_->InitializePackageChapters("P1", true));
    }
    // Item `index` of chapter 1, unlocked, as a resolution makes it from a URL.
    std::shared_ptr<ChapterMediaItem> Item(int index, const std::string& url, QvbResourceType kind,
                                           const std::string& id = {}) {
        // Needs Boot first, as the package and its first chapter are used without a check. The
        // list is then padded with blank items up to the index: for index 3 in an empty list,
        // places 0 to 3 are created and the last is replaced below.
        auto& items = manager_->Progress().Find("P1")->Chapters[0]->Items;
        while (static_cast<int>(items.size()) <= index) items.push_back(std::make_shared<ChapterMediaItem>());
        // A new object takes the place, so no state or local path of an earlier item carries over.
        // The caller gets the same object that the manager's list holds and can watch its state
        // change during a download.
        auto item = std::make_shared<ChapterMediaItem>();
        item->Index = index;
        item->State = MediaItemState::Unlocked;
        item->MediaResource = std::make_shared<MediaResource>();
        // Without an id the address names the medium, so two addresses count as two media. Tests
        // about stored files pass ids of their own to control when a medium counts as another one.
        item->MediaResource->Id = id.empty() ? url : id;
        item->MediaResource->Hid = item->MediaResource->Id;
        item->MediaResource->MediaData =
            std::make_shared<MediaResourceData>(url, kind, engine::DateTime::UtcNow().AddDays(1));
        items[static_cast<std::size_t>(index)] = item;
        return item;
    }
    // Goes through the chapter manager, so item state, file names and records are all involved,
    // unlike Fetch.
    bool Download(int index) { return Await(manager_->DownloadMedia("P1", 1, index), 30.0); }
    fs::path Folder() const { return fs::path(manager_->BaseStoragePath()) / "P1" / "1"; }
    // The files of the chapter folder, records and partial files included.
    std::vector<std::string> Files() const {
        std::vector<std::string> names;
        // With an error code, a folder that does not exist yet gives an empty list instead of an
        // exception. This is the normal case before the first download.
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(Folder(), ec))
            names.push_back(entry.path().filename().string());
        // Directory order is unspecified, so the names are sorted. Expected lists must be written
        // in byte order: "5.mp4.id" comes before "5_thumbnail.png" because a dot sorts before an
        // underscore.
        std::sort(names.begin(), names.end());
        return names;
    }
    // Calls the network layer directly, without items, states or records, and so needs no Boot.
    // The name may come without an extension; the result's LocalPath tells the final one, as "cut"
    // becomes "cut.png".
    MediaDownloadResult Fetch(const std::string& url, const std::string& name) {
        return Await(NetworkService::DownloadMediaFile(url, (files_.path() / name).string(), nullptr), 30.0);
    }
    // Counts in the server's own log what really reached it, since the last Clear. A status may be
    // appended to the path to tell whole answers (200) from partial ones (206).
    int Served(const std::string& line) { return log_->Count("[ServicesServer] GET " + line); }
    template <class T>
    T Await(engine::Task<T> task, double seconds = 20.0) {
        // Pumps the runtime while waiting, so the work that runs on its frames can go on. A task
        // that misses the limit is recorded as a failure.
        EXPECT_TRUE(engine::Runtime::PumpUntil([&] { return task.IsCompleted(); }, seconds));
        // A task of void has no result to return; the compile-time branch lets the one helper
        // serve both kinds.
        if constexpr (!std::is_void_v<T>) return task.Result();
    }

    // What the server hands out and what Fetch writes stay in separate folders, so a download
    // cannot overwrite its own source.
    testing_support::TempDir media_{"faulty-media"};
    testing_support::TempDir files_{"faulty-downloads"};
    std::unique_ptr<services::ServicesServer> server_;
    // Not owned. It stays null until Boot, and TearDown takes that to mean there is no background
    // work to wait for.
    ChapterPackagesManager* manager_ = nullptr;
    Bytes png_, jpeg_;
    std::string clip_;
    // Read when the fixture is constructed, before Serve or a test can change it, so it is right
    // also for tests that set the address by hand.
    std::string savedBase_ = NetworkService::Config::ServerBaseUrl;
    double savedStall_ = 20.0;
};

// ---- what is stored, marked and saved ---------------------------------------------------------------

class MediaDownloadFaults : public MediaFaultsFixture {};

// Each row gets its own path in the fault table and its own item, so one server and one boot serve
// them all. The files a row produced are found by comparing the folder before and after its
// download.
TEST_F(MediaDownloadFaults, EachFaultEndsInTheRightItemStateAndFiles) {
    Serve(R"({"Faults": [
        {"Path": "/media/portal.png", "Fault": "html"},
        {"Path": "/media/away.png", "Fault": "redirect", "Location": "http://media.elsewhere.example/p.png"},
        {"Path": "/media/moved.png", "Fault": "redirect", "Location": "/media/p.png"},
        {"Path": "/media/error.png", "Fault": "status", "Status": 503},
        {"Path": "/media/photo-for-video.mp4", "Fault": "picture", "File": "p.png"},
        {"Path": "/media/video-for-photo.png", "Fault": "picture", "File": "v.mp4"},
        {"Path": "/media/padded.png", "Fault": "padding", "Bytes": 4096}
    ]})");
    // JPEG bytes under a .png name, to which the fault adds 4096 bytes on the way out.
    Put("padded.png", jpeg_);
    Boot();
    const fs::path storage = manager_->BaseStoragePath();
    struct Case {
        const char* name;
        const char* url;
        QvbResourceType listed;
        // Also the expected answer of HasLocalFile: only a successful download may leave the item
        // pointing at a file.
        bool result;
        DownloadState state;
        // The kind the item has afterwards. It follows the bytes received, not the address: the
        // row listed as Video that gets a picture ends as Image with 4.png. A failed row keeps the
        // kind it was listed with.
        QvbResourceType recorded;
        std::vector<std::string> files;  // of this item, besides what other items left
    };
    // A row's position is its item index and so part of the file names, as in 2.png or 5.mp4. Rows
    // put in the middle shift the names after them, and item 6 below must stay free.
    const Case cases[] = {
        {"an HTML page with status 200",
         "/media/portal.png",
         QvbResourceType::Image,
         false,
         DownloadState::Failed,
         QvbResourceType::Image,
         {}},
        {"a redirect to plain http elsewhere",
         "/media/away.png",
         QvbResourceType::Image,
         false,
         DownloadState::Failed,
         QvbResourceType::Image,
         {}},
        {"a redirect on the services",
         "/media/moved.png",
         QvbResourceType::Image,
         true,
         DownloadState::Downloaded,
         QvbResourceType::Image,
         {"2.png", "2.png.id"}},
        {"a server error",
         "/media/error.png",
         QvbResourceType::Image,
         false,
         DownloadState::Failed,
         QvbResourceType::Image,
         {}},
        {"a picture for a video URL: a picture",
         "/media/photo-for-video.mp4",
         QvbResourceType::Video,
         true,
         DownloadState::Downloaded,
         QvbResourceType::Image,
         {"4.png", "4.png.id"}},
        {"a video for a picture URL: a video with its frame",
         "/media/video-for-photo.png",
         QvbResourceType::Image,
         true,
         DownloadState::Downloaded,
         QvbResourceType::Video,
         {"5.mp4", "5.mp4.id", "5_thumbnail.png", "5_thumbnail.png.id"}},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto item = Item(index, c.url, c.listed);
        // Taken for each row, because files of the rows before are still in the folder.
        const std::vector<std::string> before = Files();
        EXPECT_EQ(Download(index), c.result);
        EXPECT_EQ(item->DownloadState, c.state);
        EXPECT_EQ(item->MediaResource->MediaData->MediaType, c.recorded);
        std::vector<std::string> added;
        for (const std::string& f : Files())
            if (std::find(before.begin(), before.end(), f) == before.end()) added.push_back(f);
        // An empty list means more than no picture: neither a partial file nor an identity record
        // was left behind.
        EXPECT_EQ(added, c.files);
        EXPECT_EQ(item->MediaResource->MediaData->HasLocalFile(), c.result);
        ++index;
    }
    EXPECT_EQ(log_->Count("[NetworkService] Media download rejected: /media/portal.png: an HTML page",
                          engine::LogLevel::Error),
              1);
    // The line names both the target and the reason. The redirect that stays on the services, in
    // the third row, is followed and ends in a stored file.
    EXPECT_EQ(log_->Count("[NetworkService] Media download refused: redirect to "
                          "http://media.elsewhere.example/p.png: plain http from media.elsewhere.example",
                          engine::LogLevel::Error),
              1);
    EXPECT_EQ(Read(Folder() / "4.png"), std::string(png_.begin(), png_.end()));
    EXPECT_EQ(Read(Folder() / "5.mp4"), clip_);

    // A valid JPEG with trailing padding is taken once; the next unlock fetches nothing.
    auto padded = Item(6, "/media/padded.png", QvbResourceType::Image);
    EXPECT_TRUE(Download(6));
    // The padding is stored along with the picture, so the size on disk is larger than the JPEG by
    // exactly those 4096 bytes.
    EXPECT_EQ(fs::file_size(Folder() / "6.png"), jpeg_.size() + 4096);
    const int served = Served("/media/padded.png");
    // Set back by hand so that the second download has to judge by the file on disk instead of the
    // item's state.
    padded->DownloadState = DownloadState::Pending;
    EXPECT_TRUE(Download(6));
    EXPECT_EQ(padded->DownloadState, DownloadState::Downloaded);
    EXPECT_EQ(Served("/media/padded.png"), served);
    // The log says that the medium is complete and skipped. The number at the end is package,
    // chapter and item index.
    EXPECT_EQ(log_->Count("[PackageResource] => 媒体已完整，跳过: P1-1-6"), 1);
}

TEST_F(MediaDownloadFaults, AnErrorPageKeptByAnOlderRunIsNeitherReusedNorSaved) {
    Serve("");
    Boot();
    // An older run marked it Downloaded: its bytes are a sign-in page under a picture's name.
    auto item = Item(3, "/media/p.png", QvbResourceType::Image);
    // Nothing has been downloaded yet, so the folder has to be made by hand before the page can be
    // planted. No identity record is written beside it.
    fs::create_directories(Folder());
    const std::string page = "<!DOCTYPE html><html><body>Please sign in</body></html>";
    std::ofstream(Folder() / "3.png") << page;
    item->MediaResource->MediaData->SetLocalMediaPath((Folder() / "3.png").string());
    item->DownloadState = DownloadState::Downloaded;

    // "Save to gallery" refuses it, with no success toast and nothing in the gallery.
    platform::GalleryService::Reset();
    // Empty until the callback has run, which tells "not answered yet" from an answer of false.
    std::optional<bool> saved;
    NativeGalleryUtils::DoDownloadToNativeGallery(QvbResourceType::Image, (Folder() / "3.png").string(),
                                                  [&](bool ok) { saved = ok; });
    ASSERT_TRUE(engine::Runtime::PumpUntil([&] { return saved.has_value(); }, 10.0));
    EXPECT_FALSE(*saved);
    EXPECT_EQ(platform::GalleryService::SaveCount(), 0);
    EXPECT_TRUE(log_->Contains("[NativeGalleryUtils] Not saved: "));

    // The next unlock does not take it for the picture: it is fetched again, whole.
    EXPECT_TRUE(Download(3));
    // The item still said Downloaded, yet the file was replaced. The single 200 shows a whole new
    // transfer, with the old page not used as a beginning to resume from.
    EXPECT_EQ(Read(Folder() / "3.png"), std::string(png_.begin(), png_.end()));
    EXPECT_EQ(Served("/media/p.png 200"), 1);
}

TEST_F(MediaDownloadFaults, ADripCompletesAndAStallStopsOnItsLimit) {
    Serve(R"({"Faults": [
        {"Path": "/media/p.png", "Fault": "drip", "BytesPerSecond": 400000},
        {"Path": "/media/v.mp4", "Fault": "stall"}
    ]})");
    // At 400000 bytes a second the picture takes about a quarter of a second. The stall limit
    // counts time without a byte, not the whole duration, so slow but steady transfers pass.
    const MediaDownloadResult dripped = Fetch("/media/p.png", "dripped");
    ASSERT_TRUE(dripped.Success) << dripped.ErrorMessage.value_or("");
    EXPECT_EQ(Read(*dripped.LocalPath), std::string(png_.begin(), png_.end()));

    // No byte for the limit (real time, which the test's frames step): it gives up, keeping what came.
    NetworkService::Config::MediaStallSeconds = 3.0;
    const MediaDownloadResult stalled = Fetch("/media/v.mp4", "stalled.mp4");
    EXPECT_FALSE(stalled.Success);
    EXPECT_EQ(stalled.ErrorMessage, "Stalled");
    EXPECT_EQ(log_->Count("[NetworkService] Media download stalled: no byte for 3 s: /media/v.mp4",
                          engine::LogLevel::Error),
              1);
    // The final name appears only for a finished file, so a caller that looks for it never finds
    // half a video.
    EXPECT_FALSE(fs::exists(files_.path() / "stalled.mp4"));
}

TEST_F(MediaDownloadFaults, TheMediaServiceIsNeverFollowedElsewhere) {
    // The enciphered request goes to the service's own address only: a redirect is a failure.
    Serve(
        R"({"Faults": [{"Path": "/m/gf", "Fault": "redirect", "Location": "http://media.elsewhere.example/m/gf"}]})");
    // The product's domain is this server and its key has 16 characters, so the request is really
    // enciphered and sent before it meets the redirect.
    QvbMediaFetchService::SetProductForTesting(
        ProductInfo{"Zephrin", "1", server_->BaseUrl(), "0123456789abcdef", ""});
    std::string error;
    bool answered = false;
    // Both callbacks end the wait. An unexpected success would leave the error empty and fail the
    // comparison below instead of running into the limit.
    QvbMediaFetchService::Instance()->FetchResourceByHid(
        "h1", [&](const MediaSourceUrlItem&) { answered = true; },
        [&](const std::string& e) {
            error = e;
            answered = true;
        });
    ASSERT_TRUE(engine::Runtime::PumpUntil([&] { return answered; }, 10.0));
    QvbMediaFetchService::SetProductForTesting(std::nullopt);
    EXPECT_EQ(error, "Request failed: HTTP 302: a redirect, not followed");
    // Clients often repeat a POST as a GET after a 302. Looking for a GET therefore catches that
    // case, while the next check confirms that the one POST arrived.
    EXPECT_EQ(Served("/m/gf"), 0);
    EXPECT_EQ(log_->Count("[ServicesServer] POST /m/gf 302"), 1);
}

// ---- resumed transfers --------------------------------------------------------------------------------

class ResumedDownload : public MediaFaultsFixture {};

TEST_F(ResumedDownload, ACutTransferResumesFromWhereItStopped) {
    // Every answer stops after 30000 bytes: the download goes on from there until it has the file.
    Serve(R"({"Faults": [{"Path": "/media/p.png", "Fault": "cut", "Bytes": 30000}]})");
    const MediaDownloadResult result = Fetch("/media/p.png", "cut");
    ASSERT_TRUE(result.Success) << result.ErrorMessage.value_or("");
    // The target was given without an extension; the one for the received type is added.
    EXPECT_EQ(result.LocalPath, (files_.path() / "cut.png").string());
    EXPECT_EQ(Read(*result.LocalPath), std::string(png_.begin(), png_.end()));
    // Rounds up to the number of answers needed. A file of 102500 bytes takes (102500 + 29999) /
    // 30000 = 4 parts: three cut at 30000 and one of 12500.
    const int parts = static_cast<int>((png_.size() + 29999) / 30000);
    EXPECT_EQ(Served("/media/p.png 200"), 1);
    // The first answer is a 200 and each later one a 206. With 4 parts that makes 3 resumed
    // requests, and also 3 failed attempts, since the last part arrives whole.
    EXPECT_EQ(Served("/media/p.png 206"), parts - 1);
    EXPECT_EQ(log_->Count("[NetworkService] Media download attempt failed at byte"), parts - 1);
    // Nothing of the partial download is left beside the file.
    EXPECT_FALSE(fs::exists(files_.path() / "cut.part"));
    EXPECT_FALSE(fs::exists(files_.path() / "cut.part.json"));
}

TEST_F(ResumedDownload, ARestartResumesThePartialFileAndAChangedFileStartsOver) {
    // A slow first answer, stopped by the end of the run part way.
    Serve(R"({"Faults": [{"Path": "/media/p.png", "Fault": "drip", "BytesPerSecond": 20000, "Times": 1}]})");
    // Only the first answer is slow. At 20000 bytes a second the picture would take about five
    // seconds, which leaves time to stop it, while the resumed request runs at full speed.
    engine::Task<MediaDownloadResult> first =
        NetworkService::DownloadMediaFile("/media/p.png", (files_.path() / "r").string(), nullptr);
    const fs::path partial = files_.path() / "r.part";
    // Both files are needed to resume: the partial bytes, and the record that says which address
    // and validator they belong to.
    ASSERT_TRUE(engine::Runtime::PumpUntil(
        [&] {
            return fs::exists(partial) && fs::file_size(partial) > 10000 &&
                   fs::exists(files_.path() / "r.part.json");
        },
        10.0));
    NetworkService::ResetTransport();  // as the program's exit does
    (void)Await(std::move(first));
    // Read only after the task has ended, when nothing writes to the partial file any more. Its
    // size is the offset at which the next run has to go on.
    const std::uintmax_t kept = fs::file_size(partial);
    ASSERT_GT(kept, 0u);
    ASSERT_LT(kept, png_.size());

    // The next run asks for the rest only.
    log_->Clear();
    const MediaDownloadResult resumed = Fetch("/media/p.png", "r");
    ASSERT_TRUE(resumed.Success) << resumed.ErrorMessage.value_or("");
    EXPECT_EQ(Read(*resumed.LocalPath), std::string(png_.begin(), png_.end()));
    EXPECT_EQ(log_->Count(fmt::format("[NetworkService] Resuming /media/p.png from byte {}", kept)), 1);
    EXPECT_EQ(Served("/media/p.png 206 " + std::to_string(png_.size() - kept) + " bytes"), 1);

    // A partial of a file that changed since (its validator no longer matches) gets the whole new file;
    // one of another address is dropped before anything is asked.
    const std::string half(png_.begin(), png_.begin() + 5000);
    std::ofstream(files_.path() / "s.part", std::ios::binary) << half;
    std::ofstream(files_.path() / "s.part.json") << R"({"Url": "/media/p.png", "Validator": "\"gone\""})";
    std::ofstream(files_.path() / "t.part", std::ios::binary) << half;
    std::ofstream(files_.path() / "t.part.json") << R"({"Url": "/media/other.png", "Validator": "\"x\""})";
    log_->Clear();
    EXPECT_EQ(Read(*Fetch("/media/p.png", "s").LocalPath), std::string(png_.begin(), png_.end()));
    EXPECT_EQ(Read(*Fetch("/media/p.png", "t").LocalPath), std::string(png_.begin(), png_.end()));
    EXPECT_EQ(Served("/media/p.png 200"), 2);
    EXPECT_EQ(log_->Count("[NetworkService] Resuming"), 1);  // s only
}

TEST_F(ResumedDownload, DownloadsShareOneTransferPerFileAndWaitForASlot) {
    Serve(R"({"Faults": [{"Path": "/media/p.png", "Fault": "drip", "BytesPerSecond": 1000000}]})");
    // Two callers of one file: one transfer, one answer for both.
    const std::string target = (files_.path() / "shared").string();
    // The second call is made before the first is awaited, and the drip keeps the transfer open
    // long enough for the two to overlap.
    engine::Task<MediaDownloadResult> a = NetworkService::DownloadMediaFile("/media/p.png", target, nullptr);
    engine::Task<MediaDownloadResult> b = NetworkService::DownloadMediaFile("/media/p.png", target, nullptr);
    EXPECT_TRUE(Await(std::move(a)).Success);
    EXPECT_TRUE(Await(std::move(b)).Success);
    EXPECT_EQ(Served("/media/p.png 200"), 1);

    // The queue: a few at once; a download the player waits for goes before the background ones.
    MediaDownloadQueue::Reset();
    // A slot lives in its task's result, so keeping the tasks keeps all places taken.
    std::vector<engine::Task<MediaDownloadQueue::Slot>> held;
    for (int i = 0; i < MediaDownloadQueue::MaxRunning; ++i)
        held.push_back(MediaDownloadQueue::Acquire(MediaDownloadQueue::Priority::Background));
    for (auto& t : held) EXPECT_TRUE(t.IsCompleted());
    // The background request is made first, so the foreground one overtaking it shows priority and
    // not mere order of arrival.
    auto background = MediaDownloadQueue::Acquire(MediaDownloadQueue::Priority::Background);
    auto foreground = MediaDownloadQueue::Acquire(MediaDownloadQueue::Priority::Foreground);
    EXPECT_EQ(MediaDownloadQueue::Waiting(), 2);
    // A finished download's slot goes with it.
    held.erase(held.begin());
    // True without pumping a frame: giving back a slot hands it to the next waiter at once.
    EXPECT_TRUE(foreground.IsCompleted());
    EXPECT_FALSE(background.IsCompleted());
    held.erase(held.begin());
    EXPECT_TRUE(background.IsCompleted());
    // Two slots were given back and two waiters took them, so the number running is at its maximum
    // again.
    EXPECT_EQ(MediaDownloadQueue::Running(), MediaDownloadQueue::MaxRunning);
}

// ---- stored files and their medium -------------------------------------------------------------

class StoredMediumIdentityTest : public MediaFaultsFixture {};

TEST_F(StoredMediumIdentityTest, AFileCountsOnlyForTheMediumItsRecordNames) {
    const std::string file = files_.WriteFile("3.png", "bytes").string();
    // The two media share the hidden id and differ only in Id, which must be enough to tell them
    // apart.
    MediaResource a;
    a.Id = "11";
    a.Hid = "ha";
    MediaResource b = a;
    b.Id = "12";
    using V = StoredMediumIdentity::Verdict;
    // A file without a record has a verdict of its own, apart from Other, because the chapter
    // manager may still adopt such a file.
    EXPECT_EQ(StoredMediumIdentity::Check(file, a), V::Unrecorded);
    ASSERT_TRUE(StoredMediumIdentity::Record(file, a));
    EXPECT_EQ(StoredMediumIdentity::Check(file, a), V::Same);
    EXPECT_EQ(StoredMediumIdentity::Check(file, b), V::Other);
    files_.WriteFile("3.png", "other bytes");  // changed since: its size tells
    EXPECT_EQ(StoredMediumIdentity::Check(file, a), V::Other);
    // A record that cannot be read counts as another medium's, not as absent, so damage to it
    // never leads to the file being adopted.
    files_.WriteFile("3.png.id", "{not json");
    EXPECT_EQ(StoredMediumIdentity::Check(file, a), V::Other);
    StoredMediumIdentity::Forget(file);
    EXPECT_EQ(StoredMediumIdentity::Check(file, a), V::Missing);
    EXPECT_FALSE(fs::exists(file + ".id"));
    // Without ids the hidden id, else the address, names the medium.
    EXPECT_TRUE(StoredMediumIdentity::SameMedium("", "h", "/a", "", "h", "/b"));
    EXPECT_FALSE(StoredMediumIdentity::SameMedium("", "", "/a", "", "", "/b"));
    // An id on one side only is already a difference, even when the addresses are equal.
    EXPECT_FALSE(StoredMediumIdentity::SameMedium("1", "", "/a", "", "", "/a"));
}

TEST_F(StoredMediumIdentityTest, ANewProgressNeverShowsTheOldRunsFileForANewMedium) {
    Serve("");
    Boot();
    Item(0, "/media/p.jpg", QvbResourceType::Image, "old-medium");
    ASSERT_TRUE(Download(0));
    ASSERT_EQ(Read(Folder() / "0.png"), std::string(jpeg_.begin(), jpeg_.end()));

    // The progress could not be read and a new one began: another medium stands first now.
    manager_->CreateNewProgress();
    // The new progress needs its chapters built again before Item can reach into them.
    Await(manager_->InitializePackageChapters("P1", true));
    auto fresh = Item(0, "/media/p.png", QvbResourceType::Image, "new-medium");
    EXPECT_TRUE(Download(0));
    EXPECT_EQ(Read(Folder() / "0.png"), std::string(png_.begin(), png_.end()));
    // The log says that the local file does not belong to this medium or was changed, and is being
    // deleted.
    EXPECT_EQ(log_->Count("[PackageResource] => 本地文件不属于此媒体或已改动，删除它: "), 1);
    EXPECT_EQ(fresh->MediaResource->MediaData->LocalMediaPath(), (Folder() / "0.png").string());

    // A file from before records were kept: taken when the item's own record names it and it is whole.
    fs::remove(Folder() / "0.png.id");
    log_->Clear();
    fresh->DownloadState = DownloadState::Pending;
    EXPECT_TRUE(Download(0));
    EXPECT_EQ(log_->Count("[PackageResource] => 媒体已完整，跳过: P1-1-0"), 1);
    // Adopting the file also writes the missing record, so the next check can rely on it.
    EXPECT_TRUE(fs::exists(Folder() / "0.png.id"));
}

// ---- media addresses across runs -------------------------------------------------------------

class StoredMediaUrl : public MediaFaultsFixture {};

TEST_F(StoredMediaUrl, AddressesOnTheServicesAreKeptAsPathsAndOldLoopbackOnesRebased) {
    // No server is started; both functions only work on the text of the address.
    NetworkService::Config::ServerBaseUrl = "http://127.0.0.1:41951";
    const struct {
        const char* url;
        // What would be written now: only the current base address is cut off, so a loopback
        // address with another port stays as it is.
        const char* stored;
        // What an older stored address becomes: any loopback host is cut off, whatever its port.
        // The host has to match whole, so 127.0.0.1.evil.example is left alone.
        const char* rebased;
    } cases[] = {
        {"http://127.0.0.1:41951/media/a.jpg", "/media/a.jpg", "/media/a.jpg"},
        {"http://127.0.0.1:41951/media/a.jpg?x=1", "/media/a.jpg?x=1", "/media/a.jpg?x=1"},
        {"http://127.0.0.1:80/media/a.jpg", "http://127.0.0.1:80/media/a.jpg", "/media/a.jpg"},
        {"http://localhost:5/m.png", "http://localhost:5/m.png", "/m.png"},
        {"https://cdn.example.com/a.jpg", "https://cdn.example.com/a.jpg", "https://cdn.example.com/a.jpg"},
        {"http://127.0.0.1.evil.example/a.jpg", "http://127.0.0.1.evil.example/a.jpg",
         "http://127.0.0.1.evil.example/a.jpg"},
        {"/media/a.jpg", "/media/a.jpg", "/media/a.jpg"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MediaUrlPolicy::ToStoredUrl(c.url), c.stored) << c.url;
        EXPECT_EQ(MediaUrlPolicy::RebaseStoredUrl(c.url), c.rebased) << c.url;
    }
}

TEST_F(StoredMediaUrl, AMediumListedInAnEarlierRunDownloadsAfterTheServicesMoved) {
    Serve("");
    Boot();
    // What an older run stored: the address of its own services, on a port long gone.
    Item(0, "http://127.0.0.1:41951/media/p.jpg", QvbResourceType::Image, "m0");
    // Put into the preferences as text, so that the old address goes in unchanged, just as the
    // older run would have left it.
    const std::string stored = Utils::ToJson(manager_->Progress());
    engine::Storage::Prefs().SetString(ChapterPackagesManager::ProgressKey, stored);
    manager_->ResetForTests();
    Boot();
    // Asked for anew, because the second Boot built its items from the stored text and the object
    // made by Item belongs to the earlier progress.
    auto item = manager_->GetMediaItem("P1", 1, 0);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->MediaResource->MediaData->MediaUrl, "/media/p.jpg");
    EXPECT_TRUE(Download(0));
    EXPECT_EQ(Read(Folder() / "0.png"), std::string(jpeg_.begin(), jpeg_.end()));
    // The progress keeps its fields: the address is stored as the path it now is.
    EXPECT_TRUE(Await(manager_->SaveProgress()));
    const std::string saved = engine::Storage::Prefs().GetString(ChapterPackagesManager::ProgressKey, "");
    EXPECT_NE(saved.find(R"("MediaUrl":"/media/p.jpg")"), std::string::npos) << saved;
}

}  // namespace
}  // namespace game
