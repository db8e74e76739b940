/*
 * Decides frame by frame whether the level can be played and holds back gift picking while it
 * cannot. Event subscriptions live from enable to disable: the scene-loaded event resets the
 * counters and sets isload, which Update waits for, and the clock events flip the pause flag that
 * the gameplay test reads. The same test gates the count of active play seconds. The progress
 * preview is a coroutine that shares the two background frames and a version counter with
 * ShowPreviewPanel, and its overlay blocks gameplay like the other screens.
 */
#include "game/Level/GamePanel.h"

#include "game/Core/EventManager.h"
#include "game/Level/ObjectHighlight.h"
#include "game/Level/Tip.h"
#include "game/Onboarding/GameplayPause.h"
#include "game/Store/InterstitialAdManager.h"
#include "game/Store/RewardedAdManager.h"

#include "engine/async/Async.h"
#include "engine/core/Application.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/events/Delegate.h"
#include "engine/log/Debug.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Image.h"

#include <fmt/format.h>

namespace game {

namespace {

// A null reference reads as hidden, so an absent screen never blocks play, while an absent
// FunctionPanel does.
bool Shown(const engine::Ref<engine::GameObject>& screen) {
    const engine::GameObject* go = screen.get();
    return go && go->activeSelf();
}

}  // namespace

void GamePanel::OnEnable() {
    EventManager::OnAfterSceneLoading.Subscribe(engine::Bind<&GamePanel::AfterSceneLoading>(this));
    EventManager::OnPauseClock.Subscribe(engine::Bind<&GamePanel::PauseAdClock>(this));
    EventManager::OnResumeClock.Subscribe(engine::Bind<&GamePanel::ResumeAdClock>(this));
}

// Each Unsubscribe repeats the binding made in OnEnable; keep the two lists paired when adding an
// event.
void GamePanel::OnDisable() {
    EventManager::OnAfterSceneLoading.Unsubscribe(engine::Bind<&GamePanel::AfterSceneLoading>(this));
    EventManager::OnPauseClock.Unsubscribe(engine::Bind<&GamePanel::PauseAdClock>(this));
    EventManager::OnResumeClock.Unsubscribe(engine::Bind<&GamePanel::ResumeAdClock>(this));
}

void GamePanel::AfterSceneLoading() {
    isClockPaused = false;
    adPlayingSeconds = 0;
    adCheckSeconds = 0;
    if (engine::GameObject* bar = FunctionPanel.get()) bar->SetActive(true);
    if (engine::GameObject* preview = PreviewPanel.get()) preview->SetActive(false);
    // Until this is set, Update neither counts time nor touches the picker's pause flag.
    isload = true;
}

bool GamePanel::CanInteractWithGameplay() const {
    if (!Shown(FunctionPanel)) return false;
    if (const AngelStarManager* star = AngelStar.get(); star && star->IsOfferOpen()) return false;
    for (const engine::Ref<engine::GameObject>* screen :
         {&PurchasePanel, &CompletePanel, &GameoverPanel, &SetPanel, &PointsSettlementPanel, &SPGameoverPanel,
          &BuyPackLayer, &HeartStoreLayer, &ShopUI, &VipStoreLayer, &CountDown, &noMoreGridsPanel, &JIESUANER,
          &EelementLevelNotEnoughFail, &ElementUpgradePanel, &UserProfilePanel, &GiftTurnRewardPanel,
          &PreviewPanel})
        if (Shown(*screen)) return false;
    return true;
}

bool GamePanel::IsGameplayActive() const {
    return isload && !isClockPaused && engine::Application::isFocused() && engine::Time::timeScale() > 0 &&
           !GameplayPause::FullPaused() && CanInteractWithGameplay() &&
           !InterstitialAdManager::AnyShowing() && !RewardedAdManager::AnyBusy();
}

void GamePanel::Update() {
    if (!isload) return;
    const bool live = IsGameplayActive();
    // Written every frame, so a pause set on the picker elsewhere is overwritten here.
    if (ObjectHighlight* picker = ObjectHighlight::Instance()) picker->isPause = !live;
    // The advert countdown reads this once per second of active play when the advert rules arrive.
    if (live && !GameplayPause::TimersPaused()) {
        adPlayingSeconds += engine::Time::deltaTime();
        adCheckSeconds += engine::Time::deltaTime();
        // The overshoot is dropped: 0.98 + 0.05 gives 1.03 and restarts at 0, while
        // adPlayingSeconds keeps the full 1.03.
        if (adCheckSeconds >= 1) adCheckSeconds = 0;
    }
}

void GamePanel::Opentip(const std::string& text, int slot) {
    // Any slot other than 1 or 2 falls to the currency tip. A text that arrives while its slot is
    // taken is discarded, not queued.
    engine::Ref<engine::GameObject>* holder = slot == 1 ? &Fun1tip : slot == 2 ? &Fun2tip : &currencytip;
    if (holder->get()) return;  // that slot's tip is still open
    engine::GameObject* tip = engine::Templates::Instantiate(Tipwindow, transform());
    if (!tip) return;
    tip->transform()->SetLocalPosition({0, -550, 0});
    *holder = tip;
    if (auto* bubble = tip->GetComponent<Tip>()) bubble->str = text;
}

// ---- the progress preview ------------------------------------------------------------------------------

void GamePanel::ShowPreviewPanel(bool v) {
    // Only hiding changes the version; ShowNextProgress raises it itself after showing the
    // overlay.
    if (!v) ++progressPreviewVersion;
    if (engine::GameObject* preview = PreviewPanel.get()) preview->SetActive(v);
}

engine::Task<void> GamePanel::SkipCurrentClip() {
    engine::Debug::Log("[GamePanel] SkipCurrentClip called");
    co_return;
}

// Fades the mask to half opacity or to clear over one second; without a mask it completes at once.
engine::Task<void> GamePanel::AnimateBlurBackground(bool v) {
    engine::RawImage* mask = imageGlassMask.get();
    if (!mask) co_return;
    engine::Tween fade = engine::DOFade(mask, v ? 0.5f : 0.0f, 1.0f).SetLink(this);
    co_await fade;
    // The frame's own blur follows once the media frames can blur.
}

// The parameters are taken by value because the coroutine outlives the call's arguments across its
// waits. With a picture transition the waits add up to at most 10 + 5 + 10 = 25 seconds, with a
// video to 20.
engine::Task<void> GamePanel::ShowNextProgress(ImgPackageItem item,
                                               std::optional<SlideTransition> slideTransition) {
    const bool isVideo = slideTransition && slideTransition->Type &&
                         slideTransition->Type->Number() == static_cast<int>(SlideTransitionType::Video);
    const std::string url = item.UrlFile ? item.UrlFile->url : std::string();
    engine::Debug::Log(fmt::format(
        "[GamePanel] ShowNextProgress - Start showing next progress {0} {1} {2} {3}", item.Id, url,
        slideTransition && slideTransition->Type ? std::to_string(slideTransition->Type->Number()) : "",
        slideTransition ? slideTransition->Value.value_or("") : ""));
    if (engine::GameObject* countDown = CountDown.get()) countDown->SetActive(false);
    ShowPreviewPanel(true);
    // This run's number; a later run or a hide raises the counter, so the two then differ.
    const int version = ++progressPreviewVersion;
    engine::Ref<GamePanel> self = this;
    if (ImageFrame* current = imageFrameBG.get()) {
        engine::Task<bool> finished = current->AwaitVideoFinished(10);
        co_await finished;
        engine::Debug::Log("[GamePanel] Current background video finished");
    }
    // The panel may be destroyed during a wait, so self is tested before any member is used again.
    if (!self) co_return;
    if (!isVideo) {
        // The next frame comes to the front and becomes the background.
        if (ImageFrame* next = imageFrameNextBG.get()) {
            next->gameObject()->SetActive(true);
            // Waiting before the reorder gives the frame time to prepare behind the current one;
            // the result is ignored, so a timeout still brings it forward.
            engine::Task<bool> prepared = next->AwaitVideoPrepared(5);
            co_await prepared;
            if (!self) co_return;
            next->transform()->SetAsLastSibling();
            // Swapped before the last wait, so imageFrameBG already names the front frame while
            // its video plays.
            std::swap(imageFrameBG, imageFrameNextBG);
            engine::Task<bool> finished = next->AwaitVideoFinished(10);
            co_await finished;
        }
    } else if (ImageFrame* current = imageFrameBG.get()) {
        engine::Debug::Log("[GamePanel] Playing slide transition video: " +
                           slideTransition->Value.value_or(""));
        engine::Task<bool> finished = current->AwaitVideoFinished(10);
        co_await finished;
        engine::Debug::Log("[GamePanel] Slide transition video finished: " +
                           slideTransition->Value.value_or("") + ", now showing next image " + url);
        engine::Debug::Log("[GamePanel] Next image video finished: " + url + ", slide transition complete");
    }
    // self comes first: the version is a member and can't be read once the panel is gone.
    if (!self || version != progressPreviewVersion) co_return;
}

}  // namespace game
