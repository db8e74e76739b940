// The level HUD, a scene singleton of the level scene (none elsewhere): the backdrop canvas behind the
// box, the function panel, the level's screens, the star progress, the lucky star, the score feedback
// and the tool tips. It takes the level's energy once the level has really started, slides its top
// bar in when the loading screen announces the level, answers whether gameplay is live, pauses the
// picking while it is not, counts the advert clock of live play and routes the level's end to its
// screens. The level director reads and switches its parts at level start.
#pragma once

#include "game/ChapterPackages/ChapterPackagesConfig.h"
#include "game/ChapterPackages/ImageFrame.h"
#include "game/ChapterPackages/ImgPackageItem.h"
#include "game/Core/EventManager.h"
#include "game/Level/LuckyStar/AngelStarManager.h"
#include "game/Level/Score/GameProcessHandleManager.h"
#include "game/Level/Score/GiftScorePresenter.h"
#include "game/Level/Director/LevelCompleteStatus.h"
#include "game/UI/Layers/LAYERS.h"

#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/object/Ref.h"

#include <array>
#include <optional>
#include <string>

namespace engine {
class RawImage;
}

namespace game {

class Pages;

class GamePanel : public engine::ComponentBase<GamePanel> {
  public:
    static constexpr const char* DefaultTipwindow = "Level/Tipwindow";
    // The top bar slides in from here when the level is announced.
    static constexpr float kTopBarStartX = -900.0f;
    static constexpr float kTopBarSlideSeconds = 0.5f;

    // The live HUD, or null outside the level scene; never makes one.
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
    // counts as closed. SetPanel is the level's own settings panel, PausePanel the pause screen.
    engine::Ref<engine::GameObject> SetPanel, PausePanel, PurchasePanel, CompletePanel, GameoverPanel,
        PointsSettlementPanel, SPGameoverPanel, StartPanel, BuyPackLayer, HeartStoreLayer, ShopUI,
        VipStoreLayer, CountDown, PreviewPanel, EelementLevelNotEnoughFail, JIESUANER, ElementUpgradePanel,
        UserProfilePanel, GiftTurnRewardPanel;

    // ---- the level's screens in the scene's Pages ------------------------------------------------------
    // Which screen of the level scene's Pages each panel of the HUD is. Panels are shown and hidden
    // through Pages by these numbers; a panel without a number (None) is switched directly.
    struct Screen {
        engine::Ref<engine::GameObject> GamePanel::*panel;
        LAYERS layer;
    };
    static constexpr std::array<Screen, 19> kScreens{{
        {&GamePanel::SetPanel, LAYERS::None},
        {&GamePanel::PausePanel, LAYERS::SETTING},
        {&GamePanel::PurchasePanel, LAYERS::PurchasePanel},
        {&GamePanel::CompletePanel, LAYERS::GAMEWIN},
        {&GamePanel::GameoverPanel, LAYERS::GameoverPanel},
        {&GamePanel::PointsSettlementPanel, LAYERS::None},
        {&GamePanel::SPGameoverPanel, LAYERS::FinallyGameoverPanel},
        {&GamePanel::StartPanel, LAYERS::StartPanel},
        {&GamePanel::BuyPackLayer, LAYERS::BUY_PACKAGE},
        {&GamePanel::HeartStoreLayer, LAYERS::HEART},
        {&GamePanel::ShopUI, LAYERS::StorePanel},
        {&GamePanel::VipStoreLayer, LAYERS::VIP},
        {&GamePanel::CountDown, LAYERS::COUNTDOWN},
        {&GamePanel::PreviewPanel, LAYERS::PreviewPanel},
        {&GamePanel::EelementLevelNotEnoughFail, LAYERS::ElementLevelNotEnoughFail},
        {&GamePanel::JIESUANER, LAYERS::JIESUANER},
        {&GamePanel::ElementUpgradePanel, LAYERS::ElementUpgradePanel},
        {&GamePanel::UserProfilePanel, LAYERS::UserProfilePanel},
        {&GamePanel::GiftTurnRewardPanel, LAYERS::GiftTurnRewardPanel},
    }};
    // The screen number of a panel field; None when it has none.
    [[nodiscard]] static LAYERS LayerOf(engine::Ref<engine::GameObject> GamePanel::*panel);
    // Shows or hides a panel: through the scene's Pages when it is a screen there, else directly.
    void ShowPanel(engine::Ref<engine::GameObject> GamePanel::*panel, bool show, bool skipAnimation = false);
    // Points every panel field with a screen number at that screen of the scene's Pages.
    void BindScreens(const Pages& pages);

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
    // The level's energy has been taken for this load of the level scene.
    [[nodiscard]] bool EnergyTaken() const { return energyTaken_; }

    // ---- level end ------------------------------------------------------------------------------------
    void GameComplete(LevelCompleteStatus status);
    void Gameover(bool isFinal);

    // The pause screen.
    void OnClickPause();
    // The level's settings panel.
    void OnClickSet();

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
    // The backdrop's picture over the world (the preview) or behind the box (play).
    void SetBackdropInFront(bool front);
    // Completes at once; it changes nothing.
    engine::Task<void> SkipCurrentClip();
    // Blurs (true) or clears (false) the background.
    engine::Task<void> AnimateBlurBackground(bool v);
    [[nodiscard]] int ProgressPreviewVersion() const { return progressPreviewVersion; }

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnDestroy() override {
        if (_instance.get() == this) _instance = nullptr;
    }

  private:
    void InitPanels();
    void OpenUIpanel();
    void OnInitialGameLoadStateChanged(InitialGameLoadState state);
    // Spends the level's one energy unless the privilege makes energy free; once per load of the scene.
    void TakeLevelEnergy();
    [[nodiscard]] bool Shown(engine::Ref<engine::GameObject> GamePanel::*panel) const;

    static inline engine::Ref<GamePanel> _instance;
    float adPlayingSeconds = 0;
    float adCheckSeconds = 0;
    bool isClockPaused = false;
    int progressPreviewVersion = 0;
    bool energyTaken_ = false;
};

}  // namespace game
