/*
 * Plays a small generated clip through VideoPlayer and checks what is shown, when, and which
 * events are raised. The fixture writes a one-second file of ten frames, red turning to blue above
 * green, and counts the player's events, so a test can tell from two pixels which half is on
 * screen and whether it is the right way up. Playback tests step game time by hand. The web test
 * instead runs real servers on the loopback address and pumps frames until a worker's result
 * arrives, with wall-clock limits to prove that nothing blocked.
 */
#include "engine/video/VideoPlayer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Texture2D.h"
#include "engine/video/VideoClip.h"
#include "tests/engine/net/LoopbackPeer.h"
#include "tests/engine/video/TestClip.h"
#include "tests/support/RuntimeFixture.h"

#include <gtest/gtest.h>

#include <poll.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <cstdlib>
#include <fstream>

namespace {

using engine::VideoClip;
using engine::VideoPlayer;
using testing_support::Rgb;

// A decoded colour is within a few steps of the one written (the codec is lossy).
::testing::AssertionResult Near(const engine::Color& c, Rgb want) {
    // Channels come back as 0 to 1 and are scaled to bytes. One channel more than 24 off is enough
    // to fail: 230 passes for a wanted 255, no lower than 231 being the bound is not needed, since
    // 255 - 24 = 231 is the lowest that does.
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
        // The blank in the name is deliberate: the file URI test needs a path with something to
        // escape.
        clipPath_ = (files_.path() / "two phase.mp4").string();
        testing_support::WriteTestClip(clipPath_, testing_support::TwoPhaseClip());
        player_ = engine::GameObject::Create("screen")->AddComponent<VideoPlayer>();
        // Subscribed before any test sets a source, so the counters include the very first event.
        player_->prepareCompleted.Subscribe([this](VideoPlayer*) { ++prepared_; });
        player_->loopPointReached.Subscribe([this](VideoPlayer*) { ++ends_; });
        player_->errorReceived.Subscribe(
            [this](VideoPlayer*, const std::string& m) { errors_.push_back(m); });
    }
    // Top and bottom colours of the shown frame (texture rows run bottom-up).
    engine::Color Top() const { return player_->texture()->GetPixel(32, player_->texture()->height() - 4); }
    // Row 3 and its counterpart height - 4 = 44 lie well away from the colour boundary at the
    // middle of the 48 rows, where the lossy codec may blend.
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
    // A clip from a file is named after it without folder or extension; one from bytes keeps the
    // name it was given and has no original path.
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
    // Preparing only shows the first frame. Without Play, game time passing must not move the
    // clip.
    EXPECT_EQ(player_->time(), 0.0);
    EXPECT_TRUE(Near(Top(), {255, 0, 0}));

    player_->Play();
    StepSeconds(0.3);
    EXPECT_TRUE(player_->isPlaying());
    // 0.3 s at 10 frames a second is frame 3, still in the red half, which ends after frame 4;
    // another 0.3 s reaches the blue half.
    EXPECT_EQ(player_->frame(), 3);
    EXPECT_TRUE(Near(Top(), {255, 0, 0}));
    StepSeconds(0.3);
    EXPECT_TRUE(Near(Top(), {0, 0, 255})) << "second half";
    EXPECT_EQ(ends_, 0);

    // Brings the total to 1.05 s, just past the clip's one second.
    StepSeconds(0.45);
    EXPECT_EQ(ends_, 1);
    EXPECT_FALSE(player_->isPlaying()) << "no looping: it holds the last frame";
    EXPECT_TRUE(player_->isPrepared());
    EXPECT_TRUE(Near(Top(), {0, 0, 255}));
    StepSeconds(0.5);
    // Holding the last frame must not announce the end again.
    EXPECT_EQ(ends_, 1);

    // Play after the end starts over; a paused clock (time scale 0) holds it.
    player_->Play();
    // The first frame is back as soon as Play returns, with no frame stepped in between.
    EXPECT_TRUE(Near(Top(), {255, 0, 0}));
    engine::Time::SetTimeScale(0);
    StepSeconds(2);
    EXPECT_EQ(player_->frame(), 0);
    // The time scale is global, so it is put back before the test goes on.
    engine::Time::SetTimeScale(1);

    player_->Stop();
    EXPECT_FALSE(player_->isPrepared());
    // Stop gives up the prepared state too, and -1 stands for no frame, as 0 is the first one.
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
    // At double speed 1.55 s covers about 3.1 s of a one-second clip: three ends passed and
    // roughly 0.1 s into the fourth round, hence the time below 0.5.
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
        // Errors and log are emptied for each case, so the counts of one below belong to this URL
        // alone.
        errors_.clear();
        log_->Clear();
        player_->SetUrl(c.url);
        player_->Play();
        StepFrames(2);
        EXPECT_FALSE(player_->isPrepared());
        EXPECT_FALSE(player_->isPlaying());
        // An assertion that stops the test, because the next line reads errors_[0].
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
    // The player has failed several times by now; a good source must still play, with the %20
    // turned back into a blank.
    player_->Play();
    StepFrames(1);
    EXPECT_TRUE(player_->isPlaying());
}

