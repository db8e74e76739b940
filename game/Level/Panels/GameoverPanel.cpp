/*
 * Offers a lost level's revive for coins, an advert or a privilege, and a free one during
 * onboarding. On enable it sets the buttons, pauses the level clock and passes to the final panel
 * when no way is open. Clicks travel as names through one event to OnClickclearResurrection, which
 * picks the way; Revive then commits the payment, the grant and the use of PROP::GO3 before it
 * touches the dock, the layers, the music or the clock. The free revive has its own coroutine and
 * pays nothing. Both paths and OnDisable release the clock through the same flag.
 */
#include "game/Level/Panels/GameoverPanel.h"

#include "game/Audio/Audio.h"
#include "game/Core/Cache.h"
#include "game/Core/EventManager.h"
#include "game/Economy/UserAssetsClaimJournal.h"
#include "game/Economy/UserAssetsController.h"
#include "game/Gifts/CurrencyItemsController.h"
#include "game/ImagePacks/ImagePackRoleInfoView.h"
#include "game/Level/Director/GameManager.h"
#include "game/Level/Dock/Inventory.h"
#include "game/Level/Director/LevelFlow.h"
#include "game/Level/Panels/MoveArrowUnlockImage.h"
#include "game/Locale/LocaleManager.h"
#include "game/Onboarding/OnboardingAttempt.h"
#include "game/Onboarding/OnboardingLocalization.h"
#include "game/UI/Buttons/OnboardingTarget.h"
#include "game/Store/RewardedAdManager.h"
#include "game/Store/ToStoreAlertPanel.h"
#include "game/UI/Layers/Pages.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/events/Delegate.h"
#include "engine/log/Debug.h"
#include "engine/render/Screen.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"

#include <fmt/format.h>

#include <cmath>
#include <stdexcept>

