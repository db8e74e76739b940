// A chapter's media: the list resolved from its source through the media service of an in-process
// zephrin-services (behind a tap that records what the client sent, or stalls), an item downloaded
// into the package storage, and video covers (the quick grab and the hidden player).
#include "game/ChapterPackages/ChapterPackagesManager.h"
#include "tests/support/media/SampleMediaDir.h"
#include "game/ChapterPackages/FileCacheManager.h"
#include "game/ChapterPackages/QvbMediaUtils.h"
#include "game/ChapterPackages/StoredMediumIdentity.h"
#include "game/ChapterPackages/VideoCoverExtractor.h"
#include "game/ChapterPackages/VideoThumbnailNative.h"
#include "game/Config/AppConfig.h"
#include "game/Config/AppConfiguration.h"
#include "game/Config/ConfigurationDataStore.h"
#include "game/Core/Utils.h"
#include "game/Core/PlayerGameDataManager.h"
#include "game/Network/MediaUrlPolicy.h"
#include "game/Network/NetworkService.h"
#include "game/Network/QvbMediaFetchService.h"

#include "engine/core/DeviceClock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/crypto/MediaEnvelope.h"
#include "engine/crypto/Md5.h"
#include "engine/resources/CpuImage.h"
#include "engine/resources/ImageEncoding.h"
#include "engine/resources/Resources.h"
#include "engine/storage/Storage.h"
#include "services/src/MediaCatalog.h"
#include "services/src/MediaService.h"
#include "services/src/ServicesServer.h"
#include "tests/engine/video/TestClip.h"
#include "tests/support/RuntimeFixture.h"
#include "tests/support/TempDir.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>

namespace game {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The same key goes to the server's settings, the tap and the client's ProductInfo. An envelope
// sealed by one of them can be opened by the others only while all three agree.
constexpr const char* kKey = "0123456789abcdef";

// Bytes are copied one for one, embedded zeros included, since the string is built from iterators
// and not from a C string.
std::string AsText(const std::vector<std::uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// A picture of one flat value: four bytes per pixel, all 200, the fourth channel included. The
// cast comes first in the product so that the buffer size is computed in size_t and not in int.
engine::CpuImage Solid(int w, int h) {
    engine::CpuImage image;
    image.width = w;
    image.height = h;
    image.pixels.assign(static_cast<std::size_t>(w) * h * 4, 200);
    return image;
}

// The default is 2x2. SetUp asks for 3x3 for t.png, so the thumbnail's bytes differ from those of
// the medium p.png.
std::string PngBytes(int w = 2, int h = 2) {
    return AsText(engine::EncodePng(Solid(w, h)));
}

// Forwards /tap/<behaviour>/m/... to the media service's own answers and records what came: "pass"
// answers, "stall" holds the request until the test ends.
class Tap : public services::ServiceModule {
  public:
    // The tap sits between the client and the media service's answer functions, which it calls
    // directly instead of forwarding over HTTP. Server threads run the handler while the test
    // thread reads the records, so the two lists and the release flag are guarded by mutex_.
    const char* Name() const override { return "tap"; }
    void Register(httplib::Server& server, const services::ServicesServer& host) override {
        // What Load returns is dereferenced at once, so catalog.json has to be in the content
        // directory before the module registers. SetUp writes it before it creates the server.
        catalog_ = *services::MediaCatalog::Load(host.contentDir() / "Media" / "catalog.json");
        // The first capture is the behaviour, the second the path as the media service knows it:
        // /tap/pass/m/gf gives "pass" and "/m/gf". The behaviour is thus part of the address, and
        // a test changes it by changing the client's address.
        server.Post(
            R"(/tap/(\w+)(/m/.*))", [this, &host](const httplib::Request& req, httplib::Response& res) {
                const std::string behaviour = req.matches[1];
                const std::string path = req.matches[2];
                // With exceptions turned off, a body that is not JSON gives a discarded value
                // instead of throwing in the server thread.
                json body = json::parse(engine::MediaEnvelope::Open(kKey, req.body), nullptr, false);
                {
                    // The lock is confined to this block because the stall branch locks the same
                    // non-recursive mutex again. Recording comes before the behaviour is looked
                    // at, so a stalled request is counted too.
                    std::lock_guard lock(mutex_);
                    bodies_.push_back(body);
                    paths_.push_back(path);
                }
                if (behaviour == "stall") {
                    std::unique_lock lock(mutex_);
                    // Waiting gives the mutex back, so other requests can still be recorded and
                    // read. The limit of five seconds frees the server thread even if nobody calls
                    // Release, and the predicate makes a spurious wake-up harmless.
                    released_.wait_for(lock, std::chrono::seconds(5), [this] { return release_; });
                    return;
                }
                // A request to /m/gf asks for one medium by hid. Whatever else matches the route
                // is answered as a media list.
                json reply = path == "/m/gf"
                                 ? services::MediaService::AnswerHid(catalog_, host.BaseUrl(), body)
                                 : services::MediaService::AnswerMediaList(catalog_, host.BaseUrl(), body);
                // The answer is sealed with the shared key, as the request was, because the client
                // expects an envelope and not plain JSON.
                res.set_content(engine::MediaEnvelope::Seal(kKey, reply.dump()), "text/plain");
            });
    }
    // Gives copies in order of arrival, so a test can go on reading them while new requests come
    // in. The two vectors are pushed together under the lock, which keeps the index of a body
    // equal to that of its path.
    std::vector<json> Bodies(const std::string& path) {
        std::lock_guard lock(mutex_);
        std::vector<json> out;
        for (std::size_t i = 0; i < bodies_.size(); ++i)
            if (paths_[i] == path) out.push_back(bodies_[i]);
        return out;
    }
    // The flag stays set, so a stall that begins after this call returns at once instead of
    // waiting.
    void Release() {
        std::lock_guard lock(mutex_);
        release_ = true;
        released_.notify_all();
    }

  private:
    services::MediaCatalog catalog_;
    std::mutex mutex_;
    std::condition_variable released_;
    bool release_ = false;
    std::vector<json> bodies_;
    std::vector<std::string> paths_;
};

// Tag a holds h1 and h2, tag b holds h3 and h4. In each pair one medium is a picture with a
// thumbnail in "s" and the other a video with "s" empty, so either tag exercises both the
// thumbnail and the no-thumbnail path.
constexpr const char* kCatalog = R"({
  "TagValues": {"a": "t_a", "b": "t_b"},
  "Media": [
    {"id": 1, "hid": "h1", "tags": ["a"], "files": {"l": "/media/p.png", "s": "/media/t.png", "v": ""}},
    {"id": 2, "hid": "h2", "tags": ["a"], "files": {"l": "/media/p.jpg", "s": "", "v": "/media/v.mp4"}},
    {"id": 3, "hid": "h3", "tags": ["b"], "files": {"l": "/media/p.jpg", "s": "/media/t.png", "v": ""}},
    {"id": 4, "hid": "h4", "tags": ["b"], "files": {"l": "/media/p.png", "s": "", "v": "/media/v.mp4"}}
  ]})";

// Each chapter sets up one case: 1 has a hid the catalogue lacks, 2 splits 4 items over two tags,
// 3 has no tags, 4 pairs URLs with thumbnails, 5 wants 5 items where its tag has 2, and 6 has a
// video cover. Changing a Count changes when a chapter is complete and how many items a tag is
// asked for.
constexpr const char* kChapters = R"({
  "TagValues": {"a": "t_a", "b": "t_b"},
  "Packages": [{"Id": "P1", "PkgType": "role", "Count": {"ChapterCount": 6},
    "Chapters": [
      {"Id": 1, "Count": 3, "ResourceFrom": "hid", "ResourceConfig": {"Hid": {"ResourceIds": ["h1", "nope", "h2"]}}},
      {"Id": 2, "Count": 4, "ResourceFrom": "tag", "ResourceConfig": {"Tag": {"Tags": ["LP2@@@b", "LP2@@@a"]}}},
      {"Id": 3, "Count": 0, "ResourceFrom": "tag", "ResourceConfig": {"Tag": {"Tags": []}}},
      {"Id": 4, "Count": 3, "ResourceFrom": "url",
       "ResourceConfig": {"Url": {"Urls": ["/media/p.png", "/media/v.mp4", "/media/p.jpg"],
                                  "ThumbnaiUrls": ["/media/t.png", "0", "/media/p.jpg"]}}},
      {"Id": 5, "Count": 5, "ResourceFrom": "tag", "ResourceConfig": {"Tag": {"Tags": ["LP5@@@a"]}}},
      {"Id": 6, "Count": 1, "ResourceFrom": "url", "ResourceConfig": {"Url": {"Urls": ["/media/p.png"]}},
       "CoverMedia": {"Value": "/media/v.mp4", "ResourceFrom": "url"}}]}]})";

