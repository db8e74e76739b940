/*
 * Sells energy for coins, gems or a watched advert and shows the countdown to the next regenerated
 * energy. Coin and gem clicks check the balance, then go through BuyEnergy, which pays and grants
 * in one claim before ShowEnergyLine presents the result; advert energy is paid by a registered
 * grant and only presented from the click's callback. OnEnable starts the timer pause and the
 * locale subscription, and OnDisable ends both. Update follows the tutorial state and renews the
 * hint once a second. During the tutorial a free label replaces the price display, whose earlier
 * visibility is remembered and put back.
 */
#include "game/Store/HeartStoreLayer.h"

#include "game/Audio/Audio.h"
#include "game/Core/EventManager.h"
#include "game/Economy/HeartPanel.h"
#include "game/Economy/NormalRewardModel.h"
#include "game/Economy/RewardPresentation.h"
#include "game/Economy/UserAssetsClaimJournal.h"
#include "game/Economy/UserAssetsController.h"
#include "game/Gifts/GameCommonController.h"
#include "game/Locale/LocaleManager.h"
#include "game/Locale/LocalizedText.h"
#include "game/Onboarding/GameplayPause.h"
#include "game/Onboarding/OnboardingEnergy.h"
#include "game/Onboarding/OnboardingLocalization.h"
#include "game/UI/Buttons/OnboardingTarget.h"
#include "game/Store/RewardedAdGrants.h"
#include "game/Store/RewardedAdManager.h"
#include "game/Store/ToStoreAlertPanel.h"
#include "game/UI/Layers/Pages.h"
#include "game/UI/Toasts/ToastsManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/events/Delegate.h"
#include "engine/json/DateTime.h"
#include "engine/log/Debug.h"
#include "engine/storage/Storage.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>