namespace game {

namespace {

// These names are what the click event carries, and OnClickclearResurrection compares against them
// to pick the way. Revive also hands the name to HandleGameRestart and to the log.
constexpr const char* kCoin = "reviveCoinButtonAddBlock";
constexpr const char* kAd = "reviveADButtonAddBlock";
constexpr const char* kVip = "reviveJINPIAOButtonAddBlock";
constexpr const char* kGem = "reviveDiamondButtonAddBlock";

bool Interactable(const engine::Ref<engine::Button>& button) {
    // An unset button counts as unusable, so a layout that lacks one of the ways can still lead to
    // the final panel.
    const engine::Button* b = button.get();
    return b && b->interactable();
}

void SetInteractable(const engine::Ref<engine::Button>& button, bool on) {
    if (engine::Button* b = button.get()) b->SetInteractable(on);
}

// The level counter that the panel raises once more after a revive of that way.
int* ReviveCounter(UseRewardWay way) {
    switch (way) {
        case UseRewardWay::COIN:
            return &Cache::Game_cache::small_revive_prop_times_with_coin;
        case UseRewardWay::WATCH_AD:
            return &Cache::Game_cache::small_revive_prop_times_with_ads;
        case UseRewardWay::VIP:
            return &Cache::Game_cache::small_revive_prop_times_with_vip;
        default:
            // Other ways have no counter, and Revive skips the count on null.
            return nullptr;
    }
}

}  // namespace

void GameoverPanel::Awake() {
    const CurrencyItemsModel* item = CurrencyItemsController::GetCurrencyItemsConfig(0);
    // The price is read once and kept: the labels, the check on a click and the payment in Revive
    // all use this one number.
    price = item ? item->Price : 0;
    const std::string label = "×" + std::to_string(price);
    if (engine::Text* coin = tmpCoin.get()) coin->SetText(label);
    if (engine::Text* gem = tmpGem.get()) gem->SetText(label);
}

void GameoverPanel::Start() {
    // The buttons share one event, each raising its own name, so the choice of a way stays in a
    // single method. The listeners reach the panel through a Ref and do nothing once it is gone.
    reviveClicked_ = std::make_shared<engine::Event<std::string>>();
    reviveClicked_->Subscribe(engine::Bind<&GameoverPanel::OnClickclearResurrection>(this));
    engine::Ref<GameoverPanel> self(this);
    for (auto [button, name] :
         {std::pair{&reviveCoinButtonAddBlock, kCoin}, std::pair{&reviveADButtonAddBlock, kAd},
          std::pair{&reviveJINPIAOButtonAddBlock, kVip}, std::pair{&reviveDiamondButtonAddBlock, kGem}}) {
        if (engine::Button* b = button->get())
            b->onClick().AddListener([self, name = std::string(name)] {
                if (GameoverPanel* panel = self.get()) panel->reviveClicked_->Raise(name);
            });
    }
    if (engine::Button* back = Returnbtn.get())
        back->onClick().AddListener([self] {
            if (GameoverPanel* panel = self.get()) panel->ShowSureQuitPanel();
        });
}

void GameoverPanel::OnEnable() {
    // InitBtn must run before the tutorial's set-up: it sets the coin button by the uses left, and
    // the tutorial then switches that button on for the free revive. The other way round, the free
    // revive could end up disabled.
    InitBtn();
    ConfigureTutorialRevive();
    // The flag keeps one subscription per showing. The tutorial's label takes its text inside the
    // subscribed method, so a change of language reaches it while the panel is open.
    if (!localeSubscribed_) {
        LocaleManager::OnLocaleChanged.Subscribe(engine::Bind<&GameoverPanel::ConfigureTutorialRevive>(this));
        localeSubscribed_ = true;
    }
    level_flow::PauseBgm();
    EventManager::PauseClock(this);
    // The hold is noted before the checks below, so a hand-over that disables the panel in the
    // middle of this method finds it and gives it back.
    clockHeld_ = true;
    CheckItemFull();
    // Each of the two checks may hand over to the final panel and hide this one. Going on would
    // play the loss sound and start animations for a hidden panel.
    if (!gameObject()->activeInHierarchy()) return;
    CheckButtonInteractableItem();
    if (!gameObject()->activeInHierarchy()) return;
    // PlayButtonTween reads whether a button can be pressed, so it comes after everything that
    // decides this.
    for (auto* button : {&reviveCoinButtonAddBlock, &reviveADButtonAddBlock, &reviveJINPIAOButtonAddBlock,
                         &reviveDiamondButtonAddBlock})
        PlayButtonTween(button->get());
    LoseCartoon().BindTo(this).Forget();
    level_flow::PauseBgm();
    level_flow::PlaySound(&Audio::gameOverAudio);
    if (MoveArrowUnlockImage* strip = moveArrowUnlockImage.get()) {
        // The list is copied, and an unset one becomes an empty list.
        const auto items = Cache::Game_cache::imgPackDatas ? *Cache::Game_cache::imgPackDatas
                                                           : std::vector<ImgPackageItem>{};
        strip->ShowImages(items).BindTo(strip).Forget();
    }
    if (ImagePackRoleInfoView* role = imagePackRoleInfoView.get())
        role->SetData(Cache::Game_cache::current_ImagePackGameId.value_or(""));
    ConfigureTutorialRevive();
}

void GameoverPanel::OnDisable() {
    if (localeSubscribed_) {
        LocaleManager::OnLocaleChanged.Unsubscribe(
            engine::Bind<&GameoverPanel::ConfigureTutorialRevive>(this));
        localeSubscribed_ = false;
    }
    RestoreTutorialRevive();
    // Each screen holds its own pause of the level clock: a hand-over to the final panel lets this
    // one go (the final panel holds its own).
    ReleaseClock();
}

void GameoverPanel::ReleaseClock() {
    // A revive releases the clock and the panel's OnDisable does so too; whichever comes second
    // finds the flag cleared and does nothing, so one pause is matched by one resume.
    if (!clockHeld_) return;
    clockHeld_ = false;
    EventManager::ResumeClock(this);
}

void GameoverPanel::InitBtn() {
    // Only the uses left count here, not the coins owned: with uses left but too few coins the
    // button stays active, and the click leads to the store alert.
    SetInteractable(reviveCoinButtonAddBlock,
                    UserAssetsController::GetItemsCanUseTimes(PROP::GO3, UseRewardWay::COIN) > 0);
    SetInteractable(reviveADButtonAddBlock,
                    UserAssetsController::GetItemsCanUseTimes(PROP::GO3, UseRewardWay::WATCH_AD) > 0);
    SetInteractable(reviveJINPIAOButtonAddBlock,
                    UserAssetsController::GetItemsCanUseTimes(PROP::GO3, UseRewardWay::VIP) > 0);
}

void GameoverPanel::HandOver() {
    // Without the layer manager neither step happens and the revive panel stays.
    Pages* pages = Pages::Instance();
    if (!pages) return;
    pages->Open(LAYERS::FinallyGameoverPanel);
    // At once: the revive panel never shows when no way is left.
    pages->Hide(LAYERS::GameoverPanel, true);
}

void GameoverPanel::CheckItemFull() {
    const Inventory* dock = Inventory::Existing();
    // The revive works by the dock's undo, so a missing dock counts as one that cannot undo. The
    // free onboarding revive keeps the panel open in either case.
    const bool canUndo = dock && dock->CanUseFunction1ToRevive();
    if (!OnboardingAttempt::CanFreeRevive() && !canUndo) HandOver();
}

void GameoverPanel::CheckButtonInteractableItem() {
    if (OnboardingAttempt::CanFreeRevive()) return;
    // One usable button of these three is enough to stay; the free revive needs none of them.
    if (Interactable(reviveCoinButtonAddBlock) || Interactable(reviveADButtonAddBlock) ||
        Interactable(reviveJINPIAOButtonAddBlock))
        return;
    HandOver();
}

void GameoverPanel::PlayButtonTween(engine::Button* button) {
    if (!button) return;
    engine::Transform* t = button->transform();
    // Old tweens are killed and the size is reset before the test, so a button that has become
    // unusable does not stay frozen in mid-pulse, and a usable one pulses between 1 and 1.05 on
    // every showing.
    engine::Tweens::Kill(t);
    t->SetLocalScale(glm::vec3(1.0f));
    if (!button->interactable()) return;
    engine::DOScale(t, 1.05f, 0.8f).SetEase(engine::Ease::InOutQuad).SetLoops(-1, engine::LoopType::Yoyo);
}

engine::Task<void> GameoverPanel::LoseCartoon() {
    if (engine::RectTransform* window = losewindow.get()) {
        glm::vec3 at = window->localPosition();
        // The window starts one screen height up and slides to 0, with a slight overshoot from
        // OutBack. The percentage starts counting only after the slide has ended.
        at.y = static_cast<float>(engine::Screen::height());
        window->SetLocalPosition(at);
        engine::Tween slide = engine::DOLocalMoveY(window, 0.0f, 0.5f).SetEase(engine::Ease::OutBack);
        auto wait = slide.AsyncWaitForKill();
        co_await wait;
    }
    // Experience of 50 out of 60 is 83.3 percent, floored to 83. A sub-level without a positive
    // experience total gives 0, which avoids the division.
    const int target =
        Cache::Game_cache::SubLevelExp > 0
            ? static_cast<int>(std::floor(static_cast<double>(Cache::Game_cache::AccumulateEliminationExp) /
                                          Cache::Game_cache::SubLevelExp * 100.0))
            : 0;
    engine::Ref<GameoverPanel> self(this);
    // The count starts at the number shown last, which the panel keeps in value: after 40, a new
    // target of 83 runs from 40 to 83 within one second. The callback asks the Ref on each step
    // because the tween may outlast the panel.
    engine::Tweens::Virtual(
        static_cast<float>(value), static_cast<float>(target), 1.0f,
        [self](float v) {
            GameoverPanel* panel = self.get();
            if (!panel) return;
            panel->value = static_cast<int>(std::lround(v));
            engine::Text* percent = panel->Percent.get();
            if (!percent) return;
            if (Cache::Game_cache::mode == Gamemode::BlackHolemode)
                percent->SetText("Are you sure you want to exit?");
            else
                percent->SetText("Only " + std::to_string(panel->value) + "% away form obtaining it.");
        })
        .SetEase(engine::Ease::OutSine)
        .SetTarget(this);
}

void GameoverPanel::ConfigureTutorialRevive() {
    // This method is called again on a change of language and after a free revive, so it must
    // stand repetition. When no free revive is on offer it puts the normal button back.
    if (!OnboardingAttempt::CanFreeRevive()) {
        RestoreTutorialRevive();
        return;
    }
    engine::Button* coin = reviveCoinButtonAddBlock.get();
    if (!coin) return;
    coin->SetInteractable(true);
    // The label is built once and kept; later calls only renew its text and show it.
    if (!tutorialReviveLabel) {
        engine::RectTransform* rect =
            engine::UIFactory::CreateStretched("TutorialFreeLabel", coin->transform(), {12, 8, 12, 8});
        auto* label = rect->gameObject()->AddComponent<engine::Text>();
        // The tutorial's own font is not among the built-in assets; the price label's font stands in.
        if (engine::Text* priceLabel = tmpCoin.get()) label->SetFont(priceLabel->font());
        label->SetColor(engine::Color::white());
        label->SetFontSize(34);
        label->SetEnableAutoSizing(true);
        label->SetFontSizeMin(22);
        label->SetFontSizeMax(34);
        label->SetAlignment(engine::TextAlignment::Center);
        label->SetRaycastTarget(false);
        tutorialReviveLabel = label;
    }
    engine::Transform* button = coin->transform();
    for (int i = 0; i < button->childCount(); ++i) {
        engine::GameObject* child = button->GetChild(i)->gameObject();
        if (child == tutorialReviveLabel->gameObject()) continue;
        const int id = child->GetInstanceID();
        // Only the first visit records whether a child was active. On a repeat call the child is
        // already hidden, and recording it again would store false, so the price would stay hidden
        // after the restore.
        if (!tutorialButtonChildren.count(id)) tutorialButtonChildren[id] = {child, child->activeSelf()};
        child->SetActive(false);
    }
    tutorialReviveLabel->SetText(OnboardingLocalization::Get("FreeRevive"));
    tutorialReviveLabel->gameObject()->SetActive(true);
    OnboardingTarget::Bind(coin, "revive");
}

void GameoverPanel::RestoreTutorialRevive() {
    // The label is only hidden, ready for the next use. Each child gets its recorded state back,
    // children that are gone are skipped, and the cleared map lets the next set-up record fresh
    // states. With nothing recorded the call changes no child.
    if (engine::Text* label = tutorialReviveLabel.get()) label->gameObject()->SetActive(false);
    for (auto& [id, entry] : tutorialButtonChildren)
        if (engine::GameObject* child = entry.first.get()) child->SetActive(entry.second);
    tutorialButtonChildren.clear();
}

void GameoverPanel::ShowSureQuitPanel() {
    Pages* pages = Pages::Instance();
    if (!pages) return;
    pages->Open(LAYERS::FinallyGameoverPanel);
    pages->Hide(LAYERS::GameoverPanel);
}

void GameoverPanel::OnClickclearResurrection(const std::string& name) {
    // While the free revive is under way every click is ignored, so no paid revive can start
    // beside it.
    if (tutorialReviving) return;
    // The free revive is tested before the coins, so a player with too few coins still gets it and
    // is not sent to the store.
    if (name == kCoin && OnboardingAttempt::CanFreeRevive()) {
        TutorialRevive().BindTo(this).Forget();
        return;
    }
    level_flow::PlaySound(&Audio::normalClickAudio);
    if (name == kCoin) {
        // Too few coins open the store alert and end the click here; nothing is spent and this
        // panel is not hidden.
        if (UserAssetsController::GetUserAssetsCurrencyDatas(CURRENCY::COIN) < price) {
            if (Pages* pages = Pages::Instance())
                pages->Open(LAYERS::ToStoreAlertPanel, true, false, {}, [](engine::Transform* layer) {
                    if (auto* alert = layer->gameObject()->GetComponent<ToStoreAlertPanel>())
                        alert->SetData(CURRENCY::COIN, {}, false);
                });
            return;
        }
        Revive(name, GetRewardWay::COIN, UseRewardWay::COIN);
    } else if (name == kAd) {
        engine::Ref<GameoverPanel> self(this);
        RegisterAdvertGrant();  // registered at start-up too, for a grant left by a stopped run
        RewardedAdGrant grant{kAdvertGrantKind, ""};
        // The outcome is taken out before the grant is moved into the call, because the callback
        // still needs it.
        auto outcome = grant.outcome;
        RewardedAdManager::ShowRewardedAd(
            [self, name, outcome](AdStatus status, const std::string& message, double rewardAmount) {
                engine::Debug::Log(fmt::format("调用广告回调状态: {0}, 信息: {1}, 奖励金额: {2}",
                                               static_cast<int>(status), message, rewardAmount));
                // A completed advert is not enough by itself: TakePresentation must also agree
                // before the revive goes on.
                if (status != AdStatus::Completed || !outcome->TakePresentation()) return;
                GameoverPanel* panel = self.get();
                // If the panel was closed during the advert, no revive follows. Otherwise the last
                // argument tells Revive that the prop has already been granted, so it is only used
                // and not added a second time.
                if (panel && panel->isActiveAndEnabled())
                    panel->Revive(name, GetRewardWay::AD, UseRewardWay::WATCH_AD, true);
            },
            AdStage::Default, "Revive", std::move(grant));
    } else if (name == kVip) {
        // Without the privilege the click opens the VIP layer and no revive takes place.
        if (UserAssetsController::HasPrivilege(
                std::string(engine::json::EnumName(Privilege::FreeNoAdsRevive)))) {
            Revive(name, GetRewardWay::VIP, UseRewardWay::VIP);
        } else if (Pages* pages = Pages::Instance()) {
            pages->Open(LAYERS::VIP);
        }
    }
}

void GameoverPanel::RegisterAdvertGrant() {
    RewardedAdGrants::RegisterKind(kAdvertGrantKind, [](const std::string&, std::string&) {
        // The flag is read as soon as the call returns, so the answer has to arrive within the
        // call. Without a positive answer the grant is reported as NotSaved.
        bool granted = false;
        UserAssetsController::AddUserAssetsPropDatas(PROP::GO3, 1, GetRewardWay::AD,
                                                     [&granted](bool ok) { granted = ok; });
        return granted ? RewardedAdGrants::Paid::Paid : RewardedAdGrants::Paid::NotSaved;
    });
}

void GameoverPanel::Revive(const std::string& name, GetRewardWay grantWay, UseRewardWay useWay,
                           bool alreadyGranted) {
    // The revive is the dock's undo: while gifts are still leaving the dock it would refuse, so the
    // revive keeps the panel and costs nothing (an advert's prop stays in stock). An empty dock (a
    // loss by the clock) still revives with the clock's extra minute.
    if (const Inventory* dock = Inventory::Existing(); dock && dock->IsReturning()) {
        engine::Debug::LogWarning("[GameoverPanel] The revive " + name +
                                  " is refused: the dock cannot give gifts back now; nothing was paid");
        return;
    }
    // Only the coin way has a price; for the others this is 0 and the spending step is skipped.
    const int coins = useWay == UseRewardWay::COIN ? price : 0;
    // The payment, the revive prop's grant and its use are saved together or not at all.
    const bool committed = UserAssetsClaimJournal::Apply([&] {
        if (coins > 0) {
            bool spent = false;
            UserAssetsController::UseUserAssetsCurrencyDatas(CURRENCY::COIN, coins, UseRewardWay::NONE,
                                                             [&spent](bool ok) { spent = ok; });
            // Throwing leaves the block at once, so a failed payment is never followed by a grant,
            // nor a failed grant by a use.
            if (!spent) throw std::runtime_error("the revive's coins could not be spent");
        }
        // For an advert this starts as true: the grant step is skipped and only the use remains.
        bool granted = alreadyGranted, used = false;
        if (!alreadyGranted)
            UserAssetsController::AddUserAssetsPropDatas(PROP::GO3, 1, grantWay,
                                                         [&granted](bool ok) { granted = ok; });
        if (!granted) throw std::runtime_error("the revive prop could not be granted");
        UserAssetsController::UseUserAssetsPropDatas(PROP::GO3, 1, useWay, [&used](bool ok) { used = ok; });
        if (!used) throw std::runtime_error("the revive prop could not be used");
    });
    if (!committed) {
        engine::Debug::LogError("[GameoverPanel] The revive " + name +
                                " could not be saved; nothing was paid");
        return;
    }
    // From here on the payment is committed, so the level may change. Doing any of this earlier
    // could give gifts back for a revive that was not saved.
    if (coins > 0) EventManager::CurrencyClicked();
    if (Inventory* dock = Inventory::Existing()) dock->Function1Clicked();
    if (Pages* pages = Pages::Instance()) pages->Hide(LAYERS::GameoverPanel);
    level_flow::ResumeBgm();
    if (GameManager* director = GameManager::Existing()) director->HandleGameRestart(name);
    // The clock is released here without relying on when the hidden panel gets its OnDisable.
    ReleaseClock();
    if (int* counter = ReviveCounter(useWay)) ++*counter;
}

engine::Task<void> GameoverPanel::TutorialRevive() {
    // BeginRevive may refuse, and then nothing has been changed yet that would need undoing.
    if (tutorialReviving || !OnboardingAttempt::BeginRevive()) co_return;
    tutorialReviving = true;
    SetInteractable(reviveCoinButtonAddBlock, false);
    bool success = false;
    // The attempt's number is noted before the wait. If it has changed afterwards, the result
    // belongs to an older attempt and must neither restart the level nor finish the new one.
    const int version = OnboardingAttempt::Version;
    engine::Ref<GameoverPanel> self(this);
    if (Inventory* dock = Inventory::Existing()) {
        engine::Task<bool> revive = dock->ReviveForOnboarding();
        success = co_await revive;
    }
    // The panel may have gone during the wait, so from here on it is reached only through the Ref.
    // Without a dock, success stays false and the panel is not closed.
    GameoverPanel* panel = self.get();
    if (panel && OnboardingAttempt::Version == version && success) {
        if (GameManager* director = GameManager::Existing()) director->HandleGameRestart("OnboardingFree");
        if (Pages* pages = Pages::Instance()) pages->Hide(LAYERS::GameoverPanel);
        level_flow::ResumeBgm();
        panel->ReleaseClock();
    }
    // The attempt is told the result even when the panel is gone or the revive failed, as long as
    // it is still the same attempt.
    if (OnboardingAttempt::Version == version) OnboardingAttempt::FinishRevive(success);
    if (panel) {
        // The flag is cleared whatever the result, since a flag left set would block every later
        // click. A panel still showing then sets its coin button up again, free or with its price,
        // as the attempt now allows.
        panel->tutorialReviving = false;
        if (panel->isActiveAndEnabled()) panel->ConfigureTutorialRevive();
    }
}

}  // namespace game