// A host that takes a connection and its request, then says nothing; it notes when the client hangs up.
class SilentHost {
  public:
    // The zeroed address leaves the port at 0, so the system picks a free one and getsockname
    // reads it back. The socket listens before the thread starts, so a client that connects early
    // waits in the queue until accept is reached.
    SilentHost() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        socklen_t len = sizeof addr;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        ::listen(fd_, 4);
        thread_ = std::thread([this] { Run(); });
    }
    // The order matters: the flag ends the polling loop, shutdown wakes a thread still waiting in
    // accept (as Linux does), and the socket is closed only after the join, when the thread can no
    // longer use it.
    ~SilentHost() {
        stop_ = true;
        ::shutdown(fd_, SHUT_RDWR);
        thread_.join();
        ::close(fd_);
    }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    // Both flags are written by the host's thread and read by the test's, hence atomic.
    std::atomic<bool> asked{false};
    std::atomic<bool> hungUp{false};

  private:
    void Run() {
        const int c = ::accept(fd_, nullptr, nullptr);
        // Reached when the host is shut down before a client came.
        if (c < 0) return;
        char buffer[4096];
        while (!stop_) {
            pollfd p{c, POLLIN, 0};
            // The wait is cut into pieces of 20 ms so that stop_ is noticed soon even if the
            // client stays silent and connected.
            if (::poll(&p, 1, 20) <= 0) continue;
            // Zero means the client closed the connection, a negative result that it broke; both
            // count as hanging up.
            if (::recv(c, buffer, sizeof buffer, 0) <= 0) {
                hungUp = true;
                break;
            }
            asked = true;
        }
        ::close(c);
    }
    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// A web address is opened and probed on a worker: frames go on while the host holds its answer, the
// first frame arrives once it answers; an open the player gives up (Stop, or the player's end) never
// announces anything, and its blocking read is interrupted rather than left to its 5 s limit.
TEST_F(VideoTest, AWebAddressOpensOnAWorkerSoAStalledHostHoldsNoFrame) {
    const std::vector<std::uint8_t> clip = testing_support::ReadAll(clipPath_);
    const std::string bytes(clip.begin(), clip.end());
    engine::test::LoopbackPeer peer;
    // Raised on a server thread while the test polls it.
    std::atomic<int> stalled{0};
    peer.server().Get("/stall.mp4", [&](const httplib::Request&, httplib::Response& res) {
        // Counted before the hold, so the test can tell that the request has arrived while its
        // answer is still kept back.
        ++stalled;
        peer.Hold();
        res.set_content(bytes, "video/mp4");
    });
    peer.server().Get("/intro.mp4", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content(bytes, "video/mp4");
    });
    peer.Start();
    using Clock = std::chrono::steady_clock;
    auto pumpUntil = [](const std::function<bool()>& done) { return engine::Runtime::PumpUntil(done, 10.0); };

    // Stop while the host holds its answer: the open is abandoned at once, its read interrupted.
    {
        SilentHost silent;
        player_->SetSource(engine::VideoSource::Url);
        player_->SetUrl(silent.Url("/silent.mp4"));
        player_->Play();
        // Stop must come while the worker waits for the answer, so the test first waits until the
        // request has reached the host.
        ASSERT_TRUE(pumpUntil([&] { return silent.asked.load(); }));
        StepFrames(2);
        player_->Stop();
        EXPECT_FALSE(player_->isPrepared());
        const auto stopAt = Clock::now();
        // No frames are stepped here, so the hang-up has to come without the player's updates.
        // Giving up after 4 s keeps a read that ran into its 5 s limit from passing as
        // interrupted.
        while (!silent.hungUp && Clock::now() - stopAt < std::chrono::seconds(4))
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_TRUE(silent.hungUp) << "the worker hung up";
        EXPECT_LT(Clock::now() - stopAt, std::chrono::seconds(2)) << "well before the read's 5 s limit";
    }

    // A host that stalls holds no frame.
    player_->SetUrl(peer.Url("/stall.mp4"));
    player_->Play();
    ASSERT_TRUE(pumpUntil([&] { return stalled.load() == 1; }));
    const auto start = Clock::now();
    // The answer is held until Release below, so these 60 frames run with the open still pending.
    StepFrames(60);
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(2)) << "a second of frames while the host is silent";
    EXPECT_FALSE(player_->isPrepared());
    EXPECT_EQ(prepared_, 0);
    EXPECT_TRUE(errors_.empty());
    peer.Release();
    ASSERT_TRUE(pumpUntil([&] { return player_->isPlaying(); }));
    // One announcement in all: a second would have come from the open that Stop gave up.
    EXPECT_EQ(prepared_, 1) << "the abandoned open never announced itself";
    EXPECT_TRUE(Near(Top(), {255, 0, 0})) << "the first frame";
    EXPECT_TRUE(errors_.empty());

    // The player's end while its open runs: the result is dropped with the worker, nothing is raised.
    VideoPlayer* other = engine::GameObject::Create("other screen")->AddComponent<VideoPlayer>();
    int otherEvents = 0;
    other->prepareCompleted.Subscribe([&](VideoPlayer*) { ++otherEvents; });
    other->errorReceived.Subscribe([&](VideoPlayer*, const std::string&) { ++otherEvents; });
    other->SetSource(engine::VideoSource::Url);
    other->SetUrl(peer.Url("/intro.mp4"));
    other->Prepare();
    StepFrames(1);
    engine::Object::Destroy(other->gameObject());
    // Gives a late result thirty frames in which to surface. The counter is a local of the test
    // and outlives the destroyed player, so its handlers could still count.
    StepFrames(30);
    EXPECT_EQ(otherEvents, 0);
    // The handlers refer to locals such as stalled and bytes, so the server is stopped before
    // those go out of scope.
    peer.Stop();
}

}  // namespace