// The base of the resolution and download tests. It starts a server on temporary content, points
// the client's static settings at the tap, and loads the chapters above into the manager
// singleton. Those settings and the singleton outlive a test, so whatever SetUp changes TearDown
// has to put back.
class ChapterMediaFixture : public testing_support::RuntimeTest {
  protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        // The content is written before the server exists, since the tap's Register reads the
        // catalogue.
        content_.WriteFile("Media/catalog.json", kCatalog);
        content_.WriteFile("media/p.png", PngBytes());
        content_.WriteFile("media/t.png", PngBytes(3, 3));
        content_.WriteFile("media/p.jpg", AsText(engine::EncodeJpeg(Solid(2, 2), 90)));
        // A very small clip of three frames keeps the video downloads and the frame extractions
        // quick.
        testing_support::TestClipSpec spec;
        spec.width = spec.height = 64;
        spec.frames = 3;
        testing_support::WriteTestClip((content_.path() / "media/v.mp4").string(), spec);
        // The length is given because the text starts with zero bytes: without it the string would
        // end at the first one and the file would be empty. 4 bytes plus 27 make 31. The literal
        // is split after \x18 because the "f" that follows is a hex digit and would be read as
        // part of the escape.
        content_.WriteFile("media/broken.mp4", std::string("\0\0\0\x18"
                                                           "ftypmp42 not a video at all",
                                                           31));
        services::ServicesSettings settings;
        settings.Product.AccessKey = kKey;
        server_ = std::make_unique<services::ServicesServer>(
            services::ServicesOptions{settings, content_.path(), content_.path() / "media"});
        auto tap = std::make_unique<Tap>();
        // The server takes over ownership, so a plain pointer is kept for reading the records. It
        // is valid as long as server_ holds the module.
        tap_ = tap.get();
        server_->AddModule(std::move(tap));
        // Port 0 leaves the choice of a free port to the system, so BaseUrl is read only after the
        // start.
        ASSERT_TRUE(server_->Start(0));
        savedBase_ = NetworkService::Config::ServerBaseUrl;
        NetworkService::Config::ServerBaseUrl = server_->BaseUrl();
        UseTap("pass");
        savedTimeout_ = QvbMediaFetchService::RequestTimeoutSeconds;

        manager_ = ChapterPackagesManager::Instance();
        // The manager is a singleton and would otherwise bring in the progress of the test before.
        manager_->ResetForTests();
        auto& loader = AppConfig::Data().ChapterPackagesConfig;
        // The loader is fed through the preferences: the text has to be stored under its key
        // before InitializeAsync runs. The manager boots after that, because its chapters come
        // from this configuration.
        engine::Storage::Prefs().SetString(loader.StorageKey(), kChapters);
        (void)Await(loader.InitializeAsync(std::nullopt));
        ASSERT_TRUE(Await(manager_->LoadOnBootAsync(nullptr)));
        Await(manager_->InitializePackageChapters("P1", true));
        // Records the index and the outcome alone, so events of different chapters look the same
        // here. The lambda captures this and has to be removed before the fixture goes.
        manager_->OnMediaDownloaded += [this](std::string, int, int index, bool ok) {
            events_.push_back({index, ok});
        };
    }
    void TearDown() override {
        // Work nobody waits for ends before the runtime does: its writes would land in the next test.
        EXPECT_TRUE(engine::Runtime::PumpUntil(
            [&] {
                return manager_->BackgroundWorkRunning() == 0 &&
                       !VideoThumbnailNative::AndroidGenerateSemaphore.IsLocked();
            },
            20.0));
        // The manager outlives the fixture, and the handler captured it, so the handler goes
        // first.
        manager_->OnMediaDownloaded.Clear();
        QvbMediaFetchService::RequestTimeoutSeconds = savedTimeout_;
        QvbMediaFetchService::SetProductForTesting(std::nullopt);
        // A handler held by "stall" is let go before the server stops, which would otherwise have
        // to wait for it to run out its time.
        tap_->Release();
        NetworkService::ResetTransport();
        server_->Stop();
        NetworkService::Config::ServerBaseUrl = savedBase_;
        manager_->ResetForTests();
        RuntimeTest::TearDown();
    }

    // Takes effect through the address, so a request already held by "stall" stays held while
    // later ones pass. The tap itself has no mode to switch.
    void UseTap(const std::string& behaviour) {
        QvbMediaFetchService::SetProductForTesting(
            ProductInfo{"Zephrin", "1.0.0", server_->BaseUrl() + "/tap/" + behaviour, kKey, ""});
    }
    template <class T>
    T Await(engine::Task<T> task, double seconds = 20.0) {
        // Tasks advance only while the runtime is pumped, so waiting means pumping on the test
        // thread until the task is done or the limit is reached. A task of type void has no result
        // to hand back, hence the compile-time branch below.
        EXPECT_TRUE(engine::Runtime::PumpUntil([&] { return task.IsCompleted(); }, seconds));
        if constexpr (!std::is_void_v<T>) return task.Result();
    }
    // Chapter ids start at 1 and the vector at 0. The progress holds the chapter as well, so a
    // reference into it stays good after the pointer returned here is gone.
    std::shared_ptr<MediaChapterProgress> Chapter(int id) {
        return manager_->Progress().Find("P1")->Chapters[id - 1];
    }
    // The list is the manager's live one, not a snapshot: a later load or a change to the progress
    // shows through a pointer a test has kept.
    std::shared_ptr<ChapterPackagesManager::MediaItemList> Load(int chapterId) {
        auto items = Await(manager_->LoadChapterResource("P1", chapterId));
        StepFrames(2);
        return items;
    }
    // The count runs over the whole test and is never set back, so expectations are totals: a 2
    // after a first request means one more. The default path is the one that tag chapters use;
    // hids go to /m/gf.
    int Requests(const std::string& path = "/m/v3/ul") { return static_cast<int>(tap_->Bodies(path).size()); }
    // Moves the device clock; the repeat guard's own clock moves with the frames.
    void Later(double hours) {
        engine::DeviceClock::SetUtcNow(engine::DateTime::UtcNow().AddHours(hours));
        // Six seconds of frames outlast the five-second repeat guard. Later(0) therefore leaves
        // the device clock's date alone and just makes the next load free to ask again.
        StepSeconds(6, 0.5f);
    }
    fs::path Folder(int chapterId) const {
        return fs::path(manager_->BaseStoragePath()) / "P1" / std::to_string(chapterId);
    }

    // Declared before the server so that it is destroyed after it: the directory has to exist as
    // long as files are served from it.
    testing_support::TempDir content_{"chapter-media"};
    std::unique_ptr<services::ServicesServer> server_;
    Tap* tap_ = nullptr;
    std::string savedBase_;
    double savedTimeout_ = 15.0;
    ChapterPackagesManager* manager_ = nullptr;
    std::vector<std::pair<int, bool>> events_;
};

// ---- resolution --------------------------------------------------------------------------------

class ChapterMediaResolutionTest : public ChapterMediaFixture {};

