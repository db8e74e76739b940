/*
 * Drives the frame and its video player through whole requests on a stepped clock: a clip or file
 * is set, frames are stepped until its task ends, and then the shown texture, the decoder's state
 * and the log are compared. A newer request, a cancelled token, a failure or a time-out makes a
 * pending task answer false instead of leaving it open. The later tests cover the retries for
 * local files, the size of the blurred output and the comparison of addresses, which needs no
 * frame.
 */
#include "tests/game/ChapterPackages/MediaFrameFixture.h"

#include "engine/core/Time.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using engine::VideoClip;
using testing_support::IsBlue;
using testing_support::IsRed;

class ImageFrameTest : public testing_support::MediaFrameTest {};

TEST_F(ImageFrameTest, AClipIsShownOnTheRawImageOnceItIsPreparedAndSettingItAgainChangesNothing) {
    auto clip = VideoClip::LoadFromFile(clipPath_);
    auto set = frame_->SetVideoClipAsset(clip);
    // Preparation takes frame steps, so the task is still open here and the default texture can be
    // seen in between.
    EXPECT_FALSE(set.IsCompleted());
    EXPECT_EQ(raw_->texture(), defaultTexture_.get()) << "the reset shows the default first";
    Finish(set);
    ASSERT_TRUE(set.Result());
    EXPECT_TRUE(frame_->IsVideoPrepared());
    EXPECT_FALSE(decoder_->isPlaying()) << "autoPlayVideo is off";
    ASSERT_NE(vplayer_->renderTexture(), nullptr);
    EXPECT_EQ(raw_->texture(), vplayer_->renderTexture().get());
    EXPECT_EQ(raw_->texture()->width(), 64);
    EXPECT_EQ(raw_->texture()->height(), 48);
    EXPECT_TRUE(IsRed(ShownTop()));
    EXPECT_FALSE(loader_->activeSelf());

    // The request version tells whether a call started over. Setting the clip that is already
    // prepared returns a completed true task and leaves the version, and with it other pending
    // requests, alone.
    const int version = frame_->videoClipRequestVersion();
    auto again = frame_->SetVideoClipAsset(clip);
    ASSERT_TRUE(again.IsCompleted());
    EXPECT_TRUE(again.Result());
    EXPECT_EQ(frame_->videoClipRequestVersion(), version) << "no reset";
    EXPECT_EQ(log_->Count("[ImageFrame] 视频已经是当前设置的视频，无需更新: intro"), 1);
    EXPECT_TRUE(frame_->IsVideoPrepared());

    frame_->ClearVideoClipAsset();
    EXPECT_FALSE(frame_->IsVideoPrepared());
    EXPECT_EQ(raw_->texture(), defaultTexture_.get());
    EXPECT_EQ(decoder_->clip(), nullptr);

    // Destroying the frame's object resets it and gives the output texture back.
    auto output = vplayer_->renderTexture();
    // Destroy takes effect with the next step, not in the call. The reference held in output lets
    // the texture be asked about its state after its owner has gone.
    engine::Object::Destroy(go_);
    StepFrames(1);
    EXPECT_EQ(log_->Count("[ImageFrame] OnDestroy: Image Frame"), 1);
    EXPECT_TRUE(output->IsDestroyed());
}

TEST_F(ImageFrameTest, ANewerRequestACancelledTokenOrNoClipAnswerFalse) {
    auto first = VideoClip::LoadFromFile(clipPath_);
    // Made from the same bytes but a clip object of its own, so the check of the decoder's clip
    // below shows which of the two requests won.
    auto second = VideoClip::LoadFromMemory(testing_support::ReadAll(clipPath_), "second");
    auto older = frame_->SetVideoClipAsset(first);
    auto newer = frame_->SetVideoClipAsset(second);
    Finish(newer);
    ASSERT_TRUE(older.IsCompleted());
    EXPECT_FALSE(older.Result());
    EXPECT_TRUE(newer.Result());
    EXPECT_EQ(decoder_->clip(), second);

    engine::CancellationTokenSource cancelled;
    cancelled.Cancel();
    // A token cancelled before the call is refused before anything is reset: the version stays and
    // the second clip remains prepared.
    const int version = frame_->videoClipRequestVersion();
    auto refused = frame_->SetVideoClipAsset(first, cancelled.Token());
    ASSERT_TRUE(refused.IsCompleted());
    EXPECT_FALSE(refused.Result());
    EXPECT_EQ(frame_->videoClipRequestVersion(), version) << "a cancelled request resets nothing";
    EXPECT_TRUE(frame_->IsVideoPrepared());

    // Here the token is cancelled after the request has begun, so the task has to notice it while
    // it waits and answer false.
    engine::CancellationTokenSource later;
    auto dropped = frame_->SetVideoClipAsset(first, later.Token());
    later.Cancel();
    Finish(dropped);
    EXPECT_FALSE(dropped.Result());

    auto none = frame_->SetVideoClipAsset(nullptr);
    ASSERT_TRUE(none.IsCompleted());
    EXPECT_FALSE(none.Result());
    // One line in total for the calls above, although both a null clip and an already cancelled
    // token were passed.
    EXPECT_EQ(log_->Count("[ImageFrame] 设置了空的视频或请求已取消"), 1);
}

