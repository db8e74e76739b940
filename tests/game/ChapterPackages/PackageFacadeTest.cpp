// The package view facade over a booted manager with fixture media: item ids, the display records and
// their local files, chapter items by 0-based index, answers given once, and the hand-off of an item to
// the gallery with its analytics event.
#include "game/ChapterPackages/ChapterPackagesManager.h"
#include "game/ChapterPackages/FileCacheManager.h"
#include "game/ChapterPackages/NativeGalleryUtils.h"
#include "game/ChapterPackages/PackageDataProxyUtil.h"
#include "game/Config/AppConfig.h"
#include "game/Config/ConfigurationDataStore.h"
#include "game/Config/ConfigurationManager.h"

#include "engine/core/Runtime.h"
#include "engine/storage/Storage.h"
#include "platform/analytics/AnalyticsService.h"
#include "platform/gallery/GalleryService.h"
#include "tests/support/RuntimeFixture.h"
#include "tests/support/level/ChapterPackagesBoot.h"

#include "engine/resources/CpuImage.h"
#include "engine/resources/ImageEncoding.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace game {
namespace {

namespace fs = std::filesystem;
using Status = QvbMediaDownloadStatusInfo::StatusEnum;

// Chapter 1 has four items, the others one each, and chapter 3 has no cover; the tests below lean
// on these differences. The chapter ids start at 1, while the facade's chapter indexes start at 0.
constexpr const char* kPackages = R"({"Management": {"PreloadPackageIds": ["F"],
  "SlideTransition": {"Type": "effects", "Value": ""}},
  "Packages": [{"Id": "F", "PkgType": "role", "Count": {"ChapterCount": 3, "VideoCount": 1, "ImageCount": 4},
    "Chapters": [
      {"Id": 1, "Count": 4, "ResourceFrom": "url", "ResourceConfig": {"Url": {"Urls": ["/m/a.png"]}},
       "CoverMedia": {"Value": "/media/f_cover.png", "ResourceFrom": "url"},
       "SlideTransitions": {"1": {"Type": "video", "Value": "/media/t.mp4"}}},
      {"Id": 2, "Count": 1, "ResourceFrom": "url", "ResourceConfig": {"Url": {"Urls": ["/m/b.png"]}},
       "CoverMedia": {"Value": "/media/f2_cover.png", "ResourceFrom": "url"}},
      {"Id": 3, "Count": 1, "ResourceFrom": "url", "ResourceConfig": {"Url": {"Urls": ["/m/c.png"]}}}]}]})";

// The manager under test is the shared instance, so each test boots it anew and forgets it
// afterwards. Tests may therefore delete its files or alter its items freely.
class PackageFacadeTest : public testing_support::RuntimeTest {
  protected:
    // The order matters: the packages text must be in the preferences before the loader runs, and
    // loading must be complete before the manager boots from it. The analytics and gallery
    // services are static, so they are reset to drop what an earlier test left.
    void SetUp() override {
        RuntimeTest::SetUp();
        platform::AnalyticsService::Reset();
        platform::GalleryService::Reset();
        auto& loader = AppConfig::Data().ChapterPackagesConfig;
        engine::Storage::Prefs().SetString(loader.StorageKey(), kPackages);
        auto loading = loader.InitializeAsync(std::nullopt);
        ASSERT_TRUE(engine::Runtime::PumpUntil([&] { return loading.IsCompleted(); }));
        testing_support::BootChapterPackages();
        manager_ = ChapterPackagesManager::Instance();
    }
    // The manager is forgotten while the runtime is still up, and the gallery reset also clears a
    // refusal that a failed test may have left switched on.
    void TearDown() override {
        testing_support::ForgetChapterPackages();
        platform::GalleryService::Reset();
        RuntimeTest::TearDown();
    }
    // The chapter is its number from 1 and the index counts from 0, as in the ids: Item(1, 3) is
    // "F###1###3". The pointer shares the item held in the progress, so a change made through it
    // is seen by the manager as well.
    std::shared_ptr<ChapterMediaItem> Item(int chapter, int index) {
        return manager_->Progress().Find("F")->Chapters[chapter - 1]->Items[index];
    }
    // The status of one gallery save, once answered; the number of answers.
    std::pair<std::optional<Status>, int> Save(const std::string& id,
                                               DownloadMethod method = DownloadMethod::Coins) {
        // The callback captures these locals by reference, so the helper has to wait for the
        // answer before it returns.
        std::optional<Status> status;
        int answers = 0;
        PackageDataProxyUtil::DownloadSaveToNativeGallery(method, id, [&](QvbMediaDownloadStatusInfo& info) {
            status = info.Status();
            ++answers;
        });
        // A fatal assertion cannot be used in a function that returns a value, so a timeout is
        // recorded and the caller sees an empty status with 0 answers.
        EXPECT_TRUE(engine::Runtime::PumpUntil([&] { return answers > 0; }, 10.0));
        // The extra frames give a wrong second answer time to arrive and be counted.
        StepFrames(3);
        return {status, answers};
    }
    int ImageEvents() const {
        int n = 0;
        for (const auto& e : platform::AnalyticsService::TrackedEvents()) n += e.name == "ImageEvent";
        return n;
    }
    ChapterPackagesManager* manager_ = nullptr;
};