// URL chapters are resolved on the client alone. The test covers the repair of mismatched lists,
// the ids, the thumbnails and the expiry.
TEST_F(ChapterMediaResolutionTest, UrlMediaTakeMd5IdsAYearAndOnlyDistinctThumbnails) {
    const engine::DateTime before = engine::DateTime::UtcNow();
    // Three URLs against two thumbnails: the pairs can't be trusted, so the thumbnail list is
    // replaced by the URLs. Each thumbnail then equals its medium and counts as none.
    ResourceUrlConfig mismatched{{"/a.png", "/b.mp4", "/c.png"}, {"/ta.png", "/tb.png"}};
    // The configuration goes in by pointer because the repair is written back into it.
    auto media = Await(manager_->GetMediaFromUrl(&mismatched));
    EXPECT_EQ(log_->Count("URL数量与缩略图数量不匹配，URL数量: 3, 缩略图数量: 2", engine::LogLevel::Warning),
              1);
    EXPECT_EQ(mismatched.ThumbnaiUrls, mismatched.Urls);  // kept for the run
    ASSERT_EQ(media.size(), 3u);
    for (const auto& m : media) EXPECT_FALSE(m->ThumbnailMediaData);
    // No request is made for a URL, so the kind has to come from the ending, here .mp4.
    EXPECT_EQ(media[1]->MediaData->MediaType, QvbResourceType::Video);

    // Chapter 4: a thumbnail, then "0", then the URL itself.
    auto items = Load(4);
    ASSERT_TRUE(items);
    ASSERT_EQ(items->size(), 3u);
    const MediaResource& first = *(*items)[0]->MediaResource;
    // The digest is taken over the URL as the configuration writes it, a relative path here, and
    // not over the full address. Hid gets the same value, so code that names files by hid works
    // for URL media too.
    EXPECT_EQ(first.Id, engine::Md5::HexDigest("/media/p.png"));
    EXPECT_EQ(first.Hid, first.Id);
    ASSERT_TRUE(first.ThumbnailMediaData);
    EXPECT_EQ(first.ThumbnailMediaData->MediaUrl, "/media/t.png");
    EXPECT_FALSE((*items)[1]->MediaResource->ThumbnailMediaData);
    EXPECT_FALSE((*items)[2]->MediaResource->ThumbnailMediaData);
    const double days = (first.MediaData->ExpireTime - before).TotalDays();
    // The reference time was taken before the resolution, so the difference is slightly over a
    // year. The tolerance of 0.01 days is about 14 minutes.
    EXPECT_NEAR(days, 365.0, 0.01);
    EXPECT_EQ(Requests(), 0);
    // The list given is the progress's own.
    EXPECT_EQ(items.get(), &Chapter(4)->Items);
}

// Hids are resolved one by one, so a bad one costs its own place and nothing else.
TEST_F(ChapterMediaResolutionTest, AHidThatFailsLeavesNoGapAndServiceMediaExpireIn23Hours) {
    const engine::DateTime before = engine::DateTime::UtcNow();
    auto items = Load(1);
    ASSERT_TRUE(items);
    ASSERT_EQ(items->size(), 2u);
    // One request per configured hid, the unknown one included: h1, nope and h2 make three.
    EXPECT_EQ(Requests("/m/gf"), 3);
    EXPECT_EQ(log_->Count("[PackageResource] => Failed to fetch media", engine::LogLevel::Error), 1);
    const MediaResource& picture = *(*items)[0]->MediaResource;
    const MediaResource& video = *(*items)[1]->MediaResource;
    // h2 stands third in the configuration but gets index 1. Indices are given after the failed
    // hid has dropped out, so they match the positions in the list.
    EXPECT_EQ((*items)[1]->Index, 1);
    EXPECT_EQ(video.Hid, "h2");
    // In the catalogue h2 has both a picture in "l" and a video in "v". The video is the one taken
    // as the medium.
    EXPECT_EQ(video.MediaData->MediaType, QvbResourceType::Video);
    EXPECT_TRUE(video.MediaData->MediaUrl->ends_with("/media/v.mp4"));
    EXPECT_FALSE(video.ThumbnailMediaData);  // an empty "s"
    ASSERT_TRUE(picture.ThumbnailMediaData);
    EXPECT_EQ(picture.MediaData->MediaType, QvbResourceType::Image);
    EXPECT_NEAR((picture.MediaData->ExpireTime - before).TotalHours(), 23.0, 0.01);
    for (const auto& item : *items) {
        EXPECT_EQ(item->State, MediaItemState::Locked);
        EXPECT_EQ(item->DownloadState, DownloadState::Pending);
    }
}

// Chapter 2 wants 4 items from two entries, which makes 2 for each.
TEST_F(ChapterMediaResolutionTest, TagEntriesTravelInOneRequestAndComeBackInEntryOrder) {
    auto items = Load(2);
    ASSERT_EQ(Requests(), 1);
    const json sent = tap_->Bodies("/m/v3/ul")[0];
    // Of "LP2@@@b" the part after the separator travels as the tag, and "s" is the digest of that
    // tag's value from TagValues, "t_b". The entries keep their configured order, b before a.
    EXPECT_EQ(sent["items"], json::parse(R"([{"tg":"b","n":2,"s":")" + engine::Md5::HexDigest("t_b") +
                                         R"(","in":false},{"tg":"a","n":2,"s":")" +
                                         engine::Md5::HexDigest("t_a") + R"(","in":false}])"));
    ASSERT_EQ(items->size(), 4u);
    // Tag b was asked for first, so h3 and h4 lead although the catalogue lists them last.
    const char* hids[] = {"h3", "h4", "h1", "h2"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ((*items)[i]->MediaResource->Hid, hids[i]) << i;
        EXPECT_EQ((*items)[i]->Index, i);
    }
    // The number 3 from the catalogue becomes the text "3". Service media thus have an Id that
    // differs from their Hid, unlike URL media.
    EXPECT_EQ((*items)[0]->MediaResource->Id, "3");

    // An empty list of entries still asks once; a player without an id is "default_user".
    auto nobody = std::make_shared<PlayerData>();
    PlayerGameDataManager::Instance().SetUserData(nobody);
    auto none = Load(3);
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->empty());
    ASSERT_EQ(Requests(), 2);
    // The item list is sent as an empty array, not left out.
    EXPECT_EQ(tap_->Bodies("/m/v3/ul")[1]["items"], json::array());
    EXPECT_EQ(tap_->Bodies("/m/v3/ul")[1]["uid"], "default_user");
}

TEST_F(ChapterMediaResolutionTest, FreshCompleteAndGuardedListsAreGivenWithoutARequest) {
    // The tag has 2 media for a Count of 5, so this chapter can't become complete by fetching and
    // stays open to the freshness checks that follow.
    ASSERT_EQ(Load(5)->size(), 2u);
    ASSERT_EQ(Requests(), 1);
    struct Step {
        const char* what;
        double hoursLater;
        int requests;  // after the load
    };
    // The delays add up: 22 h 59 min after the first load the list still counts as fresh, and one
    // more minute makes 23 h, which brings the second request.
    const Step steps[] = {{"22 h 59 min", 22.0 + 59.0 / 60.0, 1}, {"23 h", 1.0 / 60.0, 2}};
    for (const Step& s : steps) {
        Later(s.hoursLater);
        Load(5);
        EXPECT_EQ(Requests(), s.requests) << s.what;
    }
    // A stamp ahead of the clock is stale (it would otherwise stay fresh until it is reached).
    Chapter(5)->LastMediaUpdateTime = engine::DateTime::UtcNow().AddDays(2);
    // Gets past the repeat guard, so that the stamp alone decides about the next load.
    Later(0);
    Load(5);
    EXPECT_EQ(Requests(), 3) << "future stamp";
    // Within 5 s of the last request the stored items are given.
    Chapter(5)->LastMediaUpdateTime = engine::DateTime::UtcNow().AddDays(-2);
    // The stamp is two days old and would call for a fetch. No frames have been stepped by Later
    // since the last request, so the guard holds it back.
    Load(5);
    EXPECT_EQ(Requests(), 3);
    EXPECT_EQ(log_->Count("章节资源5秒内频繁请求"), 1);

    // A chapter whose every configured item is unlocked is never fetched again.
    auto& items = Chapter(5)->Items;
    while (items.size() < 5) items.push_back(std::make_shared<ChapterMediaItem>(*items[0]));
    // Copying an item shares its MediaResource, since that is held by pointer, but gives it a
    // State of its own. All 5 configured items are then present and unlocked.
    for (auto& item : items) {
        item = std::make_shared<ChapterMediaItem>(*item);
        item->State = MediaItemState::Unlocked;
    }
    // Nine days make the list long stale and the guard long over. Completeness is the one reason
    // left not to ask.
    Later(24 * 9);
    EXPECT_EQ(Load(5)->size(), 5u);
    EXPECT_EQ(Requests(), 3);
    EXPECT_EQ(log_->Count("章节资源已解锁完成"), 1);

    // Two loads 3 s apart of a chapter without items: one request; the second waits two frames.
    Load(3);
    EXPECT_EQ(Requests(), 4);
    // Three seconds stay inside the guard's five. There are no stored items to give, so this goes
    // a different way from the guarded load of chapter 5 above.
    StepSeconds(3, 0.5f);
    const auto frame = engine::Time::frameCount();
    auto again = manager_->LoadChapterResource("P1", 3);
    ASSERT_TRUE(engine::Runtime::PumpUntil([&] { return again.IsCompleted(); }));
    // The second load ends after exactly two frames, with an empty list and without a request of
    // its own.
    EXPECT_EQ(engine::Time::frameCount() - frame, 2);
    EXPECT_TRUE(again.Result()->empty());
    EXPECT_EQ(Requests(), 4);
}

