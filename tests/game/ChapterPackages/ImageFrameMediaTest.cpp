// What the media frame shows for a display item, a URL and a texture (local files first, else the URL
// through the file cache; only the newest request), its blur, melt and alignment.
#include "tests/game/ChapterPackages/MediaFrameFixture.h"

#include "game/ChapterPackages/FileCacheManager.h"
#include "game/Network/NetworkService.h"
#include "game/UI/Widgets/RawImageFitter.h"

#include "engine/core/Application.h"
#include "engine/core/Runtime.h"
#include "engine/render/Screen.h"
#include "engine/resources/CpuImage.h"
#include "engine/resources/ImageEncoding.h"
#include "engine/ui/UIEffect.h"
#include "engine/video/VideoDecoder.h"
#include "tests/engine/net/LoopbackPeer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <future>
#include <mutex>

namespace {

namespace fs = std::filesystem;
using game::ImageAlignType;
using game::ImgPackageItem;
using game::ImgPkgLocalFile;
using game::MediaSourceUrlItem;
using testing_support::IsBlue;
using testing_support::IsRed;

// A single solid colour lets a test tell by the shown colour which source was used, and full alpha
// keeps the background from mixing in. The PNG bytes are returned as a string because both the
// file writer and the HTTP reply below take one.
std::string Png(std::uint8_t r, std::uint8_t g, std::uint8_t b, int w = 4, int h = 4) {
    engine::CpuImage image;
    image.width = w;
    image.height = h;
    for (int i = 0; i < w * h; ++i) image.pixels.insert(image.pixels.end(), {r, g, b, 255});
    std::vector<std::uint8_t> bytes = engine::EncodePng(image);
    return std::string(bytes.begin(), bytes.end());
}

// The folders are made first because ofstream does not create them. The temporary stream closes at
// the end of its statement, so the file is complete on return and may be read at once.
void Write(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// UrlFile is not set here; a test that wants an item with both sources adds it afterwards.
ImgPackageItem LocalItem(std::string cover, std::string path) {
    ImgPackageItem item;
    item.Id = "item";
    item.LocalFile = std::make_shared<ImgPkgLocalFile>();
    item.LocalFile->Cover = std::move(cover);
    item.LocalFile->Path = std::move(path);
    return item;
}

// These items share the Id "url", so two of them differ by their addresses alone. The cache test
// below relies on this: a cache keyed by Id would show the first picture for the second item.
ImgPackageItem UrlItem(std::string picture, std::string video = {}) {
    ImgPackageItem item;
    item.Id = "url";
    item.UrlFile = std::make_shared<MediaSourceUrlItem>();
    item.UrlFile->l = std::move(picture);
    item.UrlFile->v = std::move(video);
    return item;
}

class ImageFrameMediaTest : public testing_support::MediaFrameTest {
  protected:
    void SetUp() override {
        MediaFrameTest::SetUp();
        red_ = (media_.path() / "red.png").string();
        blue_ = (media_.path() / "blue.png").string();
        Write(red_, Png(255, 0, 0));
        Write(blue_, Png(0, 0, 255));
    }
    // Full paths, kept as strings because they are compared with the texture's RawName as well as
    // loaded.
    std::string red_, blue_;
};

// The colours tell the sources apart: the clip opens on red frames and its cover is blue. With
// autoplay off a blue result means that the cover was used and the video left alone, while red
// with a prepared video means that the clip itself was opened.
TEST_F(ImageFrameMediaTest, ImageFrameItemLocalFilesChooseTheCoverOrTheMediumByAutoPlay) {
    // Both the folder and the file name contain "gif", but the extension is png. Looking for those
    // letters anywhere in the path would take this picture for something else.
    const std::string gifFolder = (media_.path() / "gifford" / "gift_2.png").string();
    Write(gifFolder, Png(0, 0, 255));
    const std::string missing = (media_.path() / "missing.png").string();
    struct Case {
        const char* name;
        std::string cover, path;
        bool autoPlay;
        bool red, blue, videoPrepared;
    };
    const std::vector<Case> cases{
        {"a picture", "", red_, false, true, false, false},
        {"a video by its cover", blue_, clipPath_, false, false, true, false},
        {"a video played", blue_, clipPath_, true, true, false, true},
        {"a video whose cover is missing is prepared", missing, clipPath_, false, true, false, true},
        {"a \"gif\" folder and name stay a picture", "", gifFolder, false, false, true, false},
    };
    for (const Case& c : cases) {
        // One frame serves every case, so it goes back to the default first. Otherwise the red
        // left by one case could satisfy the next one that expects red.
        frame_->ResetTextureToDefault();
        StepFrames(1);
        frame_->autoPlayVideo = c.autoPlay;
        frame_->SetImagePackItem(LocalItem(c.cover, c.path));
        ReadPictures();
        // The reading of pictures is waited for above; a video also needs frame steps before its
        // first frame is prepared and drawn.
        StepFrames(2);
        EXPECT_EQ(IsRed(ShownTop()), c.red) << c.name;
        EXPECT_EQ(IsBlue(ShownTop()), c.blue) << c.name;
        EXPECT_EQ(frame_->IsVideoPrepared(), c.videoPrepared) << c.name;
        // Preparing is not playing: the case with the missing cover ends with a prepared clip that
        // stands still, because autoplay is off.
        EXPECT_EQ(decoder_->isPlaying(), c.videoPrepared && c.autoPlay) << c.name;
        EXPECT_FALSE(loader_->activeSelf()) << c.name;
    }
    EXPECT_EQ(log_->Count("[ImageFrame] 图片加载失败"), 0);
}

TEST_F(ImageFrameMediaTest, ImageFrameItemFailuresKeepWhatWasShown) {
    frame_->SetImagePackItem(LocalItem("", red_));
    ReadPictures();
    ASSERT_TRUE(IsRed(ShownTop()));
    // The pointer is kept to compare identity. A check of the colour alone would also pass if the
    // same picture had been loaded a second time.
    engine::Texture* shown = raw_->texture();

    // Two missing files: the medium is named, the old picture stays, the URL is never tried.
    ImgPackageItem broken = LocalItem(media_.str() + "/nope.png", media_.str() + "/gone.png");
    // The item now has both sources. A LocalFile decides the route even if neither of its files
    // exists, so the address must not turn up in the log.
    broken.UrlFile = std::make_shared<MediaSourceUrlItem>();
    broken.UrlFile->l = "/media/never.png";
    frame_->SetImagePackItem(broken);
    ReadPictures();
    EXPECT_EQ(log_->Count("[ImageFrame] 图片加载失败: " + media_.str() + "/gone.png"), 1);
    EXPECT_EQ(raw_->texture(), shown);
    EXPECT_EQ(log_->Count("never.png"), 0);

    // Empty paths are reported apart from failed loads. The trailing space belongs to this
    // message; the one for an empty address has a colon in that place.
    frame_->SetImagePackItem(LocalItem("", ""));
    EXPECT_EQ(log_->Count("[ImageFrame] 图片路径为空 "), 1);

    // A null texture is not put on the image: the default takes its place and the call is logged.
    frame_->SetTexture(nullptr);
    EXPECT_EQ(raw_->texture(), defaultTexture_.get());
    EXPECT_EQ(log_->Count("[ImageFrame] 设置了空的图片"), 1);
}

// A request made on an inactive frame is put off by a step, then checked twice: the object must be
// active by then and the request must still be the newest. Failing either check drops the load for
// good.
TEST_F(ImageFrameMediaTest, ImageFrameItemAnInactiveFrameLoadsOnlyIfActiveAndCurrentAStepLater) {
    struct Case {
        const char* name;
        bool activateBeforeStep;
        bool newerRequest;
        bool shown;
    };
    for (const Case& c : std::vector<Case>{{"stays inactive", false, false, false},
                                           {"active by the next step", true, false, true},
                                           {"replaced meanwhile", true, true, false}}) {
        frame_->ResetTextureToDefault();
        go_->SetActive(false);
        frame_->SetImagePackItem(LocalItem("", red_));
        EXPECT_EQ(raw_->texture(), defaultTexture_.get()) << c.name << ": nothing at once";
        // This starts a newer request without loading anything, so a red picture afterwards could
        // come only from the outdated one.
        if (c.newerRequest) frame_->BeginMediaRequest();
        if (c.activateBeforeStep) go_->SetActive(true);
        StepFrames(3);
        // The object is switched on again even in the case that stayed inactive. If the load had
        // been waiting for activation instead of being dropped, the picture would appear in the
        // steps that follow.
        go_->SetActive(true);
        ReadPictures();
        StepFrames(3);
        EXPECT_EQ(IsRed(ShownTop()), c.shown) << c.name << ": even later";
    }
}

// A picture is read away from the frame that asks for it: what was shown stays until it is in, a
// request made meanwhile wins over it, and one larger than the frame can show is scaled down.
TEST_F(ImageFrameMediaTest, ImageFrameItemPicturesAreReadOffTheFrameTheNewestWinsAndTheLargeAreScaled) {
    frame_->SetImagePackItem(LocalItem("", red_));
    // Checked before any frame step or wait, so it shows that the call returned with the read
    // still under way.
    EXPECT_TRUE(frame_->IsReadingPicture());
    EXPECT_FALSE(IsRed(ShownTop())) << "nothing decoded in the asking frame";
    frame_->SetImagePackItem(LocalItem("", blue_));
    ReadPictures();
    EXPECT_TRUE(IsBlue(ShownTop()));
    ASSERT_NE(raw_->texture(), nullptr);
    EXPECT_EQ(raw_->texture()->RawName(), blue_) << "the older read was dropped";
    EXPECT_EQ(log_->Count("[ImageFrame] 图片加载失败"), 0);

    // Kept no larger than it takes to cover the screen, nor than the longest side a texture may have.
    const int side = game::ImageFrame::kMaxPictureSide;
    // The screen size is static state that outlives this test, so it is kept here and put back
    // after the loop.
    const glm::ivec2 screenBefore(engine::Screen::width(), engine::Screen::height());
    struct Case {
        glm::ivec2 screen, picture, kept;
    };
    // The scale to cover is the larger of the two side ratios. For 1080x1920 on 360x640 both are
    // 1/3, giving 360x640; for 1080x1080 the larger is 640/1080, giving 640x640. A 200x300 picture
    // would have to grow, so it keeps its size. The long strip would also grow to cover 640, so
    // there the side limit decides: the factor is 1/1.25 = 0.8, and 40 becomes 32.
    for (const Case& c :
         {Case{{360, 640}, {1080, 1920}, {360, 640}}, Case{{360, 640}, {1080, 1080}, {640, 640}},
          Case{{360, 640}, {200, 300}, {200, 300}}, Case{{360, 640}, {side + side / 4, 40}, {side, 32}}}) {
        engine::Screen::SetSize(c.screen.x, c.screen.y);
        const std::string file = (media_.path() / "big.png").string();
        // The same path is written anew for each case, so the sizes also show that the picture is
        // read from the file again and not reused by name.
        Write(file, Png(255, 0, 0, c.picture.x, c.picture.y));
        frame_->SetImagePackItem(LocalItem("", file));
        ReadPictures();
        ASSERT_NE(raw_->texture(), nullptr);
        EXPECT_EQ(raw_->texture()->width(), c.kept.x) << c.picture.x << "x" << c.picture.y;
        EXPECT_EQ(raw_->texture()->height(), c.kept.y) << c.picture.x << "x" << c.picture.y;
        EXPECT_TRUE(IsRed(ShownTop()));
    }
    engine::Screen::SetSize(screenBefore.x, screenBefore.y);
}

TEST_F(ImageFrameMediaTest, ImageFrameItemAReplacedPictureIsFreedTheDefaultNever) {
    frame_->SetImagePackItem(LocalItem("", red_));
    ReadPictures();
    // This reference keeps the C++ object alive after the frame has let go of it, so IsDestroyed
    // can still be asked. The destroyed state is thus reached by the frame's own release, not by
    // the last pointer going away.
    std::shared_ptr<engine::Texture> first = raw_->textureShared();
    ASSERT_TRUE(first && first != defaultTexture_);
    frame_->SetImagePackItem(LocalItem("", blue_));
    ReadPictures();
    EXPECT_TRUE(IsBlue(ShownTop()));
    EXPECT_TRUE(first->IsDestroyed()) << "the frame was its last holder";

    // Without the reset to the default the old picture stays on screen until the new one is in.
    frame_->autoResetTextureToDefault = false;
    std::shared_ptr<engine::Texture> second = raw_->textureShared();
    frame_->SetImagePackItem(LocalItem("", red_));
    ReadPictures();
    EXPECT_TRUE(IsRed(ShownTop()));
    EXPECT_TRUE(second->IsDestroyed());

    frame_->autoResetTextureToDefault = true;
    // The default is set like an ordinary picture and then cleared, which takes it through the
    // replacement path as the current texture. It must survive that, because later resets fall
    // back to it.
    frame_->SetTexture(defaultTexture_);
    frame_->ClearTexture();
    StepFrames(1);
    EXPECT_FALSE(defaultTexture_->IsDestroyed());
}

// Adds a local HTTP server and an emptied file cache. The picture's name in the address selects
// the reply: "missing" gives a 404, "slow" is held until ReleaseSlow and then gives red, and
// "blue" gives blue. The hits_ counter separates a download from a picture taken out of the cache.
class ImageFrameUrlTest : public ImageFrameMediaTest {
  protected:
    void SetUp() override {
        ImageFrameMediaTest::SetUp();
        peer_.server().Get(
            "/media/(\\w+)\\.(\\w+)", [this](const httplib::Request& req, httplib::Response& res) {
                const std::string name = req.matches[1];
                ++hits_;
                // The hit is counted before the wait, so a held request already shows in hits_.
                // The wait blocks the server's handler, not the test's own thread, which can go on
                // stepping frames.
                if (name == "slow") slowGate_.wait();
                if (name == "missing") {
                    res.status = 404;
                    return;
                }
                res.set_content(Png(name == "blue" || name == "slow2" ? 0 : 255, 0, name == "blue" ? 255 : 0),
                                "image/png");
            });
        peer_.Start();
        // The base address is shared configuration, so the old value is kept for TearDown. The
        // relative addresses in the tests resolve against it and so reach this server.
        savedBase_ = game::NetworkService::Config::ServerBaseUrl;
        game::NetworkService::Config::ServerBaseUrl = peer_.Url("");
        cache_ = game::FileCacheManager::Instance();
        // The cache is a singleton and outlives a test. Entries left by an earlier one would
        // answer without a download and upset the counts in hits_, so the map is emptied and the
        // cache made to initialise itself again.
        cache_->cacheInfoMap.clear();
        cache_->Initialized = false;
    }
    void TearDown() override {
        // The gate must open before the server stops. A test that ended early on a failed
        // assertion may not have released it, and a handler still waiting there would hold up the
        // stop.
        ReleaseSlow();
        game::NetworkService::ResetTransport();
        peer_.Stop();
        game::NetworkService::Config::ServerBaseUrl = savedBase_;
        ImageFrameMediaTest::TearDown();
    }
    void ReleaseSlow() {
        // Both a test and TearDown may call this, and a second set_value on the same promise would
        // throw; call_once makes the repeat harmless.
        std::call_once(released_, [this] { slowRelease_.set_value(); });
    }
    bool PumpUntil(const std::function<bool()>& done) { return engine::Runtime::PumpUntil(done, 10.0); }

    engine::test::LoopbackPeer peer_;
    // Atomic because the server's handler raises it while the test reads it on its own thread.
    std::atomic<int> hits_{0};
    std::promise<void> slowRelease_;
    // Initialised from slowRelease_, so it must stay declared after it. A shared future lets more
    // than one request wait at the same gate.
    std::shared_future<void> slowGate_ = slowRelease_.get_future().share();
    std::once_flag released_;
    std::string savedBase_;
    game::FileCacheManager* cache_ = nullptr;
};

TEST_F(ImageFrameUrlTest, ImageFrameUrlDownloadsThatEndInReverseShowOnlyTheSecond) {
    // The first request is held at the server while the second one completes, which fixes the
    // order of the two endings without relying on timing.
    frame_->SetImagePackItem(UrlItem("/media/slow.png"));
    frame_->SetImagePackItem(UrlItem("/media/blue.png"));
    ASSERT_TRUE(PumpUntil([&] { return IsBlue(ShownTop()); }));
    ReleaseSlow();
    // Waits until the first file is in the cache, which proves that its download really ended.
    // Without this wait the last check could pass simply because the old picture had not arrived
    // yet.
    ASSERT_TRUE(PumpUntil([&] {
        return hits_ == 2 && cache_->HasCache(game::FileCacheManager::GetUrlCacheId("/media/slow.png"));
    }));
    StepFrames(3);
    EXPECT_TRUE(IsBlue(ShownTop())) << "the first download ended last and was dropped";
}

TEST_F(ImageFrameUrlTest, ImageFrameUrlItemsWithoutHiddenIdsAreCachedApartAndEmptyUrlsAreRefused) {
    frame_->SetImagePackItem(UrlItem("/media/red.png"));
    ASSERT_TRUE(PumpUntil([&] { return IsRed(ShownTop()); }));
    frame_->SetImagePackItem(UrlItem("/media/blue.png"));
    ASSERT_TRUE(PumpUntil([&] { return IsBlue(ShownTop()); }));
    EXPECT_EQ(hits_, 2);
    // Shown again from the cache, without a download.
    frame_->SetImagePackItem(UrlItem("/media/red.png"));
    ASSERT_TRUE(PumpUntil([&] { return IsRed(ShownTop()); }));
    // The count stays at 2, one for red and one for blue, so the third showing made no request.
    EXPECT_EQ(hits_, 2);

    frame_->SetImagePackItem(UrlItem("", ""));
    EXPECT_EQ(log_->Count("[ImageFrame] 图片路径为空: "), 1);

    // The task completes on a 404 as well, so a caller that waits for it does not hang; the red
    // picture shown before stays.
    auto missing = frame_->SetUrlMedia("/media/missing.png");
    ASSERT_TRUE(PumpUntil([&] { return missing.IsCompleted(); }));
    EXPECT_TRUE(IsRed(ShownTop())) << "a failed download keeps the picture";
}

TEST_F(ImageFrameUrlTest, ImageFrameUrlMediaOfAVideoUrlPlaysTheDownloadedFile) {
    // The fixture's own route answers under /media/ with PNG data, so the clip needs a route of
    // its own.
    peer_.server().Get("/clips/intro.mp4", [this](const httplib::Request&, httplib::Response& res) {
        std::ifstream in(clipPath_, std::ios::binary);
        res.set_content(std::string(std::istreambuf_iterator<char>(in), {}), "video/mp4");
    });
    frame_->autoPlayVideo = true;
    auto task = frame_->SetUrlMedia("/clips/intro.mp4");
    // Both conditions are awaited, so the checks below do not depend on whether the task or the
    // preparation ends first.
    ASSERT_TRUE(PumpUntil([&] { return task.IsCompleted() && frame_->IsVideoPrepared(); }));
    EXPECT_TRUE(decoder_->isPlaying());
    EXPECT_EQ(log_->Count("[ImageFrame] 视频准备完成: "), 1);
}

class ImageFrameEffectsTest : public testing_support::MediaFrameTest {};

TEST_F(ImageFrameEffectsTest, ImageFrameEffectsMeltBlurAndTheirMissingComponent) {
    auto* effect = go_->AddComponent<engine::UIEffect>();
    // A duration of 0 applies the value within the call, so both checks hold without a frame step.
    auto at0 = frame_->AnimateMeltOutEffect(0.5f, 0);
    EXPECT_TRUE(at0.IsCompleted()) << "in the same frame";
    EXPECT_FLOAT_EQ(effect->transitionRate(), 0.5f);
    auto again = frame_->AnimateMeltOutEffect(0, 0);
    EXPECT_FLOAT_EQ(effect->transitionRate(), 0);

    // At 1.2 of 2.4 s the progress is 0.5, and the curve gives 1 - (1 - 0.5)^2 = 0.75. One step of
    // 0.05 s moves the value by about 0.02 there, which the tolerance of 0.03 covers. The further
    // 1.3 s bring the total to 2.5 s, past the end.
    auto melt = frame_->AnimateMeltOutEffect(1, 2.4f);
    StepSeconds(1.2, 0.05f);
    EXPECT_NEAR(effect->transitionRate(), 0.75f, 0.03f) << "out-quadratic, half-way";
    EXPECT_FALSE(melt.IsCompleted());
    StepSeconds(1.3, 0.05f);
    EXPECT_TRUE(melt.IsCompleted());
    EXPECT_FLOAT_EQ(effect->transitionRate(), 1);

    testing_support::TestClipSpec wide;
    // The width is chosen so that a quarter of it, 180, stays above the smallest output side of 16
    // and the change is plain to see.
    wide.width = 720;
    wide.height = 64;
    const std::string widePath = media_.str() + "/wide.mp4";
    testing_support::WriteTestClip(widePath, wide);
    frame_->SetFileVideo(widePath);
    StepFrames(3);
    ASSERT_TRUE(frame_->IsVideoPrepared());
    EXPECT_EQ(raw_->texture()->width(), 720);
    // The second and third arguments arrive as the sampling intensity and scale. The output
    // texture is remade inside the call, so its width can be checked at once.
    auto in = frame_->AnimateBlurEffectIn(1, 0.35f, 2);
    EXPECT_TRUE(in.IsCompleted());
    EXPECT_EQ(raw_->texture()->width(), 180) << "the prepared video's texture is made again";
    EXPECT_EQ(effect->samplingFilter(), engine::UIEffect::SamplingFilter::FastBlur);
    EXPECT_FLOAT_EQ(effect->samplingIntensity(), 0.35f);
    EXPECT_FLOAT_EQ(effect->samplingScale(), 2);
    auto out = frame_->AnimateBlurEffectOut(0.5f, 1);
    EXPECT_EQ(raw_->texture()->width(), 720);
    EXPECT_EQ(effect->samplingFilter(), engine::UIEffect::SamplingFilter::None);
    EXPECT_FLOAT_EQ(effect->samplingIntensity(), 0);
    EXPECT_FLOAT_EQ(effect->samplingScale(), 1);

    // Removed immediately, because the next call runs in the same frame and must already find no
    // effect. It then has nothing to animate, yet its task still completes.
    engine::Object::DestroyImmediate(effect);
    auto none = frame_->AnimateMeltOutEffect(1, 0);
    EXPECT_TRUE(none.IsCompleted());
    EXPECT_GE(log_->Count("[ImageFrame] 未找到UIEffect组件"), 1);
}

TEST_F(ImageFrameEffectsTest, ImageFrameEffectsAlignTable) {
    auto* rect = go_->GetComponent<engine::RectTransform>();
    struct Case {
        ImageAlignType type;
        glm::vec2 point;
    };
    for (const Case& c : std::vector<Case>{{ImageAlignType::Center, {0.5f, 0.5f}},
                                           {ImageAlignType::Top, {0.5f, 1}},
                                           {ImageAlignType::Bottom, {0.5f, 0}},
                                           {ImageAlignType::RightCenter, {0.25f, 0.75f}},
                                           {ImageAlignType::Manual, {0.25f, 0.75f}}}) {
        // The start values match none of the aligned points, so a rectangle left alone can be told
        // from one that was aligned. Aligning moves pivot and both anchors to the same point and
        // sets the offset to zero; RightCenter and Manual keep everything, including the offset
        // (7, 9).
        rect->SetPivot({0.25f, 0.75f});
        rect->SetAnchors({0.25f, 0.75f}, {0.25f, 0.75f});
        rect->SetAnchoredPosition({7, 9});
        frame_->imageAlignType = c.type;
        frame_->UpdateImageAlign();
        EXPECT_EQ(rect->pivot(), c.point) << static_cast<int>(c.type);
        EXPECT_EQ(rect->anchorMin(), c.point);
        EXPECT_EQ(rect->anchorMax(), c.point);
        const bool untouched = c.point == glm::vec2(0.25f, 0.75f);
        EXPECT_EQ(rect->anchoredPosition(), untouched ? glm::vec2(7, 9) : glm::vec2(0, 0));
    }
}

TEST_F(ImageFrameEffectsTest, ImageFrameEffectsAFrameWithoutItsPartsSaysWhichAreMissing) {
    engine::GameObject* bare = engine::GameObject::Create("Bare");
    bare->AddComponent<game::ImageFrame>();
    // No frame is stepped first, so the messages come as the component is added. The suffix after
    // the part's name matters: without it the search for RawImage would also count the line about
    // RawImageFitter.
    for (const char* part : {"VPlayer", "RawImageFitter", "RawImage"})
        EXPECT_EQ(log_->Count(std::string("[ImageFrame] 未找到") + part + "组件Bare"), 1) << part;
}

}  // namespace

namespace {

using engine::VideoClip;

class VPlayerRequestsTest : public testing_support::MediaFrameTest {};

TEST_F(VPlayerRequestsTest, VPlayerRequestsAPreparedCallbackOfThePreviousUrlIsIgnored) {
    const std::string second = media_.str() + "/second.mp4";
    testing_support::WriteTestClip(second, testing_support::TestClipSpec{});
    int prepared = 0;
    vplayer_->OnVideoPreparedAction.Subscribe([&] { ++prepared; });
    // The second address follows without a frame step between, so the first preparation has no
    // chance to complete by itself.
    vplayer_->PlayVideoByUrl(clipPath_, false);
    const std::string oldUrl = decoder_->url();
    vplayer_->PlayVideoByUrl(second, false);
    const std::string newUrl = decoder_->url();
    // The decoder reports the first address late.
    decoder_->SetUrl(oldUrl);
    // Raised by hand while the decoder carries the old address. The player compares that address
    // with the one it asked for last, so the subscriber is not called.
    decoder_->prepareCompleted.Raise(decoder_);
    EXPECT_EQ(log_->Count("[VPlayer] 忽略旧 prepareCompleted 回调 - callbackUrl: " + oldUrl), 1);
    EXPECT_EQ(prepared, 0);
    // With the new address back in place, a real preparation must still get through: ignoring the
    // late report did not end the current request.
    decoder_->SetUrl(newUrl);
    decoder_->Prepare();
    StepFrames(3);
    EXPECT_EQ(prepared, 1);
    EXPECT_EQ(log_->Count("[VPlayer] 视频准备完成 - URL: " + newUrl), 1);
}

TEST_F(VPlayerRequestsTest, VPlayerRequestsStopOrASecondClipMakesAPendingPreparationFalse) {
    for (const bool stop : {true, false}) {
        auto clip = VideoClip::LoadFromFile(clipPath_);
        auto first = vplayer_->PrepareVideoClip(clip, false, {});
        // Filled only when a second clip replaces the first; that newer request must end true, so
        // outdating the older one does it no harm.
        std::optional<engine::Task<bool>> secondTask;
        if (stop)
            vplayer_->Stop();
        else
            secondTask = vplayer_->PrepareVideoClip(VideoClip::LoadFromFile(clipPath_), false, {});
        Finish(first);
        EXPECT_FALSE(first.Result()) << (stop ? "Stop" : "a second clip");
        if (secondTask) {
            Finish(*secondTask);
            EXPECT_TRUE(secondTask->Result());
        }
    }
}

TEST_F(VPlayerRequestsTest, VPlayerRequestsOpenOnlyFilesAndAllowedWebAddresses) {
    using engine::VideoSourceProtocol;
    struct Case {
        std::string name;
        VideoSourceProtocol protocol;
    };
    // A name without a scheme counts as a file, relative or not, and the scheme is matched
    // regardless of case. The refused forms are schemes that FFmpeg knows and that would make the
    // name stand for something other than one file or web address.
    for (const Case& c : std::vector<Case>{{"/media/a.mp4", VideoSourceProtocol::File},
                                           {"clips/a.mp4", VideoSourceProtocol::File},
                                           {"file:///media/a.mp4", VideoSourceProtocol::File},
                                           {"concat:/a.mp4|/b.mp4", VideoSourceProtocol::Refused},
                                           {"subfile:,,start,0,end,0,,:/a.mp4", VideoSourceProtocol::Refused},
                                           {"data:video/mp4;base64,AAAA", VideoSourceProtocol::Refused},
                                           {"https://cdn.example.com/a.mp4", VideoSourceProtocol::Https},
                                           {"HTTP://127.0.0.1/a.mp4", VideoSourceProtocol::Http}})
        EXPECT_EQ(engine::VideoDecoder::ProtocolOf(c.name), c.protocol) << c.name;

    std::vector<std::string> errors;
    vplayer_->OnVideoErrorAction.Subscribe([&](const std::string& m) { errors.push_back(m); });
    // The parts of this name are a clip that exists, so the error comes from the protocol and not
    // from a missing file. The address after it is classed as Http but its host is another
    // machine; plain http is opened further down from this machine.
    vplayer_->PlayVideoByUrl("concat:" + clipPath_ + "|" + clipPath_, true);
    StepFrames(2);
    vplayer_->PlayVideoByUrl("http://media.example.com/a.mp4", true);
    StepFrames(2);
    ASSERT_EQ(errors.size(), 2u);
    for (const std::string& e : errors) EXPECT_NE(e.find("protocol not allowed"), std::string::npos) << e;

    engine::test::LoopbackPeer peer;
    std::ifstream in(clipPath_, std::ios::binary);
    const std::string bytes(std::istreambuf_iterator<char>(in), {});
    peer.server().Get("/intro.mp4", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content(bytes, "video/mp4");
    });
    peer.Start();
    vplayer_->PlayVideoByUrl(peer.Url("/intro.mp4"), false);
    // A web address opens on a worker: prepared a few frames later.
    EXPECT_TRUE(engine::Runtime::PumpUntil([&] { return frame_->IsVideoPrepared(); }, 10.0))
        << "plain http from this machine";
    EXPECT_EQ(errors.size(), 2u);
    // The handler refers to bytes, which is declared after peer and so destroyed before it.
    // Stopping the server here ends that use in time.
    peer.Stop();
}

}  // namespace