TEST_F(PackageFacadeTest, IdsAndTheDisplayRecordsTellWhatLiesOnTheDevice) {
    EXPECT_EQ(PackageDataProxyUtil::ItemId("F", 1, 3), "F###1###3");
    EXPECT_EQ(PackageDataProxyUtil::CoverId("F", 1), "F###1###cover");
    // Filled only on success, so the assertion below covers both a failed answer and no answer.
    // Nothing steps the runtime in between: the answer has to come before the call returns.
    std::optional<ImgPackageItem> third;
    (void)PackageDataProxyUtil::GetChapterItem("F", 0, 3, [&](bool ok, const auto& item) {
        if (ok) third = item;
    });
    ASSERT_TRUE(third);
    EXPECT_EQ(third->Id, "F###1###3");
    EXPECT_EQ(ImgPackageItem::GetPackageId(*third), "F");
    ASSERT_TRUE(third->LocalFile);
    EXPECT_TRUE(third->IsDownloadedAndExists());

    // An MD5 id is no number: the remote form's id is 0.
    Item(1, 0)->MediaResource->Id = "0cc175b9c0f1b6a831c399e269772661";
    // The item is parsed again because the record is built from the item's state at the time of
    // the call.
    EXPECT_EQ(PackageDataProxyUtil::ParseImgPackageItem("F", 1, Item(1, 0).get())->UrlFile->id, 0);

    // A picture with only its thumbnail on the device has a local file, but is not downloaded.
    fs::remove(Item(1, 1)->MediaResource->MediaData->LocalMediaPath());
    // Parsed after the picture file is removed, so the thumbnail is all the record can find.
    std::optional<ImgPackageItem> thumbOnly =
        PackageDataProxyUtil::ParseImgPackageItem("F", 1, Item(1, 1).get());
    ASSERT_TRUE(thumbOnly && thumbOnly->LocalFile);
    EXPECT_FALSE(thumbOnly->IsDownloadedAndExists());
    // A video needs no cover file; a picture needs both.
    const std::string clip = (fs::path(manager_->BaseStoragePath()) / "F/1/2.mp4").string();
    // The temporary stream closes at the end of the statement, so the file is on disk for the
    // check below. Its content is no real video; only its presence matters.
    std::ofstream(clip) << "video";
    auto video = PackageDataProxyUtil::ParseImgPackageItem("F", 1, Item(1, 2).get());
    video->LocalFile->Path = clip;
    // The kind is kept with the record once worked out, so it is cleared after the path changes;
    // otherwise the record could still answer as the picture it was.
    video->LocalFile->_resType.reset();
    fs::remove(video->LocalFile->Cover);
    EXPECT_TRUE(video->IsDownloadedAndExists());
    // A local file's kind is its extension, whatever its name says.
    ImgPkgLocalFile named{"", "/x/gift_2.png", std::nullopt};
    // Asking for the kind also stores it, which the next line reads directly from the field.
    EXPECT_EQ(named.ResType(), QvbResourceType::Image);
    EXPECT_EQ(named._resType, QvbResourceType::Image) << "kept with the record";
    EXPECT_EQ(ImgPkgLocalFile{}.ResType(), QvbResourceType::None);

    // Summaries come from the booted manager; the facade fills no items, so a summary has no cover.
    std::optional<ImgPackageData> summary = PackageDataProxyUtil::GetPackageInfoById("F");
    ASSERT_TRUE(summary);
    EXPECT_EQ(summary->Detail.ImageCount, 4);
    EXPECT_FALSE(summary->Cover());
    // An unknown package id gives an empty optional.
    EXPECT_FALSE(PackageDataProxyUtil::GetPackageInfoById("NOPE"));
    EXPECT_EQ(PackageDataProxyUtil::GetAllPackageList().size(), 1u);
}