// Bad arguments end in a null list and one error line each. The second half shows how loading
// moves the current chapter.
TEST_F(ChapterMediaResolutionTest, BadInputAndTheChapterIndex) {
    auto& package = *manager_->Progress().Find("P1");
    const struct {
        const char* package;
        int chapter;
        const char* line;
    } bad[] = {
        {"", 1, "图包ID不能为空"},
        {"P1", 0, "章节ID不能小于等于0   packageId:P1 chapterId:0"},
        {"nope", 1, "图包进度数据异常，packageId:nope Count= ChapterId: 1"},
        {"P1", 7, "图包进度数据异常，packageId:P1 Count=6 ChapterId: 7"},
    };
    for (const auto& c : bad) {
        EXPECT_FALSE(Await(manager_->LoadChapterResource(c.package, c.chapter))) << c.line;
        EXPECT_EQ(log_->Count(c.line, engine::LogLevel::Error), 1) << c.line;
    }
    // None of the refused loads moved the index, not even the one for the valid package with
    // chapter 7 of 6.
    EXPECT_EQ(package.CurrentChapterIndex, 0);
    package.CurrentChapterIndex = 2;
    Load(3);
    // Loading chapter 3 while at 2 moves the index forward to 3.
    EXPECT_EQ(package.CurrentChapterIndex, 3);
    package.CurrentChapterIndex = 4;
    Load(3);
    // Loading an earlier chapter than the current one leaves the index where it is, so looking
    // back loses no progress.
    EXPECT_EQ(package.CurrentChapterIndex, 4);
    EXPECT_EQ(Await(manager_->LoadCurrentChapterResource("P1")).get(), &Chapter(4)->Items);
    package.CurrentChapterIndex = 6;
    // Chapter 6 is the last of six, so there is no next one and the result is null.
    EXPECT_FALSE(Await(manager_->LoadNextChapterResource("P1")));
    package.CurrentChapterIndex = 4;
    EXPECT_EQ(Await(manager_->LoadNextChapterResource("P1")).get(), &Chapter(5)->Items);
}

