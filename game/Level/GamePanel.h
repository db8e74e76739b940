// The level HUD, a scene singleton of the level scene (none elsewhere): the backdrop canvas behind the
// box, the function panel, the level's screens, the star progress, the lucky star, the score feedback
// and the tool tips. It answers whether gameplay is live and pauses the picking while it is not. The
// level director reads and switches its parts at level start.
#pragma once

#include "game/ChapterPackages/ChapterPackagesConfig.h"
#include "game/ChapterPackages/ImageFrame.h"
#include "game/ChapterPackages/ImgPackageItem.h"
#include "game/Level/AngelStarManager.h"
#include "game/Level/GameProcessHandleManager.h"
#include "game/Level/GiftScorePresenter.h"

#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/object/Ref.h"

#include <optional>
#include <string>

namespace engine {
class RawImage;
}

namespace game {

class GamePanel : public engine::ComponentBase<GamePanel> {
  public:
    static constexpr const char* DefaultTipwindow = "Level/Tipwindow";

    // The live HUD, or null outside the level scene.
    [[nodiscard]] static GamePanel* Instance() { return _instance.get(); }

    bool isload = false;
    engine::Ref<engine::GameObject> BackImageCanvas;
    engine::Ref<engine::GameObject> FunctionPanel;
    // Its presence selects the not-enough fail page over the final game over.
    engine::Ref<engine::GameObject> noMoreGridsPanel;
    engine::Ref<game::GameProcessHandleManager> GameProcessHandleManager;
    // The lucky star; may be absent.
    engine::Ref<AngelStarManager> AngelStar;
    // May be absent.
    engine::Ref<GiftScorePresenter> ScoreFeedback;

    // The level's screens: while one is shown gameplay is not live. A screen the scene does not carry
    // counts as closed.
    engine::Ref<engine::GameObject> SetPanel, PurchasePanel, CompletePanel, GameoverPanel,
        PointsSettlementPanel, SPGameoverPanel, StartPanel, BuyPackLayer, HeartStoreLayer, ShopUI,
        VipStoreLayer, CountDown, PreviewPanel, EelementLevelNotEnoughFail, JIESUANER, ElementUpgradePanel,
        UserProfilePanel, GiftTurnRewardPanel;

    // The tip bubble's template and the tip slots, each holding its live tip.
    std::string Tipwindow = DefaultTipwindow;
    engine::Ref<engine::GameObject> Fun1tip, Fun2tip, currencytip;

    // The level is announced, its clock runs, the window has focus, game time runs, no full pause,
    // no screen or lucky-star offer covers the box and no advert plays.
    [[nodiscard]] bool IsGameplayActive() const;
    // The top bar shows and no screen or lucky-star offer covers the level.
    [[nodiscard]] bool CanInteractWithGameplay() const;
    // Shows `text` in tip slot 1 or 2 (slot 3: the currency tip) unless that slot's tip is still open.
    void Opentip(const std::string& text, int slot);

    void AfterSceneLoading();
    void PauseAdClock() { isClockPaused = true; }
    void ResumeAdClock() { isClockPaused = false; }
    // Seconds of active play since the level was announced.
    [[nodiscard]] float AdPlayingSeconds() const { return adPlayingSeconds; }

    // ---- the pack picture behind the level and the progress preview ----
    // The current and the next background picture or video of the pack; either may be absent.
    engine::Ref<ImageFrame> imageFrameBG, imageFrameNextBG;
    // The translucent layer over the background.
    engine::Ref<engine::RawImage> imageGlassMask;
    // Shows the preview overlay, plays the chapter's slide transition into the unlocked item and shows
    // it; completes when the preview has finished (each video waited for at most 10 s).
    engine::Task<void> ShowNextProgress(ImgPackageItem item, std::optional<SlideTransition> slideTransition);
    // Hiding also invalidates a preview still in progress.
    void ShowPreviewPanel(bool v);
    // Completes at once; it changes nothing.
    engine::Task<void> SkipCurrentClip();
    // Blurs (true) or clears (false) the background.
    engine::Task<void> AnimateBlurBackground(bool v);
    [[nodiscard]] int ProgressPreviewVersion() const { return progressPreviewVersion; }

  protected:
    void Awake() override { _instance = this; }
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnDestroy() override {
        if (_instance.get() == this) _instance = nullptr;
    }

  private:
    static inline engine::Ref<GamePanel> _instance;
    float adPlayingSeconds = 0;
    float adCheckSeconds = 0;
    bool isClockPaused = false;
    int progressPreviewVersion = 0;
};

}  // namespace game