TEST_F(ImageFrameTest, AClipThatCannotBePreparedAnswersFalseAndHidesTheLoader) {
    const auto copy = media_.path() / "gone.mp4";
    std::filesystem::copy_file(clipPath_, copy);
    auto clip = VideoClip::LoadFromFile(copy.string());
    ASSERT_NE(clip, nullptr);
    // The file is removed after the clip was made from it. Loading therefore succeeds, and the
    // failure comes up during preparation, where the error event, the loader and the default
    // texture have to be dealt with.
    std::filesystem::remove(copy);
    std::string reported;
    vplayer_->OnVideoErrorAction.Subscribe([&](const std::string& m) { reported = m; });

    auto set = frame_->SetVideoClipAsset(clip);
    Finish(set);
    EXPECT_FALSE(set.Result());
    EXPECT_FALSE(frame_->IsVideoPrepared());
    EXPECT_EQ(log_->Count("[VPlayer] VideoClip 播放错误: Cannot read file"), 1);
    EXPECT_NE(reported.find("Cannot read file"), std::string::npos);
    EXPECT_FALSE(loader_->activeSelf());
    EXPECT_EQ(raw_->texture(), defaultTexture_.get());
}

TEST_F(ImageFrameTest, AVideoThatNeverPreparesTimesOutOnGameTimeForTheFrameAndRealTimeForThePlayer) {
    go_->SetActive(false);  // nothing is decoded on an inactive object
    auto set = frame_->SetVideoClipAsset(VideoClip::LoadFromFile(clipPath_));
    auto awaited = frame_->AwaitVideoPrepared(5);

    // Two clocks are at work. Six seconds at scale 0 add nothing to game time, so the 5 s wait of
    // the frame stays open; 5.1 s at scale 1 then end it. The player counts real time, 6 + 5.1 =
    // 11.1 s so far, which is under its 15 s, so the clip's own task is still pending.
    engine::Time::SetTimeScale(0);
    StepSeconds(6);
    EXPECT_FALSE(awaited.IsCompleted()) << "a paused game clock does not run out";
    engine::Time::SetTimeScale(1);
    StepSeconds(5.1);
    ASSERT_TRUE(awaited.IsCompleted());
    EXPECT_FALSE(awaited.Result());
    EXPECT_FALSE(set.IsCompleted());

    StepSeconds(4);  // 15 s of real time in all
    ASSERT_TRUE(set.IsCompleted());
    EXPECT_FALSE(set.Result());
    EXPECT_EQ(log_->Count("[VPlayer] VideoClip 准备超时或失败: intro"), 1);
}

// The player reports its preparation once: a wait that begins after it, or whose hook the frame's own
// load of the video replaced, still ends as soon as the video is prepared, not by its time-out. A wait
// for a request still on its way does not take the previous video for it.
TEST_F(ImageFrameTest, AWaitOnAPreparedVideoEndsAtOnceAndOneReplacedByTheLoadWhenItPrepares) {
    auto set = frame_->SetVideoClipAsset(VideoClip::LoadFromFile(clipPath_));
    Finish(set);
    ASSERT_TRUE(set.Result());
    auto already = frame_->AwaitVideoPrepared(5);
    ASSERT_TRUE(already.IsCompleted());
    EXPECT_TRUE(already.Result());

    // A local video item given to the frame while it is hidden: its load runs a step later and sets
    // the player's callbacks anew, after the wait began (the star preview's next frame).
    game::ImgPackageItem item;
    item.Id = "clip";
    item.LocalFile = std::make_shared<game::ImgPkgLocalFile>();
    item.LocalFile->Path = clipPath_;
    // Hiding the frame puts the load off by a step, so the wait below begins before the player's
    // callbacks are set anew.
    go_->SetActive(false);
    frame_->SetImagePackItem(item);
    go_->SetActive(true);
    auto pending = frame_->AwaitVideoPrepared(5);
    EXPECT_FALSE(pending.IsCompleted()) << "the video shown before is not the one asked for";
    // Bounded to 60 steps, so a wait that ends only by its time-out fails the assertion below.
    for (int i = 0; i < 60 && !pending.IsCompleted(); ++i) StepFrames(1);
    ASSERT_TRUE(pending.IsCompleted()) << "within a second, not by the 5 s time-out";
    EXPECT_TRUE(pending.Result());
    EXPECT_TRUE(frame_->IsVideoPrepared());
}

