/*
 * Drives AddressableAssetHelper::LoadAndSetVideoClip from a catalogue key to a picture in a media
 * frame, using a temporary content folder filled in SetUp. Tests start a load through Show, let it
 * run with Finish or StepFrames, then compare the frame, the decoder's clip, the log and the
 * content system's reference count. Where the finishing order matters, GateLoads puts in a loader
 * that holds each key back until the test completes its source.
 */
#include "game/Core/AddressableAssetHelper.h"
#include "game/Core/ContentLoaders.h"

#include "engine/content/ContentSystem.h"
#include "engine/resources/Resources.h"
#include "tests/game/ChapterPackages/MediaFrameFixture.h"

#include <gtest/gtest.h>

#include <deque>
#include <map>

namespace {

using game::AddressableAssetHelper;

class Owner : public engine::ComponentBase<Owner> {};

// Clips from a test catalogue, shown in a media frame through the owner's slots.
class VideoLeaseTest : public testing_support::MediaFrameTest {
  protected:
    // The base fixture comes first because clipPath_ and dataDir_ are used below. The override
    // folder is set before Initialize, so the catalogue written here is in place when the content
    // system starts.
    void SetUp() override {
        MediaFrameTest::SetUp();
        engine::ContentSystem::Shutdown();
        content_.WriteFile("ContentCatalog.json", R"({"id": "t", "assets": [
            {"key": "Video/Intro", "kind": "video", "location": "Video/Intro.mp4"},
            {"key": "Video/Other", "kind": "video", "location": "Video/Other.mp4"},
            {"key": "Video/Broken", "kind": "video", "location": "Video/Broken.mp4"}]})");
        auto bytes = testing_support::ReadAll(clipPath_);
        // Both clips have the same bytes, so the picture cannot tell them apart; tests compare the
        // clip's name instead.
        content_.WriteFile("Video/Intro.mp4", std::string(bytes.begin(), bytes.end()));
        content_.WriteFile("Video/Other.mp4", std::string(bytes.begin(), bytes.end()));
        content_.WriteFile("Video/Broken.mp4", "not a video");
        engine::Resources::SetOverrideDir(content_.path());
        engine::ContentSettings settings;
        settings.cacheFolder = dataDir_.Subdir("cache");
        engine::ContentSystem::Initialize(settings);
        game::ContentLoaders::RegisterDefaults();
        owner_ = engine::GameObject::Create("RoleView")->AddComponent<Owner>();
    }
    // Undoes SetUp backwards: the content system stops while its override folder is still set, and
    // the base fixture goes last.
    void TearDown() override {
        engine::ContentSystem::Shutdown();
        engine::Resources::SetOverrideDir(std::nullopt);
        MediaFrameTest::TearDown();
    }
    // Clip loads wait for the test to open their key's gate.
    void GateLoads() {
        // Registered after the defaults from SetUp, so video clips go through this loader for the
        // rest of the test.
        engine::ContentSystem::RegisterAsyncLoader<engine::VideoClip>(
            [this](engine::ContentData data) -> engine::Task<std::shared_ptr<engine::VideoClip>> {
                // The map makes the source on first use, whether the loader or the test asks
                // first. After the wait only data is read, a by-value parameter that lives in the
                // coroutine frame.
                engine::Task<void> gate = gates_[data.key].Task();
                co_await gate;
                co_return engine::VideoClip::LoadFromMemory(data.bytes, data.key);
            });
    }
    engine::Task<bool> Show(const std::string& key, engine::CancellationToken token = {}) {
        // The load receives a pointer to this element and may still be pending at the next Show. A
        // deque leaves its elements in place on emplace_back, where a vector could move them.
        refs_.emplace_back(key);
        // Every Show uses the same owner and slot name, so a second call competes with the first.
        return AddressableAssetHelper::LoadAndSetVideoClip(&refs_.back(), frame_, owner_, "video", token,
                                                           "RoleView");
    }
    static int Refs(const std::string& key) { return engine::ContentSystem::ReferenceCount(key); }

    testing_support::TempDir content_{"video-content"};
    std::map<std::string, engine::CompletionSource<void>> gates_;
    std::deque<engine::AssetReference> refs_;
    Owner* owner_ = nullptr;
};