// Failure and emptiness are told apart throughout: a chapter that does not exist answers with ok
// false, while a chapter with nothing to list answers with ok true and an empty list.
TEST_F(PackageFacadeTest, ChapterItemsComeByIndexAndEachCallAnswersOnce) {
    struct Case {
        int chapterIndex;
        bool isLevel;
        std::optional<std::size_t> items;
    };
    // Chapter index 0 has four items, and as a level one fewer, because its first item is left
    // out. Index 1 has a single item, so as a level it succeeds with 0. Index 7 is past the three
    // chapters and must fail, shown by the empty optional.
    for (const Case& c :
         {Case{0, false, 4u}, Case{0, true, 3u}, Case{1, true, 0u}, Case{7, false, std::nullopt}}) {
        std::optional<std::size_t> got;
        int answers = 0;
        PackageDataProxyUtil::GetChapterItems("F", c.chapterIndex, c.isLevel, [&](bool ok, const auto& list) {
            ++answers;
            if (ok) got = list->size();
        });
        EXPECT_EQ(answers, 1);
        EXPECT_EQ(got, c.items) << c.chapterIndex << " " << c.isLevel;
    }
    // Index = count: a plain miss; -1: the error line.
    int misses = 0;
    (void)PackageDataProxyUtil::GetChapterItem("F", 0, 4, [&](bool ok, const auto&) { misses += !ok; });
    // Index 4 is one past the last of the items 0 to 3.
    EXPECT_EQ(log_->Count("Error in GetChapterItem", engine::LogLevel::Error), 0);
    (void)PackageDataProxyUtil::GetChapterItem("F", 0, -1, [&](bool ok, const auto&) { misses += !ok; });
    // The line joins package, chapter number and item index with hyphens: chapter index 0 is
    // logged as 1, and the item index -1 brings its own sign, hence "F-1--1".
    EXPECT_EQ(
        log_->Count("[PackageResource] Proxy => Error in GetChapterItem: F-1--1", engine::LogLevel::Error),
        1);
    // Both bad indexes still answered, each with ok false.
    EXPECT_EQ(misses, 2);

    // A callback that throws is the caller's: logged, not answered again.
    int calls = 0;
    (void)PackageDataProxyUtil::GetChapterItem("F", 0, 1, [&](bool, const auto&) {
        // Counted before the throw, so a second answer after the exception would show as 2.
        ++calls;
        throw std::runtime_error("the view's own fault");
    });
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(
        log_->Count("Error in GetChapterItem callback F-1-1: the view's own fault", engine::LogLevel::Error),
        1);
    calls = 0;
    PackageDataProxyUtil::UnlockChapterItem("F", 0, 1, [&](bool ok, const auto& item) {
        ++calls;
        EXPECT_TRUE(ok);
        EXPECT_EQ(item->Id, "F###1###1");
        throw std::runtime_error("again");
    });
    // Unlocking may answer in a later frame, so the runtime is pumped here, and two more frames
    // leave room for a wrong second answer.
    ASSERT_TRUE(engine::Runtime::PumpUntil([&] { return calls > 0; }, 10.0));
    StepFrames(2);
    EXPECT_EQ(calls, 1);
    // The unlock holds although the callback threw: the view's fault must not undo the item's
    // state.
    EXPECT_EQ(Item(1, 1)->State, MediaItemState::Unlocked);

    // The chapter's first item is not among its resources: a chapter of one gives an empty list.
    auto loading = PackageDataProxyUtil::LoadChapterResource("F", 1);
    ASSERT_TRUE(engine::Runtime::PumpUntil([&] { return loading.IsCompleted(); }, 10.0));
    // An empty list is a successful load, so the result must be present before its emptiness is
    // checked.
    ASSERT_TRUE(loading.Result());
    EXPECT_TRUE(loading.Result()->empty());
    // (0, 0) is chapter 1, section 1.
    auto transition = PackageDataProxyUtil::GetChapterSlideTransition("F", 0, 0);
    ASSERT_TRUE(transition && transition->Value);
    EXPECT_EQ(*transition->Value, "/media/t.mp4");
}

