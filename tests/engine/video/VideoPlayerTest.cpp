#include "engine/video/VideoPlayer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Texture2D.h"
#include "engine/video/VideoClip.h"
#include "tests/engine/video/TestClip.h"
#include "tests/support/RuntimeFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace {

using engine::VideoClip;
using engine::VideoPlayer;
using testing_support::Rgb;

// A decoded colour is within a few steps of the one written (the codec is lossy).
::testing::AssertionResult Near(const engine::Color& c, Rgb want) {
    const float got[3] = {c.r * 255.0f, c.g * 255.0f, c.b * 255.0f};
    for (int i = 0; i < 3; ++i)
        if (std::abs(got[i] - want[static_cast<std::size_t>(i)]) > 24.0f)
            return ::testing::AssertionFailure()
                   << "got (" << got[0] << ", " << got[1] << ", " << got[2] << ") want (" << int(want[0])
                   << ", " << int(want[1]) << ", " << int(want[2]) << ")";
    return ::testing::AssertionSuccess();
}

class VideoTest : public testing_support::RuntimeTest {
  protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        clipPath_ = (files_.path() / "two phase.mp4").string();
        testing_support::WriteTestClip(clipPath_, testing_support::TwoPhaseClip());
        player_ = engine::GameObject::Create("screen")->AddComponent<VideoPlayer>();
        player_->prepareCompleted.Subscribe([this](VideoPlayer*) { ++prepared_; });
        player_->loopPointReached.Subscribe([this](VideoPlayer*) { ++ends_; });
        player_->errorReceived.Subscribe(
            [this](VideoPlayer*, const std::string& m) { errors_.push_back(m); });
    }
    // Top and bottom colours of the shown frame (texture rows run bottom-up).
    engine::Color Top() const { return player_->texture()->GetPixel(32, player_->texture()->height() - 4); }
    engine::Color Bottom() const { return player_->texture()->GetPixel(32, 3); }

    testing_support::TempDir files_{"video"};
    std::string clipPath_;
    VideoPlayer* player_ = nullptr;
    int prepared_ = 0;
    int ends_ = 0;
    std::vector<std::string> errors_;
};

TEST_F(VideoTest, AClipProbesTheSameFromAFileAndFromBytes) {
    auto fromFile = VideoClip::LoadFromFile(clipPath_);
    auto fromBytes = VideoClip::LoadFromMemory(testing_support::ReadAll(clipPath_), "Video/Intro");
    for (const auto& clip : {fromFile, fromBytes}) {
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->width(), 64);
        EXPECT_EQ(clip->height(), 48);
        EXPECT_NEAR(clip->length(), 1.0, 0.05);
        EXPECT_DOUBLE_EQ(clip->frameRate(), 10.0);
        EXPECT_EQ(clip->frameCount(), 10);
    }
    EXPECT_EQ(fromFile->name(), "two phase");
    EXPECT_EQ(fromBytes->name(), "Video/Intro");
    EXPECT_EQ(fromBytes->originalPath(), "");
}