TEST_F(VideoLeaseTest, ALoadedClipIsHeldInTheSlotAndShownPreparedInTheFrame) {
    auto shown = Show("Video/Intro");
    Finish(shown);
    ASSERT_TRUE(shown.Result());
    EXPECT_TRUE(frame_->IsVideoPrepared());
    ASSERT_NE(decoder_->clip(), nullptr);
    EXPECT_EQ(decoder_->clip()->name(), "Video/Intro");
    EXPECT_TRUE(testing_support::IsRed(ShownTop()));
    EXPECT_EQ(Refs("Video/Intro"), 1);
    AddressableAssetHelper::Release(owner_, "video");
    EXPECT_EQ(Refs("Video/Intro"), 0);
}

TEST_F(VideoLeaseTest, OfTwoLoadsIntoOneSlotOnlyTheNewerIsShownWhicheverFinishesFirst) {
    GateLoads();
    auto older = Show("Video/Intro");
    auto newer = Show("Video/Other");
    StepFrames(2);
    gates_["Video/Other"].TrySetResult();
    Finish(newer);
    EXPECT_TRUE(newer.Result());
    EXPECT_FALSE(older.IsCompleted());

    // The older load ends last and finds its slot taken over, so it must answer false and leave
    // the newer clip alone.
    gates_["Video/Intro"].TrySetResult();
    Finish(older);
    EXPECT_FALSE(older.Result());
    EXPECT_EQ(Refs("Video/Intro"), 0) << "the stale clip is given back at once";
    EXPECT_EQ(Refs("Video/Other"), 1);
    EXPECT_EQ(decoder_->clip()->name(), "Video/Other");
    EXPECT_TRUE(frame_->IsVideoPrepared());
}

TEST_F(VideoLeaseTest, ACancelledLoadAnswersFalseWithoutAWarning) {
    GateLoads();
    engine::CancellationTokenSource cancel;
    auto shown = Show("Video/Intro", cancel.Token());
    StepFrames(2);
    cancel.Cancel();
    // The gate is still shut here, so the answer has to come from the cancellation and not from
    // the loader.
    Finish(shown);
    EXPECT_FALSE(shown.Result());
    // Lets the held loader run to its end after the cancellation; a clip that arrives this late
    // must not keep a reference.
    gates_["Video/Intro"].TrySetResult();
    StepFrames(3);
    EXPECT_EQ(Refs("Video/Intro"), 0);
    EXPECT_EQ(log_->Count("无法加载视频资源"), 0);
    EXPECT_FALSE(frame_->IsVideoPrepared());
}

TEST_F(VideoLeaseTest, AClipThatDoesNotLoadIsWarnedUnderTheCallersContext) {
    // The first key has no catalogue entry; the second has one, but its bytes are no video. Both
    // must end in the same single warning.
    for (const std::string key : {"Video/Missing", "Video/Broken"}) {
        SCOPED_TRACE(key);
        log_->Clear();
        auto shown = Show(key);
        Finish(shown);
        EXPECT_FALSE(shown.Result());
        EXPECT_EQ(log_->Count("[RoleView] 无法加载视频资源", engine::LogLevel::Warning), 1);
        EXPECT_FALSE(frame_->IsVideoPrepared());
    }
    // Missing pieces answer false at once, with nothing logged under the context.
    log_->Clear();
    engine::AssetReference intro("Video/Intro");
    auto noFrame =
        AddressableAssetHelper::LoadAndSetVideoClip(&intro, nullptr, owner_, "video", {}, "RoleView");
    auto noOwner =
        AddressableAssetHelper::LoadAndSetVideoClip(&intro, frame_, nullptr, "video", {}, "RoleView");
    auto noRef =
        AddressableAssetHelper::LoadAndSetVideoClip(nullptr, frame_, owner_, "video", {}, "RoleView");
    for (auto* t : {&noFrame, &noOwner, &noRef}) {
        // No frame is stepped before this check, so the task must be complete when the call
        // returns.
        ASSERT_TRUE(t->IsCompleted());
        EXPECT_FALSE(t->Result());
    }
    EXPECT_EQ(log_->Count("无法加载视频资源"), 0);
}

}  // namespace
