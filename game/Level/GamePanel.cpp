#include "game/Level/GamePanel.h"

#include "game/Core/EventManager.h"
#include "game/Level/ObjectHighlight.h"
#include "game/Level/Tip.h"
#include "game/Onboarding/GameplayPause.h"
#include "game/Store/InterstitialAdManager.h"
#include "game/Store/RewardedAdManager.h"

#include "engine/core/Application.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/events/Delegate.h"

namespace game {

namespace {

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
    if (ObjectHighlight* picker = ObjectHighlight::Instance()) picker->isPause = !live;
    // The advert countdown reads this once per second of active play when the advert rules arrive.
    if (live && !GameplayPause::TimersPaused()) {
        adPlayingSeconds += engine::Time::deltaTime();
        adCheckSeconds += engine::Time::deltaTime();
        if (adCheckSeconds >= 1) adCheckSeconds = 0;
    }
}

void GamePanel::Opentip(const std::string& text, int slot) {
    engine::Ref<engine::GameObject>* holder = slot == 1 ? &Fun1tip : slot == 2 ? &Fun2tip : &currencytip;
    if (holder->get()) return;  // that slot's tip is still open
    engine::GameObject* tip = engine::Templates::Instantiate(Tipwindow, transform());
    if (!tip) return;
    tip->transform()->SetLocalPosition({0, -550, 0});
    *holder = tip;
    if (auto* bubble = tip->GetComponent<Tip>()) bubble->str = text;
}

}  // namespace game