// The event count runs through the whole test: the first save brings it to 1, and the three
// failing saves after it must leave it there.
TEST_F(PackageFacadeTest, AGallerySaveReportsDownloadedAndItsEventOnlyOnceTheGalleryHoldsIt) {
    // A picture that is only remote, found in the media file cache, is saved as a picture.
    fs::remove(Item(1, 3)->MediaResource->MediaData->LocalMediaPath());
    // The thumbnail has to go too, since a thumbnail alone still gives the record a local file.
    fs::remove(Item(1, 3)->MediaResource->ThumbnailMediaData->LocalMediaPath());
    const auto remote = PackageDataProxyUtil::ParseImgPackageItem("F", 1, Item(1, 3).get());
    ASSERT_FALSE(remote->LocalFile);
    engine::CpuImage picture;
    picture.width = picture.height = 2;
    // Two by two pixels of four bytes each make the 16 bytes.
    picture.pixels.assign(16, 90);
    // The cache id is built from the item's own remote form, so the save can find these bytes
    // under that item without a download.
    ASSERT_TRUE(FileCacheManager::Instance()->SaveToCache(
        FileCacheManager::GetCacheId(false, *remote->UrlFile), engine::EncodePng(picture)));
    auto [status, answers] = Save("F###1###3", DownloadMethod::Ad);
    EXPECT_EQ(status, Status::Downloaded);
    EXPECT_EQ(answers, 1);
    const fs::path album =
        fs::path(platform::GalleryService::PicturesFolder()) /
        NativeGalleryUtils::AlbumFor(QvbResourceType::Image, ConfigurationManager::ProductName);
    int pictures = 0;
    // Other files in the album are ignored; the prefix and extension together show that the bytes
    // were saved as a picture.
    for (const auto& entry : fs::directory_iterator(album))
        pictures +=
            entry.path().filename().string().starts_with("image_") && entry.path().extension() == ".png";
    EXPECT_EQ(pictures, 1);
    // Fatal, because the next line takes the last tracked event and needs one to be there.
    ASSERT_EQ(ImageEvents(), 1);
    const auto properties = platform::AnalyticsService::TrackedEvents().back().properties;
    EXPECT_EQ(properties["packageId"], "F");
    EXPECT_EQ(properties["action"], "DownloadToNativeGallery");
    EXPECT_EQ(properties["desc"], "F###1###3");
    EXPECT_TRUE(properties.contains("downloadMethod"));

    // A gallery that refuses: failed, no event.
    platform::GalleryService::SetFailing(true);
    // The helper's pair is assigned over the earlier results, so each check below reads the latest
    // save.
    std::tie(status, answers) = Save("F###1###0");
    EXPECT_EQ(status, Status::DownloadFailed);
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(ImageEvents(), 1);
    // The gallery accepts again from here, so the failures that follow come from the ids and not
    // from the gallery.
    platform::GalleryService::SetFailing(false);

    // A chapter the progress does not hold: the error line, one failed answer.
    std::tie(status, answers) = Save("F###9###0");
    EXPECT_EQ(status, Status::DownloadFailed);
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(log_->Count("[PackageResource] Proxy => DownloadSaveToNativeGallery: F###9###0",
                          engine::LogLevel::Error),
              1);
    // A cover of a chapter without one: failed, without that line.
    std::tie(status, answers) = Save("F###3###cover");
    EXPECT_EQ(status, Status::DownloadFailed);
    // A missing cover is an ordinary miss, unlike the unknown chapter above, so it must not log
    // that error.
    EXPECT_EQ(log_->Count("DownloadSaveToNativeGallery: F###3###cover", engine::LogLevel::Error), 0);
    EXPECT_EQ(ImageEvents(), 1);
}

// With no product name the album falls back to a fixed name for each kind; a given product name is
// used unchanged.
TEST(NativeGalleryNamesTest, AlbumsFallBackByKindAndNamesCarryTheUtcSecond) {
    EXPECT_EQ(NativeGalleryUtils::AlbumFor(QvbResourceType::Image, ""), "Quorvel Brindles");
    EXPECT_EQ(NativeGalleryUtils::AlbumFor(QvbResourceType::Video, ""), "Quorvel Brindles: Vantrek");
    EXPECT_EQ(NativeGalleryUtils::AlbumFor(QvbResourceType::Video, "Zephrin"), "Zephrin");
    const engine::DateTime t =
        engine::DateTime::FromUnixTimeMilliseconds(1741939502042);  // 2025-03-14 08:05:02.042
    // The name carries whole seconds only, so the 42 milliseconds are dropped. Only the prefix and
    // the extension differ between the kinds.
    EXPECT_EQ(NativeGalleryUtils::FileNameFor(QvbResourceType::Image, t), "image_20250314_080502.png");
    EXPECT_EQ(NativeGalleryUtils::FileNameFor(QvbResourceType::Video, t), "video_20250314_080502.mp4");
}

}  // namespace
}  // namespace game
