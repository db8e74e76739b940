/*
 * Runs the level's HUD from scene load to level end. Waking hides the panels and requests the
 * backdrop picture; the scene announcement then resets the advert clock, slides the top bar in and
 * sets isload, without which Update does nothing. In each later frame IsGameplayActive feeds both
 * the picker's pause flag and the advert seconds. Panels are passed around as pointers to member,
 * so the kScreens table can decide whether a switch goes through Pages or straight to the object.
 * Work that waits holds a Ref to the HUD and tests it before touching the HUD again, because the
 * scene may close meanwhile.
 */
#include "game/Level/Hud/GamePanel.h"

#include "game/Audio/Audio.h"
#include "game/ChapterPackages/ImageFrame.h"
#include "game/Core/Cache.h"
#include "game/Economy/UserAssetsController.h"
#include "game/ImagePacks/ImagePackGameController.h"
#include "game/Level/Dock/Inventory.h"
#include "game/Level/Gifts/ObjectHighlight.h"
#include "game/Level/Panels/FinallyGameoverPanel.h"
#include "game/Level/Hud/Tip.h"
#include "game/Onboarding/GameplayPause.h"
#include "game/Onboarding/OnboardingRunner.h"
#include "game/UI/Buttons/OnboardingTarget.h"
#include "game/Store/AdsRuleManager.h"
#include "game/Store/InterstitialAdManager.h"
#include "game/Store/RewardedAdManager.h"
#include "game/UI/Layers/Pages.h"

#include "engine/async/Cancellation.h"
#include "engine/async/Async.h"
#include "engine/core/Application.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/events/Delegate.h"
#include "engine/log/Debug.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

#include <fmt/format.h>

