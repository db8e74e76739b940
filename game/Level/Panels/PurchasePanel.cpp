/*
 * Sells one prop, either for currency or for a watched advert. SetData prepares each sale: it
 * picks the prop, looks up its sale item and price, and holds the level clock until OnDisable. The
 * currency path pays and grants inside one journal transaction and then shows the reward. The
 * advert path passes a grant naming the prop to RewardedAdManager; the handler registered for that
 * kind saves the prop, and the advert's callback only reports or presents the result.
 */
#include "game/Level/Panels/PurchasePanel.h"

#include "game/Audio/Audio.h"
#include "game/Core/EventManager.h"
#include "game/Economy/NormalRewardModel.h"
#include "game/Economy/RewardPresentation.h"
#include "game/Economy/UserAssetsClaimJournal.h"
#include "game/Economy/UserAssetsController.h"
#include "game/Gifts/CurrencyItemsController.h"
#include "game/Level/Director/LevelFlow.h"
#include "game/LocalRes/LocalResController.h"
#include "game/Locale/LocaleManager.h"
#include "game/Store/QvbClickEventData.h"
#include "game/Store/QvbPublisher.h"
#include "game/Store/RewardedAdManager.h"
#include "game/Store/ToStoreAlertPanel.h"
#include "game/UI/Layers/Pages.h"
#include "game/UI/Toasts/ToastsManager.h"

#include "engine/core/GameObject.h"
#include "engine/log/Debug.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <fmt/format.h>

#include <stdexcept>

