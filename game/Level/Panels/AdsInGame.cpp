/*
 * Runs a countdown while the panel is enabled and asks for an interstitial when it reaches zero.
 * Each start first checks that an advert could show and closes the panel otherwise. Disabling the
 * panel or taking the no-ads offer cancels the running routine through its token source. The offer
 * also sets a stopped flag, which the closing of the buy screen reads to decide between closing
 * the panel and counting again.
 */
#include "game/Level/Panels/AdsInGame.h"

#include "game/Economy/UserAssetsController.h"
#include "game/Store/AdsRuleManager.h"
#include "game/Store/InterstitialAdManager.h"
#include "game/Store/RewardedAdManager.h"
#include "game/UI/Layers/Pages.h"

#include "engine/async/Async.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/object/Exceptions.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/Text.h"

namespace game {

void AdsInGame::Start() {
    engine::Ref<AdsInGame> self(this);
    if (engine::Button* noAds = noADsButton.get())
        noAds->onClick().AddListener([self] {
            if (AdsInGame* ads = self.get()) ads->NoADsClick();
        });
}

void AdsInGame::OnEnable() {
    Countdown();
}

void AdsInGame::OnDisable() {
    StopRoutines();
}

void AdsInGame::StopRoutines() {
    if (routines_) routines_->Cancel();
    routines_.reset();
}

void AdsInGame::Close() {
    if (Pages* pages = Pages::Instance(); pages && pages->IsLayerActive(LAYERS::COUNTDOWN))
        pages->Hide(LAYERS::COUNTDOWN, true);
    else
        gameObject()->SetActive(false);
}

void AdsInGame::Countdown() {
    // Cancels any earlier routine first, so two countdowns never run side by side.
    StopRoutines();
    stopped_ = false;
    if (!AdsRuleManager::CanShowInterstitial(AdStage::AdCountDown) || !InterstitialAdManager::AnyReady() ||
        InterstitialAdManager::AnyShowing() || RewardedAdManager::AnyBusy()) {
        Close();
        return;
    }
    ShowNumber(countdown);
    routines_ = std::make_shared<engine::CancellationTokenSource>();
    CountdownRoutine(countdown, routines_->Token()).BindTo(this).Forget();
}

void AdsInGame::ShowNumber(int number) {
    // Recorded before the image check, so Shown() follows the count even without a picture.
    shown_ = number;
    engine::Image* image = numberImg.get();
    if (!image) return;
    if (auto sprite = engine::SpriteLibrary::GetShared(numberAtlas + "/" + std::to_string(number)))
        image->SetSprite(sprite);
}

engine::Task<void> AdsInGame::CountdownRoutine(int from, engine::CancellationToken token) {
    int value = from;
    try {
        while (value > 0) {
            ShowNumber(value);
            co_await engine::Delay(1.0, engine::Clock::Game, token);
            --value;
        }
    } catch (const engine::OperationCanceledException&) {
        // Leaves before the advert request below, so a cancelled countdown shows no interstitial.
        co_return;
    }
    // Closing may cancel the token through OnDisable, but no delay is left to notice it, so the
    // request still follows.
    Close();
    AdsRuleManager::TryShowInterstitial(AdStage::AdCountDown, {});
}

void AdsInGame::NoADsClick() {
    if (Pages* pages = Pages::Instance()) pages->Open(LAYERS::BUY_PACKAGE);
    StopRoutines();
    stopped_ = true;
}

void AdsInGame::ShowAdContinue() {
    Countdown();
}

void AdsInGame::Effect(float duration) {
    engine::Text* text = countdownText.get();
    if (!text) return;
    // Drops the earlier pulse, which loops without end, so repeated calls do not stack.
    engine::Tweens::Kill(text->transform());
    engine::DOScale(text->transform(), 1.3f, duration).SetLoops(-1, engine::LoopType::Yoyo);
}

void AdsInGame::OnBuyPackageClosed() {
    // Ignores a buy screen that closes when the offer had not stopped the countdown.
    if (!stopped_ || !isActiveAndEnabled()) return;
    if (UserAssetsController::HasPrivilege("NoMandatoryAds")) {
        stopped_ = false;
        Close();
        return;
    }
    // Counts again from the full number, not from where it stopped, and repeats the advert checks.
    ShowAdContinue();
}

void AdsInGameResume::OnDisable() {
    if (AdsInGame* ads = countdown.get()) ads->OnBuyPackageClosed();
}

}  // namespace game
