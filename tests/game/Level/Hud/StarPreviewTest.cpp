// The pack's picture behind the level: shown and blurred at the start, cleared for a star's preview,
// which shows the unlocked photo in the next frame, melts the current one away and swaps the two, and
// closes back to play.
#include "tests/support/level/LevelHarness.h"

#include "game/ChapterPackages/FileCacheManager.h"
#include "game/ChapterPackages/ImageFrame.h"
#include "game/ChapterPackages/PackageDataProxyUtil.h"
#include "game/ChapterPackages/VPlayer.h"
#include "game/Boot/BootScenes.h"
#include "game/Core/Cache.h"
#include "game/Home/HomeShell.h"
#include "game/LiveFeatures/BizEventController.h"
#include "game/Onboarding/OnboardingController.h"
#include "game/UI/Layers/Pages.h"
#include "game/Gifts/FunctionController.h"
#include "game/Core/EventManager.h"
#include "game/Level/Director/GameManager.h"
#include "game/Level/Director/GameScene.h"
#include "game/Level/Hud/GamePanel.h"
#include "game/Level/Loading/LoadingPanel.h"
#include "game/ImagePacks/ImagePackGameStartGameBtnView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIEffect.h"
#include "tests/engine/video/TestClip.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace game {
namespace {

class StarPreviewTest : public testing_support::LevelTest {
  protected:
    void SetUp() override {
        LevelTest::SetUp();
        EventManager::OnProcessDone.Subscribe(onDone_);
    }
    void TearDown() override {
        EventManager::OnProcessDone.Unsubscribe(onDone_);
        LevelTest::TearDown();
    }
    void Start() {
        testing_support::LevelOptions options;
        options.totalModels = 18;
        options.gifts = {{1001, 6}, {1002, 6}, {1003, 6}};
        StartLevel(options);
        ASSERT_EQ(RunToEnd(), InitialGameLoadState::Ready);
        hud_ = GamePanel::Instance();
        ASSERT_NE(hud_, nullptr);
        ASSERT_TRUE(AwaitPicture(hud_->imageFrameBG.get())) << "the chapter's cover";
        StepSeconds(2.5);  // the glass, then the frame's blur
    }
    // A picture is read on a worker thread while the game's clock runs on: frames are stepped (at most
    // 5 s of real time) until the frame has read every picture asked for and shows one.
    static bool AwaitPicture(ImageFrame* frame) {
        return frame && engine::Runtime::PumpUntil(
                            [frame] { return !frame->IsReadingPicture() && ShowsPicture(frame); }, 5.0);
    }
    static bool ShowsPicture(ImageFrame* frame) {
        engine::RawImage* raw = frame ? frame->rawImage() : nullptr;
        const engine::Texture* t = raw ? raw->texture() : nullptr;
        return t && t != frame->textureDefault.get() && t->width() > 0;
    }
    static engine::UIEffect* EffectOf(ImageFrame* frame) {
        return frame->rawImage()->GetComponent<engine::UIEffect>();
    }