namespace game {

void PurchasePanel::Start() {
    engine::Ref<PurchasePanel> self(this);
    if (engine::Button* buy = currencybtn.get())
        buy->onClick().AddListener([self] {
            if (PurchasePanel* panel = self.get()) panel->OnClickcurrencybtnbtn();
        });
    if (engine::Button* ad = adbtn.get())
        ad->onClick().AddListener([self] {
            if (PurchasePanel* panel = self.get()) panel->Onadbtn();
        });
}

void PurchasePanel::OnDisable() {
    // Gives back the hold taken in SetData; both use this panel as the key.
    EventManager::ResumeClock(this);
}

void PurchasePanel::SetData(PROP sold) {
    prop = sold;
    EventManager::PauseClock(this);
    const CurrencyItemsModel* item = CurrencyItemsController::GetCurrencyItemsConfig(static_cast<int>(sold));
    // Keeps a copy, so that a later purchase doesn't depend on the pointer the controller
    // returned.
    currencyItemsModel = item ? std::optional<CurrencyItemsModel>(*item) : std::nullopt;
    price = item ? item->Price : 0;
    if (!item)
        engine::Debug::LogWarning(
            fmt::format("[PurchasePanel] No sale item for prop {0}", static_cast<int>(sold)));
    if (engine::Image* picture = propimage.get(); picture && item && item->Reward && item->Reward->ImageKey)
        if (auto sprite = LocalResController::GetResource(LocalResType::PrizeSprite, *item->Reward->ImageKey))
            picture->SetSprite(sprite);
    if (engine::Text* desc = propDescText.get())
        desc->SetText(item && item->CurrencyItemsLangDesc ? LocaleManager::Text(*item->CurrencyItemsLangDesc)
                                                          : "");
    if (engine::Text* label = tmp.get()) label->SetText("×" + std::to_string(price));
    if (engine::RectTransform* window = buywindow.get()) {
        // Starts from nothing so the window pops up; OutBack takes it slightly past full size
        // before it settles at 1.
        window->SetLocalScale(glm::vec3(0.0f));
        engine::DOScale(window, 1.0f, 0.3f).SetEase(engine::Ease::OutBack);
    }
}

void PurchasePanel::OnClickcurrencybtnbtn() {
    engine::Button* buy = currencybtn.get();
    // Blocks a second tap during the purchase; the delayed call at the end of this method enables
    // the button again, whatever the result.
    if (buy) buy->SetInteractable(false);
    QvbPublisher::PublishEvent(QvbClickEventData(QvbBtnIds::Level_PropItem_Exchange_From_Coin));
    const CURRENCY currency = currencyItemsModel ? currencyItemsModel->CurrencyType : CURRENCY::COIN;
    // A balance equal to the price is enough: at a price of 50, 50 buys and 49 opens the store
    // alert.
    if (UserAssetsController::GetUserAssetsCurrencyDatas(currency) < price) {
        if (Pages* pages = Pages::Instance())
            pages->Open(LAYERS::ToStoreAlertPanel, true, false, {}, [](engine::Transform* layer) {
                if (auto* alert = layer->gameObject()->GetComponent<ToStoreAlertPanel>())
                    alert->SetData(CURRENCY::COIN, {LAYERS::PurchasePanel}, false);
            });
    } else {
        // Price and prop are copied once, so the payment, the grant and the reward line all speak
        // of the same sale even if the fields change meanwhile.
        const int cost = price;
        const PROP sold = prop;
        // Has to be read before Begin, since afterwards a batch is open in either case. It tells
        // whether this purchase started the batch or joined one that was already running.
        const bool ownBatch = !RewardPresentation::Current();
        auto scope = RewardPresentation::Begin();
        // The price and the prop are saved together or not at all.
        const bool committed = UserAssetsClaimJournal::Apply([&] {
            // The controller reports through callbacks that write to these locals. They are tested
            // right after each call, so the callbacks have to run before the call returns.
            bool spent = false, granted = false;
            UserAssetsController::UseUserAssetsCurrencyDatas(currency, cost, UseRewardWay::ITEM,
                                                             [&spent](bool ok) { spent = ok; });
            // Throwing is how this block tells the journal to drop the whole change.
            if (!spent) throw std::runtime_error("the prop's price could not be paid");
            UserAssetsController::AddUserAssetsPropDatas(sold, 1, GetRewardWay::COIN,
                                                         [&granted](bool ok) { granted = ok; });
            // The price has been taken by this point, so leaving by exception is what keeps the
            // payment from being saved without the prop.
            if (!granted) throw std::runtime_error("the bought prop could not be granted");
        });
        if (committed) {
            // This line only describes the reward for the rewards view; the prop itself was added
            // in the transaction above.
            auto line = std::make_shared<NormalRewardModel>();
            line->rewardType = PrizeType::PROP;
            line->childKey = std::string(engine::json::EnumName(sold));
            line->rewardNumber = 1;
            line->getRewardWay = GetRewardWay::COIN;
            EventManager::ShowRewardsView({line}, false, false, LAYERS::None);
        } else {
            engine::Debug::LogError("[PurchasePanel] The purchase could not be saved; nothing was paid");
            // With nothing to show, a batch started here is closed without a display. One that was
            // already open is left to the code that began it.
            if (ownBatch) scope->owner()->FinishSilently();
        }
    }
    level_flow::PlaySound(&Audio::normalClickAudio);
    engine::Ref<engine::Button> again(buy);
    // Runs after the store alert, a sale and a failed sale alike. The Ref covers a button
    // destroyed during the cooldown.
    engine::Tweens::DelayedCall(kButtonCooldownSeconds, [again] {
        if (engine::Button* b = again.get()) b->SetInteractable(true);
    }).SetTarget(this);
}

void PurchasePanel::Onadbtn() {
    QvbPublisher::PublishEvent(QvbClickEventData(QvbBtnIds::Level_PropItem_Exchange_From_Ads));
    engine::Ref<PurchasePanel> self(this);
    // The prop is copied because SetData may choose another one before the advert ends.
    const PROP sold = prop;
    RegisterAdvertGrant();  // registered at start-up too, for a grant left by a stopped run
    // The prop travels as its enum name, which lets the registered handler grant it from this text
    // alone, without the panel.
    RewardedAdGrant grant{kAdvertGrantKind, std::string(engine::json::EnumName(sold))};
    // Taken before the grant is moved into the call below; the callback reads the result of the
    // grant through it.
    auto outcome = grant.outcome;
    RewardedAdManager::ShowRewardedAd(
        [self, sold, outcome](AdStatus status, const std::string& message, double rewardAmount) {
            engine::Debug::Log(fmt::format("调用广告回调状态: {0}, 信息: {1}, 奖励金额: {2}",
                                           static_cast<int>(status), message, rewardAmount));
            // An advert that ends with another status shows neither a reward nor an error.
            if (status != AdStatus::Completed) return;
            if (!outcome->granted) {
                // Earned but not saved: it is granted at the next start.
                if (self.get()) ToastsManager::ShowError(LocaleManager::Text("RewardsNotSaved"));
                return;
            }
            // Goes on only if the right to present this grant could be taken here, so the reward
            // isn't shown a second time.
            if (!outcome->TakePresentation()) return;
            PurchasePanel* panel = self.get();
            // If the panel was closed during the advert, only the display is dropped; the prop has
            // already been saved.
            if (panel && panel->isActiveAndEnabled()) PresentGranted(sold);
        },
        AdStage::Default, "PropItem", std::move(grant));
}

void PurchasePanel::RegisterAdvertGrant() {
    // The handler captures nothing and works from the stored name, so it can also run at start-up,
    // when no purchase panel exists.
    RewardedAdGrants::RegisterKind(kAdvertGrantKind, [](const std::string& data, std::string&) {
        const std::optional<PROP> granted = engine::EnumFromName<PROP>(data);
        if (!granted) {
            engine::Debug::LogError("[PurchasePanel] The advert's prop \"" + data + "\" is no prop");
            // A name that matches no prop can't be granted on a later try either, so it is
            // answered with Nothing and not with NotSaved.
            return RewardedAdGrants::Paid::Nothing;
        }
        bool saved = false;
        UserAssetsController::AddUserAssetsPropDatas(*granted, 1, GetRewardWay::AD,
                                                     [&saved](bool ok) { saved = ok; });
        // Paid is reported only after the controller has confirmed the save; otherwise NotSaved
        // tells the caller that the grant is still owed.
        return saved ? RewardedAdGrants::Paid::Paid : RewardedAdGrants::Paid::NotSaved;
    });
}

// Shows the reward without adding anything to the player's assets, since the advert handler has
// done that. The scope is held until the view has been requested.
void PurchasePanel::PresentGranted(PROP granted) {
    auto scope = RewardPresentation::Begin();
    auto line = std::make_shared<NormalRewardModel>();
    line->rewardType = PrizeType::PROP;
    line->childKey = std::string(engine::json::EnumName(granted));
    line->rewardNumber = 1;
    line->getRewardWay = GetRewardWay::AD;
    EventManager::ShowRewardsView({line}, false, false, LAYERS::None);
}

}  // namespace game