TEST_F(ImageFrameTest, AnAutoPlayedVideoReportsEachEndRunsAgainSlowerAndPausesWhileDisabled) {
    frame_->SetAutoPlayVideo(true);
    auto set = frame_->SetVideoClipAsset(VideoClip::LoadFromFile(clipPath_));
    auto prepared = frame_->AwaitVideoPrepared(5);
    Finish(set);
    ASSERT_TRUE(set.Result());
    ASSERT_TRUE(prepared.IsCompleted());
    EXPECT_TRUE(prepared.Result());
    EXPECT_TRUE(decoder_->isPlaying());

    auto finished = frame_->AwaitVideoFinished(5);
    // The clip lasts 1 s, red at first and blue later. At 0.7 s it shows blue; at 1.1 s it has
    // passed its end, and red shows that it began again.
    StepSeconds(0.7);
    EXPECT_TRUE(IsBlue(ShownTop()));
    StepSeconds(0.4);
    ASSERT_TRUE(finished.IsCompleted());
    EXPECT_TRUE(finished.Result());
    EXPECT_TRUE(decoder_->isPlaying());
    EXPECT_FLOAT_EQ(decoder_->playbackSpeed(), 0.8f);
    EXPECT_TRUE(IsRed(ShownTop())) << "started over";

    int ends = 0;
    // Subscribed after the first end, so only later ones count. At 0.8 speed a run takes 1 / 0.8 =
    // 1.25 s; it is already slightly under way, so 1.3 s contain one end and the next is still
    // about a second off.
    vplayer_->OnVideoFinishedAction.Subscribe([&](engine::VideoPlayer*) { ++ends; });
    StepSeconds(1.3);
    EXPECT_EQ(ends, 1) << "1 s of video at 0.8 speed";

    go_->SetActive(false);
    EXPECT_FALSE(decoder_->isPlaying());
    go_->SetActive(true);
    StepFrames(2);
    EXPECT_TRUE(decoder_->isPlaying()) << "prepared again, and autoplay plays it";
}

TEST_F(ImageFrameTest, AFileVideoPlaysFromItsPathAndAMissingFileIsReportedNotRetried) {
    frame_->SetFileVideo(clipPath_);
    StepFrames(2);
    EXPECT_TRUE(frame_->IsVideoPrepared());
    EXPECT_FALSE(decoder_->isPlaying());
    EXPECT_EQ(log_->Count("[ImageFrame] 视频准备完成: " + clipPath_), 1);
    EXPECT_EQ(decoder_->url(), "file://" + media_.str() + "/intro.mp4") << "first tried as a file URI";
    EXPECT_TRUE(IsRed(ShownTop()));

    const std::string missing = media_.str() + "/missing.mp4";
    // A file that does not exist fails without the retries used for an existing one, so the error
    // is reported once by the player and once by the frame.
    frame_->SetFileVideo(missing);
    StepFrames(3);
    EXPECT_FALSE(frame_->IsVideoPrepared());
    EXPECT_EQ(log_->Count("[VPlayer] 本地视频准备失败"), 0);
    EXPECT_EQ(log_->Count("[VPlayer] 视频播放错误: Cannot read file"), 1);
    EXPECT_EQ(log_->Count("[ImageFrame] 视频播放失败: Cannot read file"), 1);
    EXPECT_EQ(raw_->texture(), defaultTexture_.get());

    std::vector<std::string> errors;
    // The frame's own handler is dropped too, so the list holds just what the player reports.
    // Empty addresses are refused inside the call, which is why no frame is stepped before the
    // comparison.
    vplayer_->OnVideoErrorAction.Clear();
    vplayer_->OnVideoErrorAction.Subscribe([&](const std::string& m) { errors.push_back(m); });
    vplayer_->PlayVideoByUrl("", true);
    vplayer_->PlayVideoByLocalPath("", true);
    EXPECT_EQ(errors, (std::vector<std::string>{"视频URL为空", "本地视频路径为空"}));
    frame_->SetFileVideo("");
    EXPECT_EQ(log_->Count("[ImageFrame] 视频路径为空"), 1);
}