TEST_F(ChapterMediaResolutionTest, ARefetchNeverDropsOrReplacesAnUnlockedItem) {
    auto items = Load(2);
    ASSERT_EQ(items->size(), 4u);
    // This copies the pointers, not the items. Changes made through it reach the live list, and
    // comparing with it later tells whether an item is still the same object or was replaced.
    const auto old = *items;
    old[0]->State = MediaItemState::Unlocked;  // not downloaded: takes the new addresses
    old[0]->MediaResource->MediaData->MediaUrl = "/expired.png";
    old[1]->State = MediaItemState::Unlocked;
    old[1]->DownloadState = DownloadState::Downloaded;
    // This item is already downloaded, so its address must survive the refetch, in contrast to the
    // one before it.
    old[1]->MediaResource->MediaData->MediaUrl = "/kept.png";
    Later(24);
    auto loading = manager_->LoadChapterResource("P1", 2);
    // The load has started but its answer isn't in yet. An implementation that noted the locked
    // items at the start would replace this one, so the states have to be read when the answer is
    // merged.
    old[2]->State = MediaItemState::Unlocked;  // while the service answers
    ASSERT_TRUE(engine::Runtime::PumpUntil([&] { return loading.IsCompleted(); }));
    ASSERT_EQ(items->size(), 4u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ((*items)[i], old[i]) << i;
    EXPECT_NE((*items)[3], old[3]);
    EXPECT_EQ((*items)[3]->State, MediaItemState::Locked);
    // The answer lists h3, h4, h1 and h2. The three unlocked items show the first three, so h2 is
    // what remains for the locked place, and no medium appears twice.
    EXPECT_EQ((*items)[3]->MediaResource->Hid, "h2");  // the medium no unlocked item shows
    // The first item is h3, whose catalogue picture is p.jpg. The object stayed and its expired
    // address was replaced inside it.
    EXPECT_TRUE((*items)[0]->MediaResource->MediaData->MediaUrl->ends_with("/media/p.jpg"));
    EXPECT_EQ((*items)[1]->MediaResource->MediaData->MediaUrl, "/kept.png");

    // A shorter answer (chapter 1 resolves 2 media) keeps all three unlocked items.
    auto& one = Chapter(1)->Items;
    for (int i = 0; i < 3; ++i) {
        auto item = std::make_shared<ChapterMediaItem>(*old[3]);
        item->Index = i;
        item->State = MediaItemState::Unlocked;
        one.push_back(item);
    }
    // Compared with the list after the load by pointer, so an equal copy in place of an item would
    // fail too.
    const auto unlocked = one;
    Load(1);
    EXPECT_EQ(one, unlocked);

    // An empty answer keeps the items and stamps the chapter anew.
    auto& three = Chapter(3)->Items;
    three = {old[3]};
    // Three days old, so the load has reason to ask the service. The last line tells the new stamp
    // from this one.
    Chapter(3)->LastMediaUpdateTime = engine::DateTime::UtcNow().AddDays(-3);
    Load(3);
    EXPECT_EQ(three, ChapterPackagesManager::MediaItemList{old[3]});
    // Without a new stamp an empty answer would leave the chapter stale, and it would be asked for
    // again at each load once the guard is over.
    EXPECT_GT(Chapter(3)->LastMediaUpdateTime, engine::DateTime::UtcNow().AddMinutes(-1));
}

TEST_F(ChapterMediaResolutionTest, ASilentServiceChangesNothingAndTheBackgroundFetchFillsTheCache) {
    // Far below the five seconds for which the tap holds a request, so it is the client that gives
    // up first.
    QvbMediaFetchService::RequestTimeoutSeconds = 0.3;
    UseTap("stall");
    auto items = Load(2);
    // A failed fetch gives the chapter's list, here empty, and not null. Null is left for input
    // that can't be resolved at all.
    ASSERT_TRUE(items);
    EXPECT_TRUE(items->empty());
    EXPECT_EQ(log_->Count("[GetMediaFromTag] Failed to fetch URLs: Request failed", engine::LogLevel::Error),
              1);

    UseTap("pass");
    // Makes the chapter stale whatever the failed load left in the stamp. Later(0) then clears the
    // guard.
    Chapter(2)->LastMediaUpdateTime = engine::DateTime::MinValue();
    Later(0);
    items = Load(2);
    ASSERT_EQ(items->size(), 4u);
    // The thumbnail where there is one, else the medium itself, under the item's hid.
    FileCacheManager* cache = FileCacheManager::Instance();
    // The background fetch isn't part of the load's own task, so its files are polled for. h3 and
    // h1 have thumbnails, h4 and h2 have none and are cached as videos.
    ASSERT_TRUE(engine::Runtime::PumpUntil([&] {
        return cache->HasCache("h3_thumbnail.png") && cache->HasCache("h4.mp4") &&
               cache->HasCache("h1_thumbnail.png") && cache->HasCache("h2.mp4");
    }));
}

// ---- download into the package storage ----------------------------------------------------------

class ChapterMediaDownloadTest : public ChapterMediaFixture {
  protected:
    // An item of chapter 1 at `index`, as a resolution makes it.
    std::shared_ptr<ChapterMediaItem> Put(int index, const std::string& url, QvbResourceType kind,
                                          const std::string& thumbnail = {}, const std::string& hid = {}) {
        // Fills the list up to the index with empty items, so a test can place an item anywhere
        // without the ones before it.
        auto& items = Chapter(1)->Items;
        while (static_cast<int>(items.size()) <= index) items.push_back(std::make_shared<ChapterMediaItem>());
        auto item = std::make_shared<ChapterMediaItem>();
        item->Index = index;
        item->State = MediaItemState::Unlocked;
        item->MediaResource = std::make_shared<MediaResource>();
        item->MediaResource->Hid = hid;
        item->MediaResource->Id = hid;
        // An expiry a day ahead keeps the address from counting as run out during the test.
        const auto expire = engine::DateTime::UtcNow().AddDays(1);
        item->MediaResource->MediaData = std::make_shared<MediaResourceData>(url, kind, expire);
        if (!thumbnail.empty())
            item->MediaResource->ThumbnailMediaData = std::make_shared<MediaResourceData>(
                thumbnail, QvbMediaUtils::GetResourceType(thumbnail), expire);
        // Replaces what was at that place. The manager looks items up in this same list, so it
        // sees the new one at once.
        items[index] = item;
        return item;
    }
    // Makes the folder if needed and replaces the whole file. The stream is a temporary and closes
    // at the end of the statement, so the bytes are on disk when the next step reads them.
    void Write(const std::string& name, const std::string& bytes) {
        fs::create_directories(Folder(1));
        std::ofstream(Folder(1) / name, std::ios::binary) << bytes;
    }
    // The file as this item's own download left it: with the record of its medium.
    void Own(int index, const std::string& name) {
        // Call it after both Put and Write, as it ties the file on disk to the item's current
        // medium. A file changed afterwards no longer fits its record, which the cut frame below
        // relies on.
        ASSERT_TRUE(StoredMediumIdentity::Record((Folder(1) / name).string(),
                                                 *manager_->GetMediaItem("P1", 1, index)->MediaResource));
    }
    // Asks for a regular file, so a directory of that name counts as absent. The blocked
    // extraction below depends on this.
    bool Has(const std::string& name) { return fs::is_regular_file(Folder(1) / name); }
    bool Download(int index) { return Await(manager_->DownloadMedia("P1", 1, index), 30.0); }
};

// One table covers the ways a download can end. Each row prepares an item and its files, then
// states the result, the item's state, the event, the counter and the files expected.
TEST_F(ChapterMediaDownloadTest, EachItemEndsInItsStateEventAndFiles) {
    const std::string clip = AsText(testing_support::ReadAll((content_.path() / "media/v.mp4").string()));
    const std::string png = PngBytes();
    struct Case {
        const char* name;
        std::function<void()> prepare;  // puts item `index` and its files
        bool result;
        DownloadState state;
        std::optional<bool> event;  // none: no event
        int newMedia;               // added to the run's counter
        std::vector<std::string> files;
        std::vector<std::string> gone;
    };
    // The rows capture this by reference and the loop raises it after each one, so a row's place
    // in the table is its item index and the number in its file names. A row put in between shifts
    // all that follow.
    int index = 0;
    const Case cases[] = {
        {"picture complete on disk",
         [&] {
             // The file and its record are both there, so nothing is fetched: no event, and the
             // counter stays.
             Put(index, "/media/p.png", QvbResourceType::Image);
             Write("0.png", png);
             Own(index, "0.png");
         },
         true,
         DownloadState::Downloaded,
         std::nullopt,
         0,
         {"0.png"},
         {}},
        {"video with a whole frame (however small)",
         [&] {
             // A video needs its clip and its frame to count as complete. The frame is a 2x2 PNG,
             // which shows that no minimum size is asked for.
             Put(index, "/media/v.mp4", QvbResourceType::Video);
             Write("1.mp4", clip);
             Write("1_thumbnail.png", png);
             Own(index, "1.mp4");
             Own(index, "1_thumbnail.png");
         },
         true,
         DownloadState::Downloaded,
         std::nullopt,
         0,
         {"1.mp4", "1_thumbnail.png"},
         {}},
        {"frame cut after it was written: extracted again",
         [&] {
             Put(index, "/media/v.mp4", QvbResourceType::Video);
             Write("2.mp4", clip);
             Write("2_thumbnail.png", png);
             Own(index, "2.mp4");
             Own(index, "2_thumbnail.png");
             // Cuts the frame in half after its record was made. The clip is still good, so the
             // frame alone is made again: an event is raised, but the counter of downloaded media
             // doesn't move.
             Write("2_thumbnail.png", png.substr(0, png.size() / 2));
         },
         true,
         DownloadState::Downloaded,
         true,
         0,
         {"2.mp4", "2_thumbnail.png"},
         {}},
        {"thumbnail URL equal to the medium's: a frame",
         [&] { Put(index, "/media/v.mp4", QvbResourceType::Video, "/media/v.mp4"); },
         true,
         DownloadState::Downloaded,
         true,
         1,
         {"3.mp4", "3_thumbnail.png"},
         {}},
        {"failed picture thumbnail",
         [&] { Put(index, "/media/p.png", QvbResourceType::Image, "/media/gone.png"); },
         true,
         DownloadState::Downloaded,
         true,
         1,
         {"4.png"},
         {"4_thumbnail.png"}},
        {"failed extraction (no frame can be written)",
         [&] {
             Put(index, "/media/v.mp4", QvbResourceType::Video);
             // A directory with something in it stands where the frame should go, so no file can
             // be written there. The clip arrives and is kept, while the item stays in Downloading
             // and the event reports failure.
             fs::create_directories(Folder(1) / "5_thumbnail.png" / "blocked");
         },
         false,
         DownloadState::Downloading,
         false,
         0,
         {"5.mp4"},
         {"5_thumbnail.png"}},
        {"unreachable medium, thumbnail tried",
         [&] { Put(index, "/media/gone.png", QvbResourceType::Image, "/media/t.png"); },
         false,
         DownloadState::Failed,
         false,
         0,
         {"6_thumbnail.png"},
         {"6.png"}},
        {"MP4 bytes for a picture: a video with its frame",
         [&] { Put(index, "/media/v.mp4", QvbResourceType::Image); },
         true,
         DownloadState::Downloaded,
         true,
         1,
         {"7.mp4", "7_thumbnail.png"},
         {"7.png"}},
        {"bytes that are no video: nothing stored",
         [&] { Put(index, "/media/broken.mp4", QvbResourceType::Video); },
         false,
         DownloadState::Failed,
         false,
         0,
         {},
         {"8.mp4", "8.mp4.part", "8_thumbnail.png"}},
        {"refused host",
         [&] { Put(index, "http://media.example.com/p.png", QvbResourceType::Image); },
         false,
         DownloadState::Failed,
         false,
         0,
         {},
         {"9.png"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (std::string(c.name) == "refused host") index = 9;
        c.prepare();
        // Cleared after the preparation and before the download, so that what is left belongs to
        // this row.
        events_.clear();
        const int before = manager_->Progress().TotalMediaDownloaded;
        EXPECT_EQ(Download(index), c.result);
        auto item = manager_->GetMediaItem("P1", 1, index);
        EXPECT_EQ(item->DownloadState, c.state);
        if (c.event)
            EXPECT_EQ(events_, (std::vector<std::pair<int, bool>>{{index, *c.event}}));
        else
            EXPECT_TRUE(events_.empty());
        EXPECT_EQ(manager_->Progress().TotalMediaDownloaded - before, c.newMedia);
        for (const auto& f : c.files) EXPECT_TRUE(Has(f)) << f;
        for (const auto& f : c.gone) EXPECT_FALSE(Has(f)) << f;
        ++index;
    }
    // What the items record: kinds that agree with their files, paths relative to the storage root.
    const MediaResourceData& mp4 = *manager_->GetMediaItem("P1", 1, 7)->MediaResource->MediaData;
    // Item 7 was put in as a picture. The downloaded bytes decided the kind, and both the record
    // and the file's ending follow them.
    EXPECT_EQ(mp4.MediaType, QvbResourceType::Video);
    // Being relative to the storage root, the path doesn't tie the progress to one data folder.
    // The next test builds on that.
    EXPECT_EQ(mp4.RecordedLocalMediaPath(), "P1/1/7.mp4");
    const auto& video = *manager_->GetMediaItem("P1", 1, 3)->MediaResource;
    EXPECT_EQ(video.ThumbnailMediaData->RecordedLocalMediaPath(), "P1/1/3_thumbnail.png");
    // The half frame of row 2 was replaced by a whole one, not just left in place under the right
    // name.
    EXPECT_TRUE(ChapterPackagesManager::IsCompletePicture((Folder(1) / "2_thumbnail.png").string()));
    EXPECT_EQ(log_->Count("[NetworkService] Media download refused: plain http from media.example.com",
                          engine::LogLevel::Error),
              1);
    // Only row 2 had a file that no longer fitted its record, so exactly one is removed.
    EXPECT_EQ(log_->Count("本地文件不属于此媒体或已改动，删除它: "), 1);
    EXPECT_EQ(log_->Count("[NetworkService] Media download rejected: /media/broken.mp4: an MP4 cut short",
                          engine::LogLevel::Error),
              1);
}

// Stored progress has to work after the data directory has changed. The test downloads, restarts
// the runtime on another directory and expects the same files to be found there.
TEST_F(ChapterMediaDownloadTest, AMovedDataFolderStillFindsItsFiles) {
    Put(0, "/media/v.mp4", QvbResourceType::Video);
    ASSERT_TRUE(Download(0));
    // Nothing may still be writing when the progress is turned to text and the storage is copied.
    ASSERT_TRUE(engine::Runtime::PumpUntil([&] { return manager_->BackgroundWorkRunning() == 0; }));
    const std::string stored = Utils::ToJson(manager_->Progress());
    // Read before the restart, since afterwards the manager answers with the new folder.
    const fs::path storage = manager_->BaseStoragePath();

    // Another data folder with the storage copied over, and the stored progress read back there.
    testing_support::TempDir moved{"moved"};
    manager_->OnMediaDownloaded.Clear();
    manager_->ResetForTests();
    engine::Runtime::Shutdown();
    engine::RuntimeOptions options;
    options.dataDir = moved.str();
    options.headless = true;
    engine::Runtime::Initialize(options);
    // The manager is fetched again and set up from the beginning, in the same order as in SetUp:
    // configuration into the preferences, loader, then boot.
    manager_ = ChapterPackagesManager::Instance();
    manager_->ResetForTests();
    auto& loader = AppConfig::Data().ChapterPackagesConfig;
    engine::Storage::Prefs().SetString(loader.StorageKey(), kChapters);
    (void)Await(loader.InitializeAsync(std::nullopt));
    ASSERT_TRUE(Await(manager_->LoadOnBootAsync(nullptr)));
    ASSERT_NE(manager_->BaseStoragePath(), storage.string());
    // Takes the whole tree, so whatever was stored beside the media comes along with them.
    fs::copy(storage, manager_->BaseStoragePath(),
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    // Replaces the fresh progress as a whole. The configuration has to be loaded by then, as the
    // download looks its package and chapter up.
    manager_->Progress() = *Utils::ParseAs1<MediaProgressData>(stored);
    log_->Clear();
    EXPECT_TRUE(Download(0));
    // The line about skipping a complete medium shows that the download was not simply repeated
    // from the server.
    EXPECT_EQ(log_->Count("[PackageResource] => 媒体已完整，跳过: P1-1-0"), 1);
    const auto& resource = *manager_->GetMediaItem("P1", 1, 0)->MediaResource;
    // The relative path from the old progress is joined to the new root, which is where Folder
    // points now.
    EXPECT_EQ(resource.MediaData->LocalMediaPath(), (Folder(1) / "0.mp4").string());
    EXPECT_EQ(resource.ThumbnailMediaData->LocalMediaPath(), (Folder(1) / "0_thumbnail.png").string());
}

TEST_F(ChapterMediaDownloadTest, TheMediaFileCacheIsCopiedUnderTheHidAndAnEvictedCopyIsFetched) {
    FileCacheManager* cache = FileCacheManager::Instance();
    // The background fetch's id: the hid and the kind's extension; an unreachable URL proves the copy.
    Put(0, "/media/gone.png", QvbResourceType::Image, {}, "hx");
    // The entry's name is made of the item's hid and the ending for a picture. The item has the
    // hid "hx" for this reason.
    ASSERT_TRUE(cache->SaveToCache("hx.png", engine::EncodePng(Solid(2, 2))));
    EXPECT_TRUE(Download(0));
    EXPECT_EQ(log_->Count("[PackageResource] => 从缓存加载成功: "), 1);
    // A copy the clean-up took away: the network instead.
    Put(1, "/media/p.jpg", QvbResourceType::Image, {}, "hy");
    ASSERT_TRUE(cache->SaveToCache("hy.png", {1, 2, 3}));
    // Deletes the file behind the cache's back, so the cache was told about an entry that is no
    // longer on disk.
    fs::remove(*cache->GetCacheFilePath("hy.png"));
    EXPECT_TRUE(Download(1));
    EXPECT_EQ(log_->Count("[PackageResource] => 网络下载成功: "), 1);
    // The three bytes saved to the cache are no picture, so a complete one here can only have come
    // from the URL.
    EXPECT_TRUE(ChapterPackagesManager::IsCompletePicture((Folder(1) / "1.png").string()));

    // Without a hid the id, else the URL, names the cache file: never a bare ".png".
    MediaResource bare;
    // Neither Hid nor Id is set yet. They are added step by step below, and each takes precedence
    // over the name used before: digest of the URL, then id "77", then hid "h9".
    bare.MediaData =
        std::make_shared<MediaResourceData>("/media/p.png", QvbResourceType::Image, engine::DateTime());
    EXPECT_EQ(ChapterPackagesManager::GetCacheId(&bare, QvbResourceType::Image, false),
              engine::Md5::HexDigest("/media/p.png") + ".png");
    bare.Id = "77";
    // The last argument asks for the thumbnail's name, which keeps it apart from the medium's own
    // entry.
    EXPECT_EQ(ChapterPackagesManager::GetCacheId(&bare, QvbResourceType::Image, true), "77_thumbnail.png");
    bare.Hid = "h9";
    EXPECT_EQ(ChapterPackagesManager::GetCacheId(&bare, QvbResourceType::Video, false), "h9.mp4");

    // An empty URL touches nothing.
    const auto files = std::distance(fs::directory_iterator(Folder(1)), fs::directory_iterator());
    auto empty = Await(manager_->DownloadSingleResourceAsync(std::make_shared<MediaResource>(bare), false, "",
                                                             (Folder(1) / "9.png").string()));
    // The kind is None because nothing was read whose kind could be told.
    EXPECT_EQ(empty, std::make_pair(false, QvbResourceType::None));
    EXPECT_EQ(std::distance(fs::directory_iterator(Folder(1)), fs::directory_iterator()), files);
}

// Three checks made ahead of any work: which addresses may be fetched, which package ids may name
// a folder, and that a download with a bad id stops before it creates one.
TEST_F(ChapterMediaDownloadTest, HostsAndPackageIdsAreCheckedBeforeAnythingIsFetchedOrMade) {
    QvbMediaFetchService::SetProductForTesting(
        ProductInfo{"Zephrin", "1", "http://media.zephrin.example:81", kKey, ""});
    // Two host names are configured, one here and one in the product above. Both count as the
    // game's own and may be reached over plain http.
    NetworkService::Config::ServerBaseUrl = "http://services.zephrin.example:8640";
    const struct {
        const char* url;
        bool allowed;
    } urls[] = {
        {"https://cdn.example.com/a.png", true},
        {"http://127.0.0.1:9/a.png", true},
        {"http://localhost/a.png", true},
        {"http://[::1]:80/a.png", true},
        {"http://services.zephrin.example:8640/media/a.png", true},  // the services' own host
        {"http://MEDIA.zephrin.example/a.png", true},                // the media service's domain
        {"http://cdn.example.com/a.png", false},
        {"http://127.0.0.1.evil.example/a.png", false},
        {"file:///etc/passwd", false},
        {"ftp://127.0.0.1/a.png", false},
    };
    for (const auto& u : urls) EXPECT_EQ(MediaUrlPolicy::IsAllowedMediaUrl(u.url), u.allowed) << u.url;
    // Points back at the running server before the download part of the test.
    NetworkService::Config::ServerBaseUrl = server_->BaseUrl();

    const struct {
        std::string id;
        bool safe;
    } ids[] = {{"P1", true},
               {"p_0-9", true},
               {"../P1", false},
               {"a/b", false},
               {"", false},
               {"x y", false},
               {std::string(64, 'a'), true}};
    // Letters, digits, underscore and hyphen pass, with a length of 1 to 64. The id becomes a
    // folder name, so a separator or ".." would lead out of the storage.
    for (const auto& i : ids) EXPECT_EQ(ChapterPackagesManager::IsSafePackageId(i.id), i.safe) << i.id;
    EXPECT_FALSE(ChapterPackagesManager::IsSafePackageId(std::string(65, 'a')));

    auto bad = std::make_shared<MediaPackageProgress>();
    bad->PackageId = "../P1";
    auto chapter = std::make_shared<MediaChapterProgress>();
    chapter->ChapterId = 1;
    // The item is shared with chapter 1 of P1, where Put placed it. Its medium is a good one, so
    // the id is the only reason for the download to fail.
    chapter->Items.push_back(Put(0, "/media/p.png", QvbResourceType::Image));
    bad->Chapters.push_back(chapter);
    (*manager_->Progress().PackageProgress)["../P1"] = bad;
    EXPECT_FALSE(Await(manager_->DownloadMedia("../P1", 1, 0)));
    EXPECT_EQ(chapter->Items[0]->DownloadState, DownloadState::Failed);
    EXPECT_EQ(log_->Count("图包ID不能用作目录名", engine::LogLevel::Error), 1);
    // The place where "../P1" under the storage root would have ended up. Its absence shows that
    // the id was checked before a folder was made.
    EXPECT_FALSE(fs::exists(fs::path(manager_->BaseStoragePath()).parent_path() / "P1"));
}

// A video cover has two parts in two places: the clip goes to the file cache, the frame to the
// chapter's own folder.
TEST_F(ChapterMediaDownloadTest, AVideoCoverIsCachedAndItsFrameTaken) {
    auto cover = Await(manager_->LoadChapterCoverResource("P1", 6), 30.0);
    ASSERT_TRUE(cover);
    EXPECT_EQ(cover->Id, engine::Md5::HexDigest("/media/v.mp4"));
    ASSERT_TRUE(cover->MediaData->LocalCachePath);
    EXPECT_TRUE(fs::is_regular_file(*cover->MediaData->LocalCachePath));
    ASSERT_TRUE(cover->ThumbnailMediaData);
    // The "cover_" in front keeps the frame apart from the item thumbnails, which are named by
    // index, such as 0_thumbnail.png.
    const fs::path frame = Folder(6) / "cover_6_thumbnail.png";
    EXPECT_EQ(cover->ThumbnailMediaData->LocalMediaPath(), frame.string());
    EXPECT_TRUE(ChapterPackagesManager::IsCompletePicture(frame.string()));
    // The second time both come from disk.
    log_->Clear();
    Await(manager_->LoadChapterCoverResource("P1", 6));
    EXPECT_EQ(log_->Count("视频封面已存在"), 1);
    // No line from the native grabber means that the frame was not extracted a second time.
    EXPECT_FALSE(log_->Contains("[VideoThumbnailNative]"));
    // Chapter 2 has no CoverMedia, which gives null and an error line instead of falling back to
    // one of its items.
    EXPECT_FALSE(Await(manager_->LoadChapterCoverResource("P1", 2)));
    EXPECT_EQ(log_->Count("章节封面未配置 P1-2", engine::LogLevel::Error), 1);
}

// ---- the shipped chapters against the sample media ----------------------------------------------

// The game's own configuration and the media service's own catalogue and files (made by the build).
class ChapterMediaResolutionShippedTest : public testing_support::RuntimeTest {
  protected:
    // The same order of steps as in the fixture above, but without a tap: the client talks to the
    // media service itself, because here the content is under test and not the requests.
    void SetUp() override {
        RuntimeTest::SetUp();
        services::ServicesSettings settings;
        settings.Product.AccessKey = kKey;
        const fs::path content = engine::Resources::ContentDir();
        server_ = std::make_unique<services::ServicesServer>(
            services::ServicesOptions{settings, content, testing_support::SampleMediaDir()});
        ASSERT_TRUE(server_->Start(0));
        savedBase_ = NetworkService::Config::ServerBaseUrl;
        NetworkService::Config::ServerBaseUrl = server_->BaseUrl();
        QvbMediaFetchService::SetProductForTesting(
            ProductInfo{"Zephrin", "1.0.0", server_->BaseUrl(), kKey, ""});
        manager_ = ChapterPackagesManager::Instance();
        manager_->ResetForTests();
        // The shipped configuration is read as bytes and put in the loader's preferences, the way
        // the small chapter table was.
        std::ifstream in(content / "Json/ChapterPackages/0.json", std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        auto& loader = AppConfig::Data().ChapterPackagesConfig;
        engine::Storage::Prefs().SetString(loader.StorageKey(), text);
        Await(loader.InitializeAsync(std::nullopt));
        ASSERT_TRUE(Await(manager_->LoadOnBootAsync(nullptr)));
        Await(manager_->InitializePackageChapters("P001", true));
    }
    void TearDown() override {
        // The wait comes before the server stops and the settings go back, as background work may
        // still be using both.
        EXPECT_TRUE(engine::Runtime::PumpUntil(
            [&] {
                return manager_->BackgroundWorkRunning() == 0 &&
                       !VideoThumbnailNative::AndroidGenerateSemaphore.IsLocked();
            },
            30.0));
        QvbMediaFetchService::SetProductForTesting(std::nullopt);
        NetworkService::ResetTransport();
        server_->Stop();
        NetworkService::Config::ServerBaseUrl = savedBase_;
        manager_->ResetForTests();
        RuntimeTest::TearDown();
    }
    template <class T>
    T Await(engine::Task<T> task, double seconds = 30.0) {
        EXPECT_TRUE(engine::Runtime::PumpUntil([&] { return task.IsCompleted(); }, seconds));
        if constexpr (!std::is_void_v<T>) return task.Result();
    }

    std::unique_ptr<services::ServicesServer> server_;
    std::string savedBase_;
    ChapterPackagesManager* manager_ = nullptr;
};

TEST_F(ChapterMediaResolutionShippedTest, ATagAUrlAndAHidChapterOfP001ResolveAndDownloadWhole) {
    // One chapter of each source, so that tag, URL and hid resolution each run against real
    // content.
    for (int chapterId : {1, 3, 4}) {
        SCOPED_TRACE(chapterId);
        auto config = manager_->GetMediaChapterConfig("P001", chapterId);
        ASSERT_TRUE(config);
        auto items = Await(manager_->LoadChapterResource("P001", chapterId));
        ASSERT_TRUE(items);
        // A hid that fails to resolve would leave the list short, so comparing with Count finds a
        // configuration that names media the catalogue lacks.
        ASSERT_EQ(static_cast<int>(items->size()), config->Count);
        for (int i = 0; i < config->Count; ++i) {
            EXPECT_TRUE(Await(manager_->DownloadMedia("P001", chapterId, i))) << i;
            const auto& item = *(*items)[static_cast<std::size_t>(i)];
            EXPECT_EQ(item.DownloadState, DownloadState::Downloaded);
            const MediaResourceData& media = *item.MediaResource->MediaData;
            ASSERT_TRUE(media.HasLocalFile());
            // The ending of the stored file and the recorded kind have to agree, also where the
            // bytes made the download change the kind.
            EXPECT_EQ(QvbMediaUtils::GetResourceType(media.LocalMediaPath()), media.MediaType);
            if (media.IsVideo()) {
                ASSERT_TRUE(item.MediaResource->ThumbnailMediaData);
                EXPECT_TRUE(item.MediaResource->ThumbnailMediaData->HasLocalFile());
            }
        }
    }
    EXPECT_FALSE(log_->Contains("Failed to fetch media"));
}

// ---- covers ------------------------------------------------------------------------------------

class VideoCoverTest : public testing_support::RuntimeTest {
  protected:
    // The clip goes into the test's temporary directory under the given name, and the same name is
    // used again later to find it.
    std::string Clip(const std::string& name, int w, int h) {
        const std::string path = (dir_.path() / name).string();
        testing_support::TestClipSpec spec;
        spec.width = w;
        spec.height = h;
        spec.frames = 3;
        testing_support::WriteTestClip(path, spec);
        return path;
    }
    // Nothing here makes the "covers" subdirectory, so the extractor has to create it before
    // writing.
    std::string Cover(const std::string& name) const { return (dir_.path() / "covers" / name).string(); }
    template <class T>
    T Await(engine::Task<T> task, double seconds = 20.0) {
        EXPECT_TRUE(engine::Runtime::PumpUntil([&] { return task.IsCompleted(); }, seconds));
        return task.Result();
    }
    std::optional<engine::CpuImage> Read(const std::string& path) { return engine::CpuImage::FromFile(path); }
    testing_support::TempDir dir_{"covers"};
};

// The quick grab, tried with a clip larger than the bounds and one smaller, and then with paths
// that should stop it before any decoding.
TEST_F(VideoCoverTest, TheGrabScalesIntoTheBoundsWithoutEnlargingAndEmptyOrMissingPathsGrabNothing) {
    const struct {
        int w, h;
        int coverW, coverH;
    } sizes[] = {{1080, 1920, 405, 720}, {32, 32, 32, 32}};
    // For 1080x1920 in 720x720 the height decides: 720/1920 is 0.375, and 1080 times 0.375 is 405.
    // The 32x32 clip already fits and keeps its size.
    for (const auto& s : sizes) {
        const std::string video = Clip(fmt::format("{}x{}.mp4", s.w, s.h), s.w, s.h);
        const std::string cover = Cover(fmt::format("{}x{}.png", s.w, s.h));
        EXPECT_TRUE(Await(VideoCoverExtractor::ExtractCoverAsync(video, cover, 720, 720, 0, 90)));
        auto image = Read(cover);
        ASSERT_TRUE(image) << cover;
        EXPECT_EQ(image->width, s.coverW);
        EXPECT_EQ(image->height, s.coverH);
        EXPECT_TRUE(ChapterPackagesManager::IsCompletePicture(cover));
        // The clip is red: the cover shows the frame itself.
        const std::uint8_t* px = image->PixelAt(image->width / 2, image->height / 2);
        // Limits instead of exact values, because a colour may shift a little when it passes
        // through the clip's encoding.
        EXPECT_GT(px[0], 200);
        EXPECT_LT(px[1], 60);
    }
    // One line per clip: both covers came from the native way and not from the fallback.
    EXPECT_EQ(log_->Count("[VideoCoverExtractor] Native method successfully generated cover: "), 2);
    log_->Clear();
    EXPECT_FALSE(Await(VideoCoverExtractor::ExtractCoverAsync("", Cover("a.png"), 720, 720, 0, 90)));
    // The clip exists from the loop above, so the empty cover path is the only thing wrong in this
    // call.
    EXPECT_FALSE(Await(
        VideoCoverExtractor::ExtractCoverAsync((dir_.path() / "32x32.mp4").string(), "", 720, 720, 0, 90)));
    EXPECT_EQ(log_->Count("[VideoCoverExtractor] Video path or cover path is null or empty.",
                          engine::LogLevel::Warning),
              2);
    EXPECT_FALSE(Await(VideoCoverExtractor::ExtractCoverAsync((dir_.path() / "none.mp4").string(),
                                                              Cover("b.png"), 720, 720, 0, 90)));
    EXPECT_EQ(log_->Count("[VideoCoverExtractor] Video file does not exist: ", engine::LogLevel::Warning), 1);
    // All three calls were turned away by the extractor's own checks, before the native grabber
    // was reached.
    EXPECT_FALSE(log_->Contains("[VideoThumbnailNative]"));
    EXPECT_FALSE(Await(VideoThumbnailNative::TryGenerateCoverAsync("", Cover("c.png"), 1, 1, 0, 90)));
    EXPECT_TRUE(log_->Lines().empty() || !log_->Contains("[VideoThumbnailNative]"));
}

// Unlike the quick grab, the hidden player takes no bounds: the large clip keeps 1080x1920 and the
// small one is raised from 32 to 64.
TEST_F(VideoCoverTest, TheHiddenPlayerKeepsTheVideosSizeAtLeast64AndLeavesNoObject) {
    const struct {
        int w, h;
        int coverW, coverH;
    } sizes[] = {{1080, 1920, 1080, 1920}, {32, 32, 64, 64}};
    for (const auto& s : sizes) {
        const std::string video = Clip(fmt::format("{}x{}.mp4", s.w, s.h), s.w, s.h);
        const std::string cover = Cover(fmt::format("player-{}x{}.png", s.w, s.h));
        EXPECT_TRUE(
            Await(VideoCoverExtractor::ExtractCoverWithVideoPlayer(video, cover, true, 0.0f, 90, 2.5f, 10)));
        auto image = Read(cover);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->width, s.coverW);
        EXPECT_EQ(image->height, s.coverH);
        EXPECT_GT(image->PixelAt(image->width / 2, image->height / 2)[0], 200);
        // The object is looked for one frame after the task has ended, which gives the engine that
        // frame to remove it.
        StepFrames(1);
        EXPECT_EQ(engine::GameObject::Find(VideoCoverExtractor::GeneratorName), nullptr);
    }
    // A file no decoder opens: the quick way fails, the hidden player reports the error.
    const std::string broken = dir_.WriteFile("broken.mp4", "not a video").string();
    log_->Clear();
    // The whole chain in one call: the native grab fails and logs an error, the extractor warns
    // that it falls back, and the player reports its own error. Each line appears once, so neither
    // way is tried again.
    EXPECT_FALSE(Await(VideoCoverExtractor::ExtractCoverAsync(broken, Cover("broken.png"), 720, 720, 0, 90)));
    EXPECT_EQ(log_->Count("Falling back to VideoPlayer.", engine::LogLevel::Warning), 1);
    EXPECT_EQ(log_->Count("[VideoCoverExtractor] VideoPlayer error: ", engine::LogLevel::Warning), 1);
    EXPECT_EQ(log_->Count("[VideoThumbnailNative] 调用异常: ", engine::LogLevel::Error), 1);
    StepFrames(1);
    EXPECT_EQ(engine::GameObject::Find(VideoCoverExtractor::GeneratorName), nullptr);
    // A failed extraction leaves no empty or partial file that could later be taken for a cover.
    EXPECT_FALSE(fs::exists(Cover("broken.png")));
}

TEST_F(VideoCoverTest, TwoGrabsRunInTurnAndAPlayerThatNeverPreparesGivesUpAfter10Seconds) {
    const std::string video = Clip("v.mp4", 1080, 1920);
    // Both grabs are started before either is awaited, so the second has to wait for the first on
    // the shared lock.
    auto first = VideoThumbnailNative::TryGenerateCoverAsync(video, Cover("1.png"), 720, 720, 0, 90);
    auto second = VideoThumbnailNative::TryGenerateCoverAsync(video, Cover("2.png"), 720, 720, 0, 90);
    EXPECT_TRUE(Await(first));
    EXPECT_TRUE(Await(second));
    std::vector<std::string> order;
    for (const std::string& line : log_->Lines()) {
        if (line.find("尝试生成封面") != std::string::npos) order.push_back("start");
        if (line.find("返回: ok=") != std::string::npos) order.push_back("end");
    }
    // Overlapping grabs would log two starts in a row. The strict alternation shows that the
    // second began after the first had ended.
    EXPECT_EQ(order, (std::vector<std::string>{"start", "end", "start", "end"}));

    // A player held still (its object inactive) neither prepares nor fails.
    auto stuck =
        VideoCoverExtractor::ExtractCoverWithVideoPlayer(video, Cover("stuck.png"), true, 0.0f, 90, 2.5f, 10);
    engine::GameObject* generator = engine::GameObject::Find(VideoCoverExtractor::GeneratorName);
    // The object is already there when the call returns, before any frame has been stepped. This
    // lets the test get hold of it before it can prepare.
    ASSERT_NE(generator, nullptr);
    generator->SetActive(false);
    // 9.5 seconds are still inside the limit of 10 and one more second passes it, so the two
    // checks enclose the moment of giving up.
    StepSeconds(9.5, 0.25f);
    EXPECT_FALSE(stuck.IsCompleted());
    StepSeconds(1.0, 0.25f);
    ASSERT_TRUE(stuck.IsCompleted());
    EXPECT_FALSE(stuck.Result());
    StepFrames(1);
    EXPECT_EQ(engine::GameObject::Find(VideoCoverExtractor::GeneratorName), nullptr);
    // The lock was given back: the next extraction runs.
    EXPECT_TRUE(Await(VideoCoverExtractor::ExtractCoverWithVideoPlayer(video, Cover("next.png"), true, 0.0f,
                                                                       90, 2.5f, 10)));
}

}  // namespace
}  // namespace game