namespace game {

namespace {

// Reads the object's own switch, not its state in the hierarchy. An empty reference counts as not
// shown, so a scene may leave panels out.
bool Active(const engine::Ref<engine::GameObject>& screen) {
    const engine::GameObject* go = screen.get();
    return go && go->activeSelf();
}

}  // namespace

// ---- screens ---------------------------------------------------------------------------------------------

LAYERS GamePanel::LayerOf(engine::Ref<engine::GameObject> GamePanel::*panel) {
    // The rows are matched by field, not by the object held: &GamePanel::PausePanel gives SETTING
    // whether or not the panel is set. None is the answer both for rows marked None, such as
    // SetPanel, and for fields outside the table, such as noMoreGridsPanel.
    for (const Screen& screen : kScreens)
        if (screen.panel == panel) return screen.layer;
    return LAYERS::None;
}

void GamePanel::BindScreens(const Pages& pages) {
    engine::Transform* root = pages.transform();
    for (const Screen& screen : kScreens) {
        // Panels without a layer have no page to look up and keep the reference they already hold.
        if (screen.layer == LAYERS::None) continue;
        // Pages children are found by the layer's name, so a renamed child is no longer bound. A
        // failed lookup leaves the field unchanged instead of clearing it.
        if (engine::Transform* layer = root->Find(std::string(LayerName(screen.layer))))
            this->*screen.panel = layer->gameObject();
    }
}

void GamePanel::ShowPanel(engine::Ref<engine::GameObject> GamePanel::*panel, bool show, bool skipAnimation) {
    engine::GameObject* go = (this->*panel).get();
    // Asking for the state a panel is already in does nothing, so a repeated show does not open
    // the page again.
    if (!go || go->activeSelf() == show) return;
    const LAYERS layer = LayerOf(panel);
    Pages* pages = Pages::Instance();
    // Pages handles the panel only when it has a layer and sits directly under the live Pages
    // object. Any other panel is switched with SetActive below, where skipAnimation has no effect.
    if (layer != LAYERS::None && pages && go->transform()->parent() == pages->transform()) {
        pages->Open(layer, show, skipAnimation);
        return;
    }
    go->SetActive(show);
}

bool GamePanel::Shown(engine::Ref<engine::GameObject> GamePanel::*panel) const {
    return Active(this->*panel);
}

// ---- life cycle ------------------------------------------------------------------------------------------

void GamePanel::Awake() {
    // A second HUD leaves before InitPanels, so it neither replaces the live instance nor requests
    // a backdrop.
    if (GamePanel* live = _instance.get(); live && live != this) return;
    _instance = this;
    InitPanels();
}

void GamePanel::OnEnable() {
    // Each subscription here has its counterpart in OnDisable, bound to the same method. A handler
    // added to one list belongs in the other too, or events would go on reaching a disabled HUD.
    EventManager::OnAfterSceneLoading.Subscribe(engine::Bind<&GamePanel::AfterSceneLoading>(this));
    EventManager::OnPauseClock.Subscribe(engine::Bind<&GamePanel::PauseAdClock>(this));
    EventManager::OnResumeClock.Subscribe(engine::Bind<&GamePanel::ResumeAdClock>(this));
    EventManager::OnGameComplete.Subscribe(engine::Bind<&GamePanel::GameComplete>(this));
    EventManager::OnGameOver.Subscribe(engine::Bind<&GamePanel::Gameover>(this));
    EventManager::OnInitialGameLoadStateChanged.Subscribe(
        engine::Bind<&GamePanel::OnInitialGameLoadStateChanged>(this));
}

void GamePanel::OnDisable() {
    // Closes the advert session that AfterSceneLoading opens.
    InterstitialAdManager::EndGameSession();
    EventManager::OnAfterSceneLoading.Unsubscribe(engine::Bind<&GamePanel::AfterSceneLoading>(this));
    EventManager::OnPauseClock.Unsubscribe(engine::Bind<&GamePanel::PauseAdClock>(this));
    EventManager::OnResumeClock.Unsubscribe(engine::Bind<&GamePanel::ResumeAdClock>(this));
    EventManager::OnGameComplete.Unsubscribe(engine::Bind<&GamePanel::GameComplete>(this));
    EventManager::OnGameOver.Unsubscribe(engine::Bind<&GamePanel::Gameover>(this));
    EventManager::OnInitialGameLoadStateChanged.Unsubscribe(
        engine::Bind<&GamePanel::OnInitialGameLoadStateChanged>(this));
}

// The panels are switched off with SetActive and not through ShowPanel, so no page transition runs
// at load. The top bar is among them and stays off until OpenUIpanel, which also keeps
// CanInteractWithGameplay false until then.
void GamePanel::InitPanels() {
    const std::string pack = Cache::Game_cache::current_ImagePackGameId.value_or("");
    engine::Ref<GamePanel> self = this;
    ImagePackGameController::GetShouldShowRes(
        pack, [self, pack](bool ok, const std::optional<ImgPackageItem>& item) {
            GamePanel* hud = self.get();
            // The answer may arrive after the HUD has been destroyed or disabled; the picture and
            // the blur are then skipped.
            if (!hud || !hud->isActiveAndEnabled()) return;
            if (ok && item) {
                if (ImageFrame* frame = hud->imageFrameBG.get()) frame->SetImagePackItem(*item);
            } else {
                engine::Debug::LogError("[GamePanel] Failed to get image pack item for " + pack);
            }
            // The glass goes over the picture either way.
            hud->AnimateBlurBackground(true).BindTo(hud).Forget();
        });

    // The level's energy is not taken here: a level whose first load fails would cost one for nothing.
    // It is taken when the initial load reports Ready (a black-hole start: when the level is announced).
    for (engine::Ref<engine::GameObject> GamePanel::*panel :
         {&GamePanel::FunctionPanel, &GamePanel::PurchasePanel, &GamePanel::CompletePanel,
          &GamePanel::GameoverPanel, &GamePanel::PointsSettlementPanel, &GamePanel::SPGameoverPanel,
          &GamePanel::SetPanel, &GamePanel::PausePanel, &GamePanel::StartPanel, &GamePanel::noMoreGridsPanel,
          &GamePanel::JIESUANER, &GamePanel::EelementLevelNotEnoughFail, &GamePanel::ElementUpgradePanel,
          &GamePanel::UserProfilePanel, &GamePanel::GiftTurnRewardPanel})
        if (engine::GameObject* go = (this->*panel).get()) go->SetActive(false);
}

void GamePanel::TakeLevelEnergy() {
    // The flag is set before the privilege check and the spend, so a free start and a failed spend
    // both count as taken, and a later call cannot charge again.
    if (energyTaken_) return;
    energyTaken_ = true;
    if (UserAssetsController::HasPrivilege("InfiniteEnergy")) {
        engine::Debug::Log("[GamePanel] Level started: energy is free (InfiniteEnergy)");
        return;
    }
    // With no energy left the spend fails and changes nothing (the free challenge entry).
    const int before = UserAssetsController::GetUserAssetsEnergyDatas();
    // One unit is spent and the balance is read again for the log: with 5 left it reads "5 -> 4",
    // with none left "0 -> 0".
    UserAssetsController::UseUserAssetsEnergyDatas(1);
    engine::Debug::Log(fmt::format("[GamePanel] Level started: energy {0} -> {1}", before,
                                   UserAssetsController::GetUserAssetsEnergyDatas()));
}

void GamePanel::OnInitialGameLoadStateChanged(InitialGameLoadState state) {
    if (state == InitialGameLoadState::Ready) engine::Debug::Log("[GamePanel] Initial load Ready");
    // In black-hole mode Ready is only logged, because AfterSceneLoading takes the energy there.
    if (state == InitialGameLoadState::Ready && Cache::Game_cache::mode != Gamemode::BlackHolemode)
        TakeLevelEnergy();
}

void GamePanel::AfterSceneLoading() {
    // Pauses are cleared both in EventManager and in the HUD's own flag, and both counters go back
    // to zero, so the advert clock of this level starts fresh and running.
    EventManager::ClearClockPauses();
    isClockPaused = false;
    adPlayingSeconds = 0;
    adCheckSeconds = 0;
    OpenUIpanel();
    // From here on Update works and the session check below can succeed. The top bar has been
    // switched on just before, so the first live frame already finds it active.
    isload = true;
    if (Cache::Game_cache::mode == Gamemode::BlackHolemode) TakeLevelEnergy();

    // The onboarding target is the object two levels above the fill image. If a link of that chain
    // is absent, "progress" is simply not bound.
    if (game::GameProcessHandleManager* bar = GameProcessHandleManager.get())
        if (engine::Image* fill = bar->fill.get())
            if (engine::Transform* parent = fill->transform()->parent())
                if (engine::Transform* grand = parent->parent()) OnboardingTarget::Bind(grand, "progress");
    if (Inventory* dock = Inventory::Existing())
        if (engine::Transform* slots = dock->slotContainer.get()) OnboardingTarget::Bind(slots, "dock");
    // The targets are bound first, so they are in place when the runner hears that the level is
    // ready.
    OnboardingRunner::Notify("level-ready");

    engine::Ref<GamePanel> self = this;
    // The session receives a check instead of a fixed answer: it turns false as soon as the HUD is
    // destroyed, disabled or no longer loaded.
    InterstitialAdManager::BeginGameSession([self] {
        GamePanel* hud = self.get();
        return hud && hud->isActiveAndEnabled() && hud->isload;
    });
}

void GamePanel::OpenUIpanel() {
    if (engine::GameObject* bar = FunctionPanel.get()) {
        engine::Transform* t = bar->transform();
        // The bar is moved to its start before it is activated; the other way round it could
        // appear at its resting place and then jump left. The tween is linked to the bar, so it
        // does not outlive it.
        t->SetLocalPosition({kTopBarStartX, 0, 0});
        bar->SetActive(true);
        engine::DOLocalMove(t, {0, 0, 0}, kTopBarSlideSeconds).SetEase(engine::Ease::OutBack).SetLink(bar);
    }
    // Besides closing the preview, this puts the backdrop behind the box and invalidates a preview
    // request left from before.
    ShowPreviewPanel(false);
}

// ---- live play -------------------------------------------------------------------------------------------

bool GamePanel::CanInteractWithGameplay() const {
    // The top bar stands for an opened level: until OpenUIpanel switches it on, nothing can be
    // played.
    if (!Active(FunctionPanel)) return false;
    if (const AngelStarManager* star = AngelStar.get(); star && star->IsOfferOpen()) return false;
    // One shown panel is enough to block play, and panels the scene lacks do not block. This list
    // is kept by hand and does not read kScreens, so a new screen that should stop play has to be
    // added here as well.
    for (engine::Ref<engine::GameObject> GamePanel::*panel :
         {&GamePanel::PurchasePanel, &GamePanel::CompletePanel, &GamePanel::GameoverPanel,
          &GamePanel::SetPanel, &GamePanel::PausePanel, &GamePanel::PointsSettlementPanel,
          &GamePanel::SPGameoverPanel, &GamePanel::BuyPackLayer, &GamePanel::HeartStoreLayer,
          &GamePanel::ShopUI, &GamePanel::VipStoreLayer, &GamePanel::CountDown, &GamePanel::noMoreGridsPanel,
          &GamePanel::JIESUANER, &GamePanel::EelementLevelNotEnoughFail, &GamePanel::ElementUpgradePanel,
          &GamePanel::UserProfilePanel, &GamePanel::GiftTurnRewardPanel, &GamePanel::PreviewPanel})
        if (Shown(panel)) return false;
    return true;
}

bool GamePanel::IsGameplayActive() const {
    // The plain flags come first, so the walk over the panels runs only when the level is loaded,
    // unpaused, focused and moving.
    return isload && !isClockPaused && engine::Application::isFocused() && engine::Time::timeScale() > 0 &&
           !GameplayPause::FullPaused() && CanInteractWithGameplay() &&
           !InterstitialAdManager::AnyShowing() && !RewardedAdManager::AnyBusy();
}

void GamePanel::Update() {
    if (!isload) return;
    const bool live = IsGameplayActive();
    // The picker's flag is rewritten every frame once the level is loaded, so a value set
    // elsewhere lasts only until the next Update.
    if (ObjectHighlight* picker = ObjectHighlight::Instance()) picker->isPause = !live;
    // Paused timers stop the advert clock only; picking stays allowed because the flag above
    // depends on live alone.
    if (!live || GameplayPause::TimersPaused()) return;
    adPlayingSeconds += engine::Time::deltaTime();
    adCheckSeconds += engine::Time::deltaTime();
    // The rule is asked about once per second of live play. The counter restarts at zero and drops
    // the excess: with frames of 0.4 s it fires at 1.2 s, not at 1.0. adPlayingSeconds keeps the
    // full sum, so the value handed over does not drift.
    if (adCheckSeconds >= 1) {
        adCheckSeconds = 0;
        AdsRuleManager::IfCountDownAdShow(adPlayingSeconds);
    }
}

// ---- level end -------------------------------------------------------------------------------------------

void GamePanel::GameComplete(LevelCompleteStatus) {
    // A repeated completion event ends here, before it can touch the panels or the preview
    // version.
    if (Shown(&GamePanel::CompletePanel)) return;
    // The countdown goes without animation, so it does not linger over the result panel opened
    // next.
    ShowPanel(&GamePanel::CountDown, false, true);
    ShowPanel(&GamePanel::CompletePanel, true);
    ShowPreviewPanel(false);
}

void GamePanel::Gameover(bool isFinal) {
    ShowPanel(&GamePanel::CountDown, false, true);
    // A game over that is not final opens its own panel and asks for no advert here.
    if (!isFinal) {
        ShowPanel(&GamePanel::GameoverPanel, true);
        return;
    }
    ShowPanel(&GamePanel::SPGameoverPanel, true);
    // On the final panel's screen the final panel asks for the interstitial as it shows: one ask.
    if (engine::GameObject* shown = SPGameoverPanel.get();
        shown && shown->GetComponent<FinallyGameoverPanel>())
        return;
    engine::Ref<GamePanel> self = this;
    // The check travels with the request, so it can be repeated later: it fails once the HUD is
    // gone or the final panel is no longer active in the hierarchy, for instance after a quick
    // restart.
    AdsRuleManager::TryShowInterstitial(AdStage::GameFaild, [self] {
        GamePanel* hud = self.get();
        engine::GameObject* panel = hud ? hud->SPGameoverPanel.get() : nullptr;
        return panel && panel->activeInHierarchy();
    });
}

// ---- background and preview ------------------------------------------------------------------------------

void GamePanel::ShowPreviewPanel(bool show) {
    // Hiding the preview invalidates the advert request of a preview still playing.
    if (!show) ++progressPreviewVersion;
    ShowPanel(&GamePanel::PreviewPanel, show, true);
    // Only hiding moves the backdrop. Showing leaves it where it is, and ShowNextProgress brings
    // it to the front itself.
    if (!show) SetBackdropInFront(false);
}

void GamePanel::SetBackdropInFront(bool front) {
    // During play the picture lies far behind the box; the preview shows it over the world, under the HUD.
    ImageFrame* frame = imageFrameBG.get();
    // The canvas is looked up from the current frame on each call, since ShowNextProgress swaps
    // the two frames. Without a frame or a canvas above it the call does nothing.
    engine::Canvas* canvas = frame ? frame->GetComponentInParent<engine::Canvas>() : nullptr;
    if (!canvas) return;
    canvas->SetRenderMode(front ? engine::RenderMode::ScreenSpaceOverlay
                                : engine::RenderMode::ScreenSpaceCamera);
}

// ---- controls --------------------------------------------------------------------------------------------

void GamePanel::OnClickPause() {
    // PausePanel has the SETTING layer, so it can open as a page.
    ShowPanel(&GamePanel::PausePanel, true);
    Audio* audio = Audio::Instance();
    audio->Play(audio->normalClickAudio);
}

void GamePanel::OnClickSet() {
    // SetPanel has no layer, so ShowPanel switches the object directly.
    ShowPanel(&GamePanel::SetPanel, true);
    Audio* audio = Audio::Instance();
    audio->Play(audio->normalClickAudio);
}

void GamePanel::Opentip(const std::string& text, int slot) {
    // Slot 1 and slot 2 have their own holders; every other number, not just 3, lands in
    // currencytip. The pointer refers to the field itself, so the new tip is stored there and
    // blocks that slot while it lives.
    engine::Ref<engine::GameObject>* holder = slot == 1 ? &Fun1tip : slot == 2 ? &Fun2tip : &currencytip;
    if (holder->get()) return;  // that slot's tip is still open
    engine::GameObject* tip = engine::Templates::Instantiate(Tipwindow, transform());
    if (!tip) return;
    tip->transform()->SetLocalPosition({0, -550, 0});
    *holder = tip;
    if (auto* bubble = tip->GetComponent<Tip>()) bubble->str = text;
}

// ---- the progress preview ------------------------------------------------------------------------------

engine::Task<void> GamePanel::SkipCurrentClip() {
    engine::Debug::Log("[GamePanel] SkipCurrentClip called");
    co_return;
}

engine::Task<void> GamePanel::AnimateBlurBackground(bool v) {
    engine::RawImage* mask = imageGlassMask.get();
    // Without a glass layer the whole effect is skipped, including the blur of the picture.
    if (!mask) co_return;
    engine::Ref<GamePanel> self = this;
    engine::Tween fade = engine::DOFade(mask, v ? 0.5f : 0.0f, 1.0f).SetLink(this);
    co_await fade;
    // The HUD may have been destroyed during the one-second fade, so its fields are read only
    // after this test. The blur starts once the fade is over, not alongside it.
    if (!self) co_return;
    ImageFrame* frame = imageFrameBG.get();
    if (!frame) co_return;
    engine::Task<void> blur =
        v ? frame->AnimateBlurEffectIn(1.0f, 0.35f, 2.0f) : frame->AnimateBlurEffectOut(0.5f, 1.0f);
    co_await blur;
}

engine::Task<void> GamePanel::ShowNextProgress(ImgPackageItem item,
                                               std::optional<SlideTransition> slideTransition) {
    // A missing transition or a transition without a type counts as not a video and takes the melt
    // path.
    const bool isVideo = slideTransition && slideTransition->Type &&
                         slideTransition->Type->Number() == static_cast<int>(SlideTransitionType::Video);
    const std::string url = item.UrlFile ? item.UrlFile->url : std::string();
    engine::Debug::Log(fmt::format(
        "[GamePanel] ShowNextProgress - Start showing next progress {0} {1} {2} {3}", item.Id, url,
        slideTransition && slideTransition->Type ? std::to_string(slideTransition->Type->Number()) : "",
        slideTransition ? slideTransition->Value.value_or("") : ""));
    if (engine::GameObject* countDown = CountDown.get()) countDown->SetActive(false);
    ShowPreviewPanel(true);
    SetBackdropInFront(true);
    // Taken after the preview is shown, this number identifies the run. If the run holds 4 and a
    // hide raises the counter to 5, the final check fails and no advert is requested. The steps in
    // between do not look at it, so a hidden preview still plays through to its end.
    const int version = ++progressPreviewVersion;
    engine::Ref<GamePanel> self = this;
    if (ImageFrame* current = imageFrameBG.get()) {
        engine::Task<bool> finished = current->AwaitVideoFinished(10);
        co_await finished;
        engine::Debug::Log("[GamePanel] Current background video finished");
    }
    if (!self) co_return;
    const std::string transitionUrl = isVideo ? slideTransition->Value.value_or("") : std::string();
    if (!isVideo) {
        // The next frame takes the item behind the current one, the current melts away, and the two
        // swap so the next preview starts from the picture now shown.
        ImageFrame* next = imageFrameNextBG.get();
        ImageFrame* current = imageFrameBG.get();
        if (next && current) {
            // The frame is off while its item changes, so the picture it kept from an earlier swap
            // is not seen.
            next->gameObject()->SetActive(false);
            next->SetImagePackItem(item);
            next->gameObject()->SetActive(true);
            engine::Task<bool> prepared = next->AwaitVideoPrepared(5);
            co_await prepared;
            // The HUD and both frames are tested after each wait and then reached through the
            // fields again, because the raw pointers taken above may have died meanwhile.
            if (!self || !imageFrameBG || !imageFrameNextBG) co_return;
            engine::Task<void> melt = imageFrameBG->AnimateMeltOutEffect(1.0f, 2.4f);
            co_await melt;
            if (!self || !imageFrameBG || !imageFrameNextBG) co_return;
            // The new frame is raised above the old one before the old one is restored. In the
            // reverse order the previous picture would flash over the new one.
            imageFrameNextBG->transform()->SetAsLastSibling();
            // The old frame gets its unmelted look back at once, so it can serve as the next frame
            // in a later preview.
            engine::Task<void> unmelt = imageFrameBG->AnimateMeltOutEffect(0.0f, 0.0f);
            co_await unmelt;
            if (!self) co_return;
            // Only the roles change, not the objects: imageFrameBG again names the picture on
            // screen, which is what SetBackdropInFront and the blur work on.
            std::swap(imageFrameBG, imageFrameNextBG);
            if (ImageFrame* shown = imageFrameBG.get()) {
                engine::Task<bool> finished = shown->AwaitVideoFinished(10);
                co_await finished;
            }
        }
    } else if (ImageFrame* current = imageFrameBG.get()) {
        // The Ref outlives the waits where the raw pointer could dangle. This path uses one frame
        // for the transition video and then for the item, so no swap is needed.
        engine::Ref<ImageFrame> frame = current;
        engine::Task<void> loading = current->SetUrlMedia(transitionUrl);
        co_await loading;
        if (!self || !frame) co_return;
        engine::Debug::Log("[GamePanel] Playing slide transition video: " + transitionUrl);
        engine::Task<bool> finished = frame->AwaitVideoFinished(10);
        co_await finished;
        if (!self || !frame) co_return;
        engine::Debug::Log("[GamePanel] Slide transition video finished: " + transitionUrl +
                           ", now showing next image " + url);
        frame->SetImagePackItem(item);
        engine::Task<bool> nextFinished = frame->AwaitVideoFinished(10);
        co_await nextFinished;
        engine::Debug::Log("[GamePanel] Next image video finished: " + url + ", slide transition complete");
    }
    // Captured by value, because the advert call also receives this check and may use it after the
    // coroutine has ended. It requires the HUD, an active preview and an unchanged version.
    auto stillValid = [self, version] {
        GamePanel* hud = self.get();
        engine::GameObject* preview = hud ? hud->PreviewPanel.get() : nullptr;
        return hud && preview && preview->activeInHierarchy() && version == hud->progressPreviewVersion;
    };
    if (!stillValid()) co_return;
    // The preview stays open here; closing it takes a later ShowPreviewPanel(false).
    AdsRuleManager::TryShowInterstitial(AdStage::GameWinDownLoadImage, stillValid);
}

}  // namespace game
