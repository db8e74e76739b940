// The media file cache: where an id's file lies in every run, what the table remembers, downloads into
// the cache and its clean-up.
#include "game/ChapterPackages/FileCacheManager.h"

#include "engine/core/Application.h"
#include "engine/core/Runtime.h"
#include "engine/crypto/Md5.h"
#include "engine/resources/CpuImage.h"
#include "engine/resources/ImageEncoding.h"
#include "tests/engine/net/LoopbackPeer.h"
#include "tests/engine/video/TestClip.h"
#include "tests/support/RuntimeFixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <climits>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>

namespace game {
namespace {

namespace fs = std::filesystem;
using Info = FileCacheManager::CacheFileInfo;

// Whole media: the cache keeps only what downloads as a real picture or video.
const std::string kPng = [] {
    // The lambda is called on the spot, so the picture is encoded once and shared by the tests.
    // The 16 values are four bytes for each of four pixels.
    engine::CpuImage image;
    image.width = image.height = 2;
    image.pixels.assign(16, 120);
    const std::vector<std::uint8_t> bytes = engine::EncodePng(image);
    return std::string(bytes.begin(), bytes.end());
}();

MediaSourceUrlItem Medium(int id, std::string picture, std::string video, std::string hid) {
    MediaSourceUrlItem item;
    item.id = id;
    item.l = std::move(picture);
    item.v = std::move(video);
    item.hid = std::move(hid);
    return item;
}

// Gives each test an empty cache table and a loopback peer that serves a picture, a clip or a 404
// and counts its requests. The count tells a cache hit from a new download, which the returned
// info alone does not show.
class FileCacheTest : public testing_support::RuntimeTest {
  protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        // The clip writer needs a path, so the bytes go through a file. It lies beside the _cache
        // folder, not inside it, and therefore does not show up in the cache's statistics or
        // clean-up.
        const std::string clip = (fs::path(engine::Application::temporaryCachePath()) / "clip.mp4").string();
        fs::create_directories(fs::path(clip).parent_path());
        testing_support::WriteTestClip(clip, {});
        kMp4_ = Read(clip);
        peer_.server().Get("/media/(\\w+)", [this](const httplib::Request& req, httplib::Response& res) {
            // Counted before the kind is looked at, so a request answered with 404 counts too. The
            // counter is atomic because the handler runs on a server thread while the test reads
            // it on its own.
            ++hits_;
            const std::string kind = req.matches[1];
            if (kind == "missing") {
                res.status = 404;
                return;
            }
            // Names other than clip and missing get the picture, so /media/png and /media/other
            // are two URLs with the same content.
            res.set_content(kind == "clip" ? kMp4_ : kPng, kind == "clip" ? "video/mp4" : "image/png");
        });
        peer_.Start();
        savedBase_ = NetworkService::Config::ServerBaseUrl;
        NetworkService::Config::ServerBaseUrl = peer_.Url("");
        cache_ = FileCacheManager::Instance();
        // The cache is a singleton. Clearing its table, flag and configuration makes it behave as
        // in a fresh run, where it has to find existing files on disk.
        cache_->cacheInfoMap.clear();
        cache_->Initialized = false;
        cache_->Config = {};
    }
    void TearDown() override {
        // The transport is reset while the peer still runs, and the static base URL is put back
        // for the tests that follow.
        NetworkService::ResetTransport();
        peer_.Stop();
        NetworkService::Config::ServerBaseUrl = savedBase_;
        RuntimeTest::TearDown();
    }
    template <class T>
    T Await(engine::Task<T> task) {
        EXPECT_TRUE(engine::Runtime::PumpUntil([&] { return task.IsCompleted(); }, 20.0));
        return task.Result();
    }
    fs::path Root() const { return fs::path(engine::Application::temporaryCachePath()) / "_cache"; }
    // Puts a file on disk without telling the cache, as if it came from an earlier run.
    // SaveToCache is the way that also updates the table.
    static void Write(const fs::path& path, const std::string& bytes) {
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }
    // A file that cannot be opened reads as an empty string, so comparing with the expected bytes
    // also covers a missing file.
    static std::string Read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    engine::test::LoopbackPeer peer_;
    std::atomic<int> hits_{0};
    std::string kMp4_;
    std::string savedBase_;
    FileCacheManager* cache_ = nullptr;
};

TEST_F(FileCacheTest, AnIdLiesInTheFolderOfItsHashInEveryRun) {
    // The values are pinned because the hash decides the folder. With a different result, files
    // cached by an earlier run would no longer be found under their ids.
    EXPECT_EQ(FileCacheManager::StringHash(""), 371857150);
    EXPECT_EQ(FileCacheManager::StringHash("abc"), 1099313834);
    EXPECT_EQ(FileCacheManager::StringHash("日本"), -1383578803);  // over UTF-16 units
    EXPECT_EQ(FileCacheManager::StringHash("😀"), 1126268081);      // a surrogate pair
    const struct {
        // The folder is the last two decimal digits without the sign, padded to two: -1383578803
        // gives 03 and 7 gives 07. INT_MIN is the exception: -2147483648 has no positive
        // counterpart in 32 bits, so its folder keeps the sign, -48.
        std::int32_t hash;
        const char* folder;
    } folders[] = {{371857150, "50"}, {1099313834, "34"}, {-1383578803, "03"}, {7, "07"}, {INT_MIN, "-48"}};
    for (const auto& f : folders) EXPECT_EQ(FileCacheManager::FolderName(f.hash), f.folder) << f.hash;

    // The ids abc.png and abc share folder 34, the last digits of the hash of abc, 1099313834. An
    // id without an extension gets .cache; a lone trailing dot is no extension, so abc. becomes
    // abc..cache. The empty id follows the same rule with hash 371857150 and folder 50.
    const struct {
        const char* id;
        const char* relative;
    } layout[] = {
        {"abc.png", "34/abc.png"}, {"abc", "34/abc.cache"}, {"abc.", "84/abc..cache"}, {"", "50/.cache"}};
    for (const auto& l : layout)
        EXPECT_EQ(cache_->GetCacheFilePath(l.id), (Root() / l.relative).string()) << l.id;
    EXPECT_TRUE(fs::is_directory(Root()));
    EXPECT_FALSE(fs::exists(Root() / "34"));  // only the root is made
}

TEST_F(FileCacheTest, CacheIdsOfUrlsItemsAndResources) {
    // The hash is taken over the URL as given, not over the resolved address, and the URL's
    // extension is appended. An empty URL gives an empty id instead of the hash of nothing.
    EXPECT_EQ(FileCacheManager::GetUrlCacheId("/media/a.png"),
              engine::Md5::HexDigest("/media/a.png") + ".png");
    EXPECT_EQ(FileCacheManager::GetUrlCacheId("https://h/v/a.mp4"),
              engine::Md5::HexDigest("https://h/v/a.mp4") + ".mp4");
    EXPECT_EQ(FileCacheManager::GetUrlCacheId(""), "");

    const MediaSourceUrlItem picture = Medium(7, "/media/a.png", "", "h1");
    // This video URL has no extension, yet the id below ends in .mp4: the kind of the item
    // decides, not the URL.
    const MediaSourceUrlItem video = Medium(8, "/media/a.png", "/media/a", "h2");
    EXPECT_EQ(FileCacheManager::GetCacheId(false, picture), "h1.png");
    EXPECT_EQ(FileCacheManager::GetCacheId(true, picture), "h1_thumbnail.png");
    EXPECT_EQ(FileCacheManager::GetCacheId(false, video), "h2.mp4");
    // Without a hid the items stay apart: by their own id, else by their URL.
    const MediaSourceUrlItem noHid = Medium(9, "/media/b.png", "", "");
    const MediaSourceUrlItem bare = Medium(0, "/media/c.png", "", "");
    const MediaSourceUrlItem bareVideo = Medium(0, "/media/c.png", "/media/c.mp4", "");
    EXPECT_EQ(FileCacheManager::GetCacheId(false, noHid), "9.png");
    EXPECT_EQ(FileCacheManager::GetCacheId(false, bare), engine::Md5::HexDigest("/media/c.png") + ".png");
    EXPECT_EQ(FileCacheManager::GetCacheId(false, bareVideo),
              engine::Md5::HexDigest("/media/c.mp4") + ".mp4");
    EXPECT_EQ(FileCacheManager::GetCacheId(false, MediaSourceUrlItem{}), "");

    EXPECT_EQ(FileCacheManager::GetCacheId("h", QvbResourceType::Image, false), "h.png");
    EXPECT_EQ(FileCacheManager::GetCacheId("h", QvbResourceType::Video, true), "h_thumbnail.mp4");
    // No type at all adds no extension, while the type None counts as a video and gives .mp4. A
    // missing hid leaves the part before the extension empty.
    EXPECT_EQ(FileCacheManager::GetCacheId("h", std::nullopt, false), "h");
    EXPECT_EQ(FileCacheManager::GetCacheId(std::nullopt, QvbResourceType::None, false), ".mp4");
}

TEST_F(FileCacheTest, IdsThatCouldLeaveTheirFolderAreRefused) {
    // The length 7 is given because the third-from-front position follows an embedded null
    // character; built from the plain literal, the string would end after the first letter and be
    // an acceptable id.
    const std::string unsafe[] = {"../../escape.png",         "a/b.png",  "a\\b.png", "..",
                                  std::string("a\0b.png", 7), "a\nb.png", "a\x1b.png"};
    Write(Root() / "escape.png", kPng);
    for (const std::string& id : unsafe) {
        // Cleared for each id, so the warning counted below belongs to this id and not to the one
        // before.
        log_->Clear();
        EXPECT_FALSE(cache_->GetCacheFilePath(id)) << id;
        EXPECT_FALSE(cache_->HasCache(id)) << id;
        EXPECT_FALSE(cache_->SaveToCache(id, {1}));
        EXPECT_FALSE(Await(cache_->SaveToCacheDownload(id, "/media/png")));
        EXPECT_GE(log_->Count("[FileCacheManager] 缓存ID不安全，已拒绝", engine::LogLevel::Warning), 1);
        // A refused id may contain an escape character. It must not reach the log as it is, where
        // a terminal could interpret it.
        for (const std::string& line : log_->Lines()) EXPECT_EQ(line.find('\x1b'), std::string::npos);
    }
    // The refusal comes before any request is sent, for the download call as well.
    EXPECT_EQ(hits_.load(), 0);
    EXPECT_TRUE(cache_->GetCacheFilePath("a.b.c-d_e.png"));  // dots and dashes are fine
}

TEST_F(FileCacheTest, TheTableFollowsTheDiskAndLoadingTouchesTheFile) {
    // A file from an earlier run is found at once, with its size.
    Write(Root() / "34/abc.png", kPng);
    EXPECT_TRUE(cache_->HasCache("abc.png"));
    std::optional<Info> info = cache_->GetCacheInfo("abc.png");
    ASSERT_TRUE(info);
    EXPECT_EQ(info->fileSize, static_cast<std::int64_t>(kPng.size()));
    EXPECT_EQ(info->MediaType(), QvbResourceType::Image);

    // The first entry is the access time and the second the modification time, both set to 1000
    // seconds after 1970. Setting them far back makes a later touch visible without waiting.
    struct timespec old[2] = {{1000, 0}, {1000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, info->filePath.c_str(), old, 0), 0);
    EXPECT_EQ(cache_->LoadFromCache("abc.png"), std::vector<std::uint8_t>(kPng.begin(), kPng.end()));
    struct stat st {};
    ASSERT_EQ(::stat(info->filePath.c_str(), &st), 0);
    // Loading renews the access time, by which the clean-up picks what to keep, and leaves the
    // modification time as it was.
    EXPECT_GT(st.st_atim.tv_sec, 1'000'000'000);  // now, not 1970
    EXPECT_EQ(st.st_mtim.tv_sec, 1000);

    // Deleted behind the cache's back: the entry goes, and a later download fetches it again.
    fs::remove(info->filePath);
    // The question itself compares the table with the disk and drops the stale entry, as the next
    // line checks.
    EXPECT_FALSE(cache_->HasCache("abc.png"));
    EXPECT_FALSE(cache_->cacheInfoMap.contains("abc.png"));
    EXPECT_FALSE(cache_->LoadFromCache("abc.png"));
    std::optional<Info> again = Await(cache_->SaveToCacheDownload("abc.png", "/media/png"));
    ASSERT_TRUE(again);
    EXPECT_EQ(hits_.load(), 1);
    EXPECT_EQ(Read(again->filePath), kPng);
    EXPECT_TRUE(Await(cache_->SaveToCacheDownload("abc.png", "/media/png")));
    EXPECT_EQ(hits_.load(), 1);  // present: not downloaded again
}

TEST_F(FileCacheTest, DownloadsKeepTheBytesUnderTheIdWhateverTheirKind) {
    // MP4 bytes behind a picture id stay at the id's path, not beside it.
    std::optional<Info> clip = Await(cache_->SaveToCacheDownload("v1.png", "/media/clip"));
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->filePath, *cache_->GetCacheFilePath("v1.png"));
    EXPECT_EQ(Read(clip->filePath), kMp4_);
    EXPECT_FALSE(fs::exists(fs::path(clip->filePath).replace_extension(".mp4")));
    EXPECT_TRUE(Await(cache_->SaveToCacheDownload("v1.png", "/media/clip")));
    EXPECT_EQ(hits_.load(), 1);

    EXPECT_FALSE(Await(cache_->SaveToCacheDownload("gone.png", "/media/missing")));
    EXPECT_FALSE(cache_->HasCache("gone.png"));

    // By URL: the id of the URL as configured, once.
    EXPECT_FALSE(Await(cache_->SaveUrlToTempCacheFile("")));
    std::optional<Info> byUrl = Await(cache_->SaveUrlToTempCacheFile("/media/png"));
    ASSERT_TRUE(byUrl);
    EXPECT_EQ(byUrl->id, FileCacheManager::GetUrlCacheId("/media/png"));
    EXPECT_TRUE(Await(cache_->GetAndSetUrlCacheInfo("/media/png")));
    Await(cache_->SaveUrlsToTempCacheFile({"/media/png", peer_.Url("/media/other")}));
    // The four requests are the clip, the missing file, /media/png and /media/other. The repeated
    // calls for the clip and for /media/png found their files and sent nothing.
    EXPECT_EQ(hits_.load(), 4);
    EXPECT_TRUE(log_->Contains("[FileCacheManager] File already exists in cache: /media/png"));
}

TEST_F(FileCacheTest, SavingReplacesTheFileWholeAndStatsCountWhatIsOnDisk) {
    // Asking for statistics on a cache that does not exist yet reports zero and does not create
    // the folder.
    EXPECT_EQ(cache_->GetCacheStats().sizeText, "0 B");  // nothing made yet
    EXPECT_FALSE(fs::exists(Root()));
    EXPECT_FALSE(cache_->SaveToCache("", {1}));
    EXPECT_EQ(log_->Count("[FileCacheManager]缓存ID或数据为空", engine::LogLevel::Warning), 1);
    ASSERT_TRUE(cache_->SaveToCache("abc.png", std::vector<std::uint8_t>(1536, 7)));
    // The second content is shorter on purpose: writing over the old file without replacing it
    // would leave 1536 bytes instead of 1023.
    ASSERT_TRUE(cache_->SaveToCache("abc.png", std::vector<std::uint8_t>(1023, 8)));
    EXPECT_EQ(fs::file_size(Root() / "34/abc.png"), 1023u);
    EXPECT_EQ(std::distance(fs::directory_iterator(Root() / "34"), fs::directory_iterator()),
              1);  // no temporary left
    EXPECT_EQ(cache_->GetCacheInfo("abc.png")->fileSize, 1023);
    // This file becomes 34/abc.cache, next to abc.png. Its single byte brings the total to 1023 +
    // 1 = 1024, the first size shown in KB. The file two folders deep below is left out of both
    // figures.
    ASSERT_TRUE(cache_->SaveToCache("abc", std::vector<std::uint8_t>(1, 0)));
    Write(Root() / "deep/er/x.png", "not counted");
    FileCacheManager::CacheStats stats = cache_->GetCacheStats();
    EXPECT_EQ(stats.fileCount, 2);
    EXPECT_EQ(stats.totalBytes, 1024);
    EXPECT_EQ(stats.sizeText, "1.0 KB");

    const std::pair<std::int64_t, const char*> sizes[] = {
        {0, "0 B"}, {1023, "1023 B"}, {1536, "1.5 KB"}, {1048576, "1.0 MB"}, {3LL << 30, "3.0 GB"}};
    for (const auto& [bytes, text] : sizes) EXPECT_EQ(FileCacheManager::FormatFileSize(bytes), text) << bytes;
}

TEST_F(FileCacheTest, InitializeKeepsTheMostRecentlyUsedFifthOfAnOversizedCache) {
    // Ten files of 150 KB make 1500 KB, above the limit of 1024 KB, so the clean-up has to run.
    cache_->Config.maxCacheSizeMB = 1;
    std::vector<fs::path> files;
    for (int i = 0; i < 10; ++i) {
        fs::path path = *cache_->GetCacheFilePath("f" + std::to_string(i) + ".png");
        Write(path, std::string(150 * 1024, 'x'));
        // The access times rise with the index while the modification times are all equal, so only
        // the access time can tell the files apart.
        struct timespec used[2] = {{1000 + i, 0}, {1000, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), used, 0), 0);
        files.push_back(path);
    }
    cache_->Initialize();
    // Two of the ten remain, f8 and f9, the ones used last.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(fs::exists(files[i]), i >= 8) << i;
    // The space after the bracket matters: the initialization line counted next has none there, so
    // this count covers the clean-up message alone.
    EXPECT_EQ(log_->Count("[FileCacheManager] 缓存"), 1);
    EXPECT_EQ(log_->Count("[FileCacheManager]缓存管理器初始化完成，目录: " + Root().string()), 1);
    EXPECT_TRUE(cache_->Initialized);

    // Under the limit nothing goes; a second call does nothing at all.
    log_->Clear();
    // Lowering the flag lets the next call run in full; the 300 KB left are under the limit. The
    // call after it finds the flag set and returns, so the log holds one completion line.
    cache_->Initialized = false;
    cache_->Initialize();
    cache_->Initialize();
    EXPECT_TRUE(fs::exists(files[9]));
    EXPECT_EQ(log_->Count("初始化完成"), 1);
}

}  // namespace
}  // namespace game