TEST_F(VideoTest, PrepareShowsTheFirstFramePlayAdvancesOnGameTimeAndTheEndIsAnnounced) {
    player_->SetClip(VideoClip::LoadFromMemory(testing_support::ReadAll(clipPath_), "clip"));
    player_->Prepare();
    EXPECT_FALSE(player_->isPrepared()) << "prepared in a later frame, not inside the call";
    StepFrames(1);
    ASSERT_TRUE(player_->isPrepared());
    EXPECT_EQ(prepared_, 1);
    EXPECT_FALSE(player_->isPlaying());
    ASSERT_NE(player_->texture(), nullptr);
    EXPECT_EQ(player_->texture()->width(), 64);
    EXPECT_EQ(player_->texture()->height(), 48);
    EXPECT_TRUE(Near(Top(), {255, 0, 0})) << "first frame, right way up";
    EXPECT_TRUE(Near(Bottom(), {0, 255, 0}));

    // Paused, time stands still.
    StepSeconds(0.7);
    EXPECT_EQ(player_->time(), 0.0);
    EXPECT_TRUE(Near(Top(), {255, 0, 0}));

    player_->Play();
    StepSeconds(0.3);
    EXPECT_TRUE(player_->isPlaying());
    EXPECT_EQ(player_->frame(), 3);
    EXPECT_TRUE(Near(Top(), {255, 0, 0}));
    StepSeconds(0.3);
    EXPECT_TRUE(Near(Top(), {0, 0, 255})) << "second half";
    EXPECT_EQ(ends_, 0);

    StepSeconds(0.45);
    EXPECT_EQ(ends_, 1);
    EXPECT_FALSE(player_->isPlaying()) << "no looping: it holds the last frame";
    EXPECT_TRUE(player_->isPrepared());
    EXPECT_TRUE(Near(Top(), {0, 0, 255}));
    StepSeconds(0.5);
    EXPECT_EQ(ends_, 1);

    // Play after the end starts over; a paused clock (time scale 0) holds it.
    player_->Play();
    EXPECT_TRUE(Near(Top(), {255, 0, 0}));
    engine::Time::SetTimeScale(0);
    StepSeconds(2);
    EXPECT_EQ(player_->frame(), 0);
    engine::Time::SetTimeScale(1);

    player_->Stop();
    EXPECT_FALSE(player_->isPrepared());
    EXPECT_EQ(player_->frame(), -1);
    EXPECT_TRUE(errors_.empty());
}

TEST_F(VideoTest, ALoopingVideoAnnouncesEveryEndAndKeepsPlaying) {
    player_->SetClip(VideoClip::LoadFromFile(clipPath_));
    player_->SetLooping(true);
    player_->SetPlaybackSpeed(2);
    player_->Play();
    StepFrames(1);
    ASSERT_TRUE(player_->isPlaying()) << "Play before prepare plays once prepared";
    StepSeconds(1.55);
    EXPECT_EQ(ends_, 3);
    EXPECT_TRUE(player_->isPlaying());
    EXPECT_LT(player_->time(), 0.5);
}

TEST_F(VideoTest, AVideoThatCannotBeOpenedFailsItsPrepareWithALogLine) {
    const std::string real = clipPath_;
    auto bytes = testing_support::ReadAll(real);
    files_.WriteFile("noise.mp4", "this is not a video at all, only some text");
    files_.WriteFile("empty.mp4", "");
    files_.WriteFile("cut.mp4",
                     std::string(bytes.begin(), bytes.begin() + static_cast<long>(bytes.size() / 2)));
    struct Case {
        std::string url;
        std::string message;
    };
    const std::vector<Case> cases = {
        {(files_.path() / "noise.mp4").string(), "Not a playable video"},
        {(files_.path() / "empty.mp4").string(), "Not a playable video"},
        {(files_.path() / "cut.mp4").string(), "Not a playable video"},
        {(files_.path() / "missing.mp4").string(), "Cannot read file"},
        {"", "No URL to play"},
    };
    player_->SetSource(engine::VideoSource::Url);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        errors_.clear();
        log_->Clear();
        player_->SetUrl(c.url);
        player_->Play();
        StepFrames(2);
        EXPECT_FALSE(player_->isPrepared());
        EXPECT_FALSE(player_->isPlaying());
        ASSERT_EQ(errors_.size(), 1u);
        EXPECT_NE(errors_[0].find(c.message), std::string::npos) << errors_[0];
        EXPECT_EQ(log_->Count("[VideoPlayer] " + c.message, engine::LogLevel::Error), 1);
    }
    EXPECT_EQ(prepared_, 0);

    // A broken clip is refused when loaded; the player then has nothing to play.
    EXPECT_EQ(VideoClip::LoadFromMemory({1, 2, 3}, "broken"), nullptr);
    EXPECT_EQ(log_->Count("[VideoClip] Not a playable video broken"), 1);

    // And a good file given as a file URI (an escaped blank in its name) still plays.
    player_->SetUrl("file://" + files_.str() + "/two%20phase.mp4");
    player_->Play();
    StepFrames(1);
    EXPECT_TRUE(player_->isPlaying());
}

}  // namespace