TEST_F(ImageFrameTest, ALocalFileTheDecoderCannotReadIsTriedAsAPlainPathThenAsAFileUriAgain) {
    // A folder exists but cannot be read as a file.
    const std::string folder = media_.Subdir("folder.mp4").string();
    std::vector<std::string> errors;
    vplayer_->OnVideoErrorAction.Subscribe([&](const std::string& m) { errors.push_back(m); });
    // The path exists, so a failure leads to another try: first the file URI, then the plain path,
    // then the file URI again. The two retries are logged, and subscribers hear of the third
    // failure alone.
    vplayer_->PlayVideoByLocalPath(folder, true);
    StepFrames(5);
    EXPECT_EQ(log_->Count("[VPlayer] 本地视频准备失败，准备重试(1/2)"), 1);
    EXPECT_EQ(log_->Count("nextUrl: " + folder + ", exists: true"), 1);
    EXPECT_EQ(log_->Count("[VPlayer] 本地视频准备失败，准备重试(2/2)"), 1);
    EXPECT_EQ(log_->Count("nextUrl: file://" + folder + ", exists: true"), 1);
    ASSERT_EQ(errors.size(), 1u) << "the third failure is the one reported";
    EXPECT_NE(errors[0].find("Cannot read file"), std::string::npos);
    EXPECT_EQ(log_->Count("[VPlayer] 视频播放错误: "), 1);
}

TEST_F(ImageFrameTest, TheBlurredOutputIsAQuarterOfTheVideoRoundedToEvenSides) {
    struct Case {
        int side;
        int output;
    };
    vplayer_->blurOutputEnabled = true;
    // A quarter of the side is brought to an even number and kept at 16 or more: 1084 gives 271
    // and becomes 272, 1078 gives 269.5 and becomes 270, and 40 gives 10 and becomes 16.
    for (const Case& c : std::vector<Case>{
             {1080, 270}, {1920, 480}, {720, 180}, {30, 16}, {40, 16}, {1084, 272}, {1086, 272}, {1078, 270}})
        EXPECT_EQ(vplayer_->GetOutputDimension(c.side), c.output) << c.side;
    vplayer_->blurOutputEnabled = false;
    EXPECT_EQ(vplayer_->GetOutputDimension(1078), 1078);

    auto set = frame_->SetVideoClipAsset(VideoClip::LoadFromFile(clipPath_));
    Finish(set);
    // The setter remakes the texture within the call. The clip is 64x48, so its quarters are 16
    // and 12, and the second is raised to 16; the output need not keep the video's proportions.
    vplayer_->SetBlurOutputEnabled(true);
    EXPECT_EQ(raw_->texture()->width(), 16);
    EXPECT_EQ(raw_->texture()->height(), 16);
    EXPECT_TRUE(IsRed(ShownTop())) << "the current frame is drawn into the new texture";
}

TEST(VPlayerUrlTest, ALocalFileIsTheSameAsAPlainPathOrAFileUri) {
    struct Case {
        std::string a, b;
        bool same;
    };
    // Local files are compared by decoded path and without regard to case, so "%20" equals a blank
    // and "B" equals "b". A relative path stays different from the absolute one, and a web address
    // does not match a local file with the same path.
    const std::vector<Case> cases = {
        {"/tmp/A b.mp4", "file:///tmp/a%20B.mp4", true},
        {"file:///tmp/x.mp4", "FILE:///TMP/X.MP4", true},
        {"/tmp/x.mp4", "/tmp/y.mp4", false},
        {"https://host/x.mp4", "https://HOST/x.mp4", true},
        {"https://host/x.mp4", "/x.mp4", false},
        {"clips/x.mp4", "/clips/x.mp4", false},
    };
    for (const auto& c : cases) EXPECT_EQ(game::VPlayer::IsSameUrl(c.a, c.b), c.same) << c.a << " vs " << c.b;
    std::string path;
    EXPECT_FALSE(game::VPlayer::TryGetLocalFilePath("https://host/x.mp4", path));
    // The path comes back without its scheme and with "%20" decoded, ready to be opened as a file
    // name.
    EXPECT_TRUE(game::VPlayer::TryGetLocalFilePath("file:///a%20b/c.mp4", path));
    EXPECT_EQ(path, "/a b/c.mp4");
}

}  // namespace