    GamePanel* hud_ = nullptr;
    int done_ = 0;
    engine::Delegate<void()> onDone_{[this] { ++done_; }};
};

TEST_F(StarPreviewTest, LevelBackdropShowsThePackPictureBlurredUnderTheGlass) {
    Start();
    ImageFrame* frame = hud_->imageFrameBG.get();
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(ShowsPicture(frame)) << "the chapter's cover";
    EXPECT_FALSE(ShowsPicture(hud_->imageFrameNextBG.get())) << "the next frame waits for a preview";
    engine::UIEffect* effect = EffectOf(frame);
    EXPECT_EQ(effect->samplingFilter(), engine::UIEffect::SamplingFilter::FastBlur);
    EXPECT_FLOAT_EQ(effect->samplingIntensity(), 0.35f);
    EXPECT_FLOAT_EQ(effect->samplingScale(), 2);
    EXPECT_TRUE(frame->vPlayer()->blurOutputEnabled);
    EXPECT_NEAR(hud_->imageGlassMask->color().a, 0.5f, 1e-3f);
    // The frames lie under the glass.
    EXPECT_LT(frame->transform()->parent()->GetSiblingIndex(),
              hud_->imageGlassMask->transform()->GetSiblingIndex());
    EXPECT_FALSE(LogHas("[ImageFrame] 图片加载失败"));
    EXPECT_FALSE(LogHas("[ImageFrame] 未找到"));
}

TEST_F(StarPreviewTest, StarPreviewOfAPictureShowsItSwapsTheFramesAndClosesBackToPlay) {
    Start();
    ImageFrame* first = hud_->imageFrameBG.get();
    ImageFrame* next = hud_->imageFrameNextBG.get();
    Cache::Game_cache::CurrentResIndex = 0;
    EventManager::StarProcessBegin();
    StepSeconds(1.6);
    EXPECT_TRUE(hud_->PreviewPanel->activeInHierarchy());
    EXPECT_FALSE(LogHas("BaseLayer component not found on PreviewPanel")) << "it carries its layer";
    EXPECT_EQ(EffectOf(first)->samplingFilter(), engine::UIEffect::SamplingFilter::None)
        << "cleared for the preview";
    EXPECT_FALSE(first->vPlayer()->blurOutputEnabled);

    // A picture reports no end: the current frame's wait runs out (10 s), then the next frame's (5 s).
    StepSeconds(9);
    EXPECT_TRUE(AwaitPicture(next)) << "the unlocked photo is given to the next frame";
    StepSeconds(6.2);
    const float halfway = EffectOf(first)->transitionRate();
    EXPECT_GT(halfway, 0.3f);
    EXPECT_LT(halfway, 1.0f);
    StepSeconds(1.5);
    EXPECT_EQ(hud_->imageFrameBG.get(), next) << "swapped";
    EXPECT_EQ(hud_->imageFrameNextBG.get(), first);
    EXPECT_FLOAT_EQ(EffectOf(first)->transitionRate(), 0) << "reset at once behind the new one";
    EXPECT_EQ(next->transform()->GetSiblingIndex(), next->transform()->parent()->childCount() - 1);
    EXPECT_EQ(done_, 0);

    // The last wait (10 s) outlasts the 25 s safety timer, which closes the preview.
    StepSeconds(8);
    EXPECT_EQ(done_, 1);
    EXPECT_TRUE(LogHas("[GameManager] Progress preview timed out, executing after actions"));
    EXPECT_FALSE(hud_->PreviewPanel->activeInHierarchy());
    StepSeconds(2.5);
    EXPECT_EQ(EffectOf(next)->samplingFilter(), engine::UIEffect::SamplingFilter::FastBlur)
        << "play resumes blurred";
    EXPECT_TRUE(hud_->IsGameplayActive());
    StepSeconds(10);
    EXPECT_EQ(done_, 1);
}

TEST_F(StarPreviewTest, StarPreviewOfAVideoItemEndsWithItsVideoBeforeTheTimer) {
    Start();
    ImageFrame* next = hud_->imageFrameNextBG.get();
    // The unlocked item is a short video on the device.
    ImgPackageItem item;
    item.Id = "clip";
    item.LocalFile = std::make_shared<ImgPkgLocalFile>();
    testing_support::TempDir media{"preview"};
    item.LocalFile->Path = (media.path() / "clip.mp4").string();
    testing_support::WriteTestClip(item.LocalFile->Path, testing_support::TwoPhaseClip());
    ImageFrame* current = hud_->imageFrameBG.get();
    engine::Task<void> preview = hud_->ShowNextProgress(item, std::nullopt);
    StepSeconds(10.5);  // the current picture reports no end
    EXPECT_TRUE(next->IsVideoPrepared());
    EXPECT_TRUE(LogHas("[VPlayer] 视频准备完成"));
    // The wait for the prepared video ends with its preparation: the melt (2.4 s) is under way at once,
    // then the looping clip's next end (1.25 s at 0.8 speed at most).
    StepSeconds(0.5);
    EXPECT_GT(EffectOf(current)->transitionRate(), 0.0f) << "no wait of 5 s for a prepared video";
    EXPECT_FALSE(preview.IsCompleted());
    StepSeconds(3.7);
    EXPECT_TRUE(preview.IsCompleted()) << "with the clip's end";
    EXPECT_EQ(hud_->imageFrameBG.get(), next);
}

// The tutorial's first chapter plays a video between its first and second photo (section 2): the star
// that reaches the second resource plays that clip in the shown frame, then gives the frame the photo,
// and the preview ends on its own before the 25 s safety timer.
TEST_F(StarPreviewTest, StarPreviewWithAVideoTransitionPlaysTheClipThenShowsTheItem) {
    Start();
    const std::optional<SlideTransition> transition =
        PackageDataProxyUtil::GetChapterSlideTransition("Guide", 0, 1);
    ASSERT_TRUE(transition && transition->Type && transition->Value) << "the content's transition";
    ASSERT_EQ(SlideTransition::ParseTypeFrom(transition->Type->text), SlideTransitionType::Video);
    const std::string url = *transition->Value;
    // The clip is already in the media cache, as after a first download.
    testing_support::TempDir media{"transition"};
    const std::string clip = (media.path() / "transition.mp4").string();
    testing_support::WriteTestClip(clip, testing_support::TwoPhaseClip());
    ASSERT_TRUE(FileCacheManager::Instance()->SaveToCache(FileCacheManager::GetUrlCacheId(url),
                                                          testing_support::ReadAll(clip)));

    ImageFrame* shown = hud_->imageFrameBG.get();
    ImageFrame* next = hud_->imageFrameNextBG.get();
    Cache::Game_cache::CurrentResIndex = 1;
    EventManager::StarProcessBegin();
    StepSeconds(9);
    EXPECT_TRUE(hud_->PreviewPanel->activeInHierarchy());
    EXPECT_FALSE(LogHas("[GamePanel] Playing slide transition video")) << "the cover reports no end (10 s)";
    StepSeconds(1.5);
    EXPECT_TRUE(LogHas("[GamePanel] Playing slide transition video: " + url));
    EXPECT_TRUE(shown->IsVideoPrepared()) << "the clip plays in the shown frame";
    EXPECT_TRUE(LogHas("[VPlayer] 视频准备完成"));
    StepSeconds(1.5);
    EXPECT_TRUE(LogHas("[GamePanel] Slide transition video finished: " + url));
    EXPECT_TRUE(AwaitPicture(shown)) << "then the unlocked photo";
    EXPECT_FALSE(shown->IsVideoPrepared());
    EXPECT_EQ(hud_->imageFrameBG.get(), shown) << "no melt, no swap";
    EXPECT_FALSE(ShowsPicture(next));
    EXPECT_EQ(done_, 0);

    // The photo's own wait (10 s) ends the preview at about 22 s.
    StepSeconds(10);
    EXPECT_EQ(done_, 1);
    EXPECT_TRUE(LogHas("[GameManager] ShowNextProgress Completed"));
    EXPECT_FALSE(LogHas("[GameManager] Progress preview timed out"));
    EXPECT_FALSE(hud_->PreviewPanel->activeInHierarchy());
    EXPECT_FALSE(LogHas("[ImageFrame] 图片加载失败"));
    StepSeconds(5);
    EXPECT_EQ(done_, 1) << "the safety timer was cancelled";
}

TEST_F(StarPreviewTest, LevelBackdropTheLoadingScreenShowsThePackPicture) {
    testing_support::LevelOptions options;
    options.totalModels = 6;
    options.gifts = {{1001, 3}, {1002, 3}};
    options.throughLoadingScene = true;
    StartLevel(options);
    LoadingPanel* panel = engine::GameObject::FindObjectOfType<LoadingPanel>(true);
    ASSERT_NE(panel, nullptr);
    ImageFrame* frame = panel->imageFrameBG.get();
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(AwaitPicture(frame));
    Step(30);
    EXPECT_NEAR(frame->rawImage()->color().a, 1.0f, 1e-3f) << "faded in once the picture is there";
    EXPECT_FALSE(LogHas("[ImageFrame] 图片加载失败"));
}

// The real way in: the home's start button opens the loading screen, which shows the pack's picture
// while it loads, and the level then starts over its blurred backdrop.
TEST_F(StarPreviewTest, LevelBackdropFromTheHomeStartButtonTheLoadingScreenShowsThePackPicture) {
    InstallHomeScenes();
    engine::SceneManager::RegisterScene("MainScene", [](engine::Scene&) { BootScenes::BuildMainScene(); });
    testing_support::LevelOptions options;
    options.pack = "P001";
    options.atHome = true;  // the pack's own gift set and level: a new player's Easy first chapter
    StartLevel(options);
    Step(2);
    // The carousel opens on its first page (the tutorial's own pack); the player swipes to P001.
    EventManager::ClickToSnapPackageEvent("P001");
    StepSeconds(1);
    engine::Button* play = nullptr;
    for (ImagePackGameStartGameBtnView* view :
         engine::GameObject::FindObjectsOfType<ImagePackGameStartGameBtnView>())
        if (view->PackageId() == "P001") play = view->startGameBtn.get();
    ASSERT_NE(play, nullptr);
    engine::GameObject* playObject = play->gameObject();
    ASSERT_TRUE(play->interactable() && playObject->activeInHierarchy());
    play->onClick().Invoke();
    for (int f = 0; f < 120 && ActiveSceneName() != "LoadingScene"; ++f) Step();
    ASSERT_EQ(ActiveSceneName(), "LoadingScene");
    EXPECT_EQ(Cache::Game_cache::current_ImagePackGameId.value_or(""), "P001");
    LoadingPanel* panel = engine::GameObject::FindObjectOfType<LoadingPanel>(true);
    ASSERT_NE(panel, nullptr);
    ImageFrame* frame = panel->imageFrameBG.get();
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(AwaitPicture(frame)) << "the pack's picture on the loading screen";
    Step(30);
    EXPECT_NEAR(frame->rawImage()->color().a, 1.0f, 1e-3f);

    ASSERT_EQ(RunToEnd(1200), InitialGameLoadState::Ready);
    EXPECT_EQ(ActiveSceneName(), GameScene::Name);
    hud_ = GamePanel::Instance();
    ASSERT_NE(hud_, nullptr);
    EXPECT_TRUE(AwaitPicture(hud_->imageFrameBG.get())) << "the chapter's cover behind the box";
    StepSeconds(2.5);
    EXPECT_EQ(EffectOf(hud_->imageFrameBG.get())->samplingFilter(),
              engine::UIEffect::SamplingFilter::FastBlur);
    EXPECT_FALSE(LogHas("[ImageFrame] 图片加载失败"));
    // The real home started the run's home services; later tests build their own.
    BizEventController::Reset();
    PagesServices::Reset();
    OnboardingController::Reset();
    FunctionController::Reset();
}

}  // namespace
}  // namespace game