namespace game {

namespace {

// An unset reference counts as hidden, so a missing root is simply recorded as not visible.
bool Visible(const engine::Ref<engine::GameObject>& ref) {
    engine::GameObject* go = ref.get();
    return go && go->activeSelf();
}

void SetVisible(const engine::Ref<engine::GameObject>& ref, bool visible) {
    if (engine::GameObject* go = ref.get()) go->SetActive(visible);
}

// Looks at direct children only and accepts either spelling of the name; null means that the
// screen has no such page.
engine::Transform* PageObject(const engine::Transform* screen) {
    for (int i = 0; i < screen->childCount(); ++i) {
        engine::Transform* child = screen->GetChild(i);
        const std::string& name = child->gameObject()->name();
        if (name == "PageObject" || name == "[PageObject]") return child;
    }
    return nullptr;
}

}  // namespace

// UpdateHint reads the regeneration stamp under this key, so the build stops if the two classes
// ever name different keys.
static_assert(std::string_view(HeartStoreLayer::LastRestoreEnergyTimeKey) ==
              HeartPanel::kLastRestoreEnergyTime);

void HeartStoreLayer::Awake() {
    // The buttons are wired once for the component's life; a second pass would add the listeners
    // again and one click would buy twice.
    if (wired_) return;
    wired_ = true;
    if (engine::Button* b = btnCoin.get()) {
        b->onClick().AddListener(engine::Bind<&HeartStoreLayer::OnClickCoin>(this));
        OnboardingTarget::Bind(b, "energy-restore");
    }
    if (engine::Button* b = btnBuy1000.get())
        b->onClick().AddListener(engine::Bind<&HeartStoreLayer::OnClickBuy1000>(this));
    if (engine::Button* b = btnAd.get())
        b->onClick().AddListener(engine::Bind<&HeartStoreLayer::OnClickAd>(this));
}

void HeartStoreLayer::OnEnable() {
    GameplayPause::Set(this, OnboardingPause::Timers);
    // IsTutorialWindowReady measures its settling time from here, so each opening starts the wait
    // afresh.
    openedAt = engine::Time::unscaledTime();
    LocaleManager::OnLocaleChanged.Subscribe(engine::Bind<&HeartStoreLayer::RefreshTutorialAppearance>(this));
    RefreshTutorialAppearance();
    lastUpdateTime = engine::Time::unscaledTime();
    UpdateHint();
}

void HeartStoreLayer::OnDisable() {
    GameplayPause::Release(this);
    LocaleManager::OnLocaleChanged.Unsubscribe(
        engine::Bind<&HeartStoreLayer::RefreshTutorialAppearance>(this));
    // The normal look is put back on closing, so the next opening records the true visibility of
    // the price roots and not the tutorial's hidden one.
    RestorePurchaseAppearance();
}

void HeartStoreLayer::Update() {
    // The protection can begin or end while the window is open, so the state is compared on each
    // frame and the look is rebuilt when the two differ.
    if (OnboardingEnergy::ProtectWindow() != tutorialAppearance) RefreshTutorialAppearance();
    // The countdown goes on unscaled time, so it runs while the level timers stand.
    const double now = engine::Time::unscaledTime();
    if (now - lastUpdateTime >= 1.0) {
        lastUpdateTime = now;
        UpdateHint();
    }
}

// Walks the layers from the last sibling, which is drawn on top, down to the first active one;
// this window is on top only if that one is its own transform. Inactive layers above it are passed
// over.
bool HeartStoreLayer::IsTopWindow() const {
    if (!isActiveAndEnabled()) return false;
    Pages* pages = Pages::Instance();
    if (!pages) return false;
    engine::Transform* root = pages->transform();
    for (int i = root->childCount() - 1; i >= 0; --i) {
        engine::Transform* child = root->GetChild(i);
        if (child->gameObject()->activeSelf()) return child == transform();
    }
    return false;
}

// Ready means on top, open for at least 0.4 seconds of unscaled time and no longer moving. A
// screen without a page object has no animation to wait for and counts as settled.
bool HeartStoreLayer::IsTutorialWindowReady() const {
    if (!IsTopWindow()) return false;
    if (engine::Time::unscaledTime() - openedAt < 0.4) return false;
    engine::Transform* page = PageObject(transform());
    return !(page && engine::Tweens::IsTweening(page));
}

bool HeartStoreLayer::IsTutorialReady() const {
    const engine::Button* coin = btnCoin.get();
    return IsTutorialWindowReady() && coin && coin->interactable();
}

void HeartStoreLayer::UseUnscaledWindowAnimation() {
    // The layer manager runs every window transition on unscaled time already; nothing to switch.
}

// Can be called repeatedly: it is run on enabling, on a change of language and from Update.
// Without protection, or without a label to show, it falls back to the normal look.
void HeartStoreLayer::RefreshTutorialAppearance() {
    engine::Text* free = onboardingFreeLabel.get();
    if (!OnboardingEnergy::ProtectWindow() || !free) {
        RestorePurchaseAppearance();
        return;
    }
    // Visibility is recorded only on the switch into the tutorial look. A later call, for example
    // after a change of language, would find both roots hidden already and would store that as
    // their normal state.
    if (!tutorialAppearance) {
        normalHeartVisible = Visible(onboardingHeartRoot);
        normalPriceVisible = Visible(onboardingPriceRoot);
        tutorialAppearance = true;
    }
    SetVisible(onboardingHeartRoot, false);
    SetVisible(onboardingPriceRoot, false);
    free->gameObject()->SetActive(true);
    free->SetText(OnboardingLocalization::Get("EnergyFree") + "\n" +
                  OnboardingLocalization::Get("EnergyAmount"));
}

void HeartStoreLayer::RestorePurchaseAppearance() {
    // Without a recorded state there is nothing to put back; going on would apply the default
    // false values and hide the roots.
    if (!tutorialAppearance) return;
    tutorialAppearance = false;
    if (engine::Text* free = onboardingFreeLabel.get()) free->gameObject()->SetActive(false);
    SetVisible(onboardingHeartRoot, normalHeartVisible);
    SetVisible(onboardingPriceRoot, normalPriceVisible);
}

// Puts the time left into the localized pattern. With a stamp of 1000, a present time of 1060 and
// an interval of 25 minutes, 1500 - 60 = 1440 seconds remain, shown as "24m00s". A stamp of zero
// or an interval that has run out gives the full interval instead.
std::string HeartStoreLayer::HintText(std::int64_t stamp, std::int64_t nowSeconds, int intervalMinutes) {
    const std::string pattern = LocaleManager::Text("Auto_Energy_Recovery");
    // Hours appear only from 3600 seconds up: 3725 becomes "01h02m05s", while 3599 becomes
    // "59m59s".
    auto clock = [](std::int64_t seconds) {
        const std::int64_t h = seconds / 3600, m = seconds % 3600 / 60, s = seconds % 60;
        return seconds >= 3600 ? fmt::format("{0:02}h{1:02}m{2:02}s", h, m, s)
                               : fmt::format("{0:02}m{1:02}s", seconds / 60, s);
    };
    if (stamp > 0) {
        const std::int64_t remaining = static_cast<std::int64_t>(intervalMinutes) * 60 - (nowSeconds - stamp);
        if (remaining > 0) return LocalizedText::FormatPattern(pattern, {clock(remaining)});
    }
    // No countdown running: the whole interval, in the countdown's own form so that one text reads
    // right for both ("Next energy in 25" was a bare number), and the one energy it brings.
    return LocalizedText::FormatPattern(
        pattern, {clock(static_cast<std::int64_t>(std::max(intervalMinutes, 0)) * 60), "1"});
}

void HeartStoreLayer::UpdateHint() {
    engine::Text* hint = Hint.get();
    if (!hint) return;
    const std::int64_t stamp = engine::Storage::Prefs().GetInt64(LastRestoreEnergyTimeKey, 0);
    // The clock gives milliseconds and the stamp is in seconds, so the division brings both to one
    // unit before they are subtracted.
    const std::int64_t now = engine::DateTime::UtcNow().ToUnixTimeMilliseconds() / 1000;
    hint->SetText(HintText(stamp, now, GameCommonController::GetGameInitValues().HpValueRestoreMinutes));
}

// Presentation only: the energy must have been granted before this is called, since nothing here
// changes the balance.
void HeartStoreLayer::ShowEnergyLine(int energy, int lineWay, const std::string& toast) {
    auto line = std::make_shared<NormalRewardModel>();
    line->rewardType = PrizeType::ENERGY;
    line->childKey = "ENERGY";
    line->rewardNumber = energy;
    line->getRewardWay = static_cast<GetRewardWay>(lineWay);
    normalRewardModel = line;
    EventManager::ShowRewardsView({line}, false, false, LAYERS::None);
    ToastsManager::ShowSuccess(toast);
}

void HeartStoreLayer::BuyEnergy(int currencyValue, int price, int energy, int way, int lineWay,
                                const std::string& toast) {
    const auto currency = static_cast<CURRENCY>(currencyValue);
    // Must be read before Begin, as it tells whether a presentation batch was already running. On
    // failure only a batch started by this call is finished; an outer one is left to whoever began
    // it.
    const bool ownBatch = !RewardPresentation::Current();
    auto scope = RewardPresentation::Begin();
    // The price and the energy are saved together or not at all.
    const bool committed = UserAssetsClaimJournal::Apply([&] {
        // Both flags are read straight after their calls, so this relies on the callbacks running
        // before those calls return. A flag that stays false counts as a failure.
        bool spent = false, added = false;
        UserAssetsController::UseUserAssetsCurrencyDatas(currency, price, UseRewardWay::NONE,
                                                         [&spent](bool ok) { spent = ok; });
        // Throwing leaves the claim before any energy is added, so an unpaid price cannot bring a
        // grant with it.
        if (!spent) throw std::runtime_error("the energy's price could not be paid");
        UserAssetsController::AddUserAssetsEnergyDatas(energy, static_cast<GetRewardWay>(way),
                                                       [&added](bool ok) { added = ok; });
        if (!added) throw std::runtime_error("the bought energy could not be granted");
    });
    if (!committed) {
        engine::Debug::LogError("[HeartStoreLayer] The energy purchase could not be saved; nothing was paid");
        if (ownBatch) scope->owner()->FinishSilently();
        ToastsManager::ShowError(LocaleManager::Text("PurchaseFailed"));
        return;
    }
    // Reached only after the claim was committed, so the player is not shown energy that was not
    // saved.
    ShowEnergyLine(energy, lineWay, toast);
}

namespace {
void OpenShortage(CURRENCY currency) {
    Pages* pages = Pages::Instance();
    if (!pages) return;
    pages->Open(LAYERS::ToStoreAlertPanel, true, false, {}, [currency](engine::Transform* layer) {
        if (auto* alert = layer->gameObject()->GetComponent<ToStoreAlertPanel>())
            alert->SetData(currency, {LAYERS::HEART}, false);
    });
}
}  // namespace

void HeartStoreLayer::OnClickCoin() {
    // Under protection the click claims the tutorial's top-up and returns before any balance
    // check, so it costs no coins here.
    if (OnboardingEnergy::ProtectWindow()) {
        OnboardingEnergy::Claim(this);
        return;
    }
    // The exact price is enough: 100 coins buy the energy, while 99 lead to the toast and the
    // shortage alert.
    if (UserAssetsController::GetUserAssetsCurrencyDatas(CURRENCY::COIN) < kCoinPrice) {
        ToastsManager::ShowInfo(LocaleManager::Text("Not_enough_Coins"));
        OpenShortage(CURRENCY::COIN);
        return;
    }
    BuyEnergy(static_cast<int>(CURRENCY::COIN), kCoinPrice, kCoinEnergy, static_cast<int>(GetRewardWay::COIN),
              static_cast<int>(GetRewardWay::COIN), "+5 " + LocaleManager::Text("Energy"));
}

void HeartStoreLayer::OnClickBuy1000() {
    if (OnboardingEnergy::ProtectWindow()) return;
    if (UserAssetsController::GetUserAssetsCurrencyDatas(CURRENCY::GEM) < kGemPrice) {
        OpenShortage(CURRENCY::GEM);
        return;
    }
    // The grant is booked as HEARTRESTORE while the displayed line carries DIAMOND, which is why
    // BuyEnergy takes the two ways separately.
    BuyEnergy(static_cast<int>(CURRENCY::GEM), kGemPrice, kGemEnergy,
              static_cast<int>(GetRewardWay::HEARTRESTORE), static_cast<int>(GetRewardWay::DIAMOND),
              "+100 " + LocaleManager::Text("Energy"));
}

void HeartStoreLayer::OnClickAd() {
    if (OnboardingEnergy::ProtectWindow()) return;
    // The kind is registered before the advert is requested, so its handler is in place when the
    // grant comes to be paid.
    RegisterAdvertGrant();
    RewardedAdGrant grant{kAdvertGrantKind, std::to_string(kAdvertEnergy)};
    // The outcome is shared with the callback and must be taken out before the grant is moved into
    // the call below.
    auto outcome = grant.outcome;
    engine::Ref<HeartStoreLayer> self(this);
    RewardedAdManager::ShowRewardedAd(
        [self, outcome](AdStatus status, const std::string& message, double amount) {
            engine::Debug::Log(fmt::format("[HeartStoreLayer] Advert status: {0}, message: {1}, amount: {2}",
                                           static_cast<int>(status), message, amount));
            if (status != AdStatus::Completed) return;
            // The energy itself was settled by the grant; the callback only reads the result. A
            // completed advert whose grant was not saved gives an error and no reward line.
            if (!outcome->granted) {
                ToastsManager::ShowError(LocaleManager::Text("RewardsNotSaved"));
                return;
            }
            if (!outcome->TakePresentation()) return;
            // The layer may have been closed or destroyed while the advert ran. The display is
            // then skipped, which does not touch the energy already granted.
            HeartStoreLayer* layer = self.get();
            if (!layer || !layer->isActiveAndEnabled()) return;
            auto scope = RewardPresentation::Begin();
            layer->ShowEnergyLine(kAdvertEnergy, static_cast<int>(GetRewardWay::AD), "+5 Energy");
        },
        AdStage::Default, "", std::move(grant));
}

void HeartStoreLayer::RegisterAdvertGrant() {
    // The handler ignores the payload and grants the fixed advert amount. It needs no layer
    // instance, so it also works while the store is closed, and it reports NotSaved unless the
    // callback confirmed the saving before the call returned.
    RewardedAdGrants::RegisterKind(kAdvertGrantKind, [](const std::string&, std::string&) {
        bool saved = false;
        UserAssetsController::AddUserAssetsEnergyDatas(kAdvertEnergy, GetRewardWay::AD,
                                                       [&saved](bool ok) { saved = ok; });
        return saved ? RewardedAdGrants::Paid::Paid : RewardedAdGrants::Paid::NotSaved;
    });
}

}  // namespace game
