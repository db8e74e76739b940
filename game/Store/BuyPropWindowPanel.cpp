/*
 * Sells a chosen quantity of one item for an in-game currency. The quantity selector keeps its own
 * count and announces each change through an EventManager event, which the window turns into a new
 * total price and its own copy of the count. A click on the buy button then checks the balance,
 * pays and grants inside one journal claim, and shows the reward or an error. Both components go
 * back to a quantity of 1 when enabled, so they agree without an event being raised.
 */
#include "game/Store/BuyPropWindowPanel.h"

#include "game/Audio/Audio.h"
#include "game/Core/EventManager.h"
#include "game/Economy/NormalRewardModel.h"
#include "game/Economy/RewardController.h"
#include "game/Economy/RewardPresentation.h"
#include "game/Economy/UserAssetsClaimJournal.h"
#include "game/Economy/UserAssetsController.h"
#include "game/LocalRes/LocalResController.h"
#include "game/Locale/LocaleManager.h"
#include "game/Store/GameProductsPanel.h"
#include "game/Store/ToStoreAlertPanel.h"
#include "game/UI/Layers/Pages.h"
#include "game/UI/Toasts/ToastsManager.h"

#include "engine/core/GameObject.h"
#include "engine/events/Delegate.h"
#include "engine/log/Debug.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <stdexcept>

namespace game {

// ---- the quantity selector -------------------------------------------------------------------------

void BuyProductComment::Awake() {
    if (engine::Button* b = addBtn.get())
        b->onClick().AddListener(engine::Bind<&BuyProductComment::OnAdd>(this));
    if (engine::Button* b = reduceBtn.get())
        b->onClick().AddListener(engine::Bind<&BuyProductComment::OnReduce>(this));
}

void BuyProductComment::OnEnable() {
    currentNum = 1;
    Show();
}

void BuyProductComment::Show() {
    // Number and minus button are set together here, so each change of currentNum has to be
    // followed by Show.
    if (engine::Text* text = numText.get()) text->SetText(std::to_string(currentNum));
    if (engine::Button* b = reduceBtn.get()) b->SetInteractable(currentNum > 1);
}

void BuyProductComment::OnAdd() {
    // The last accepted step is from 98 to 99; at 99 the click changes nothing and raises no
    // event.
    if (currentNum > kMax - 1) return;
    ++currentNum;
    Show();
    EventManager::BuyNumChange(currentNum);
}

void BuyProductComment::OnReduce() {
    // The minus button is disabled at 1; a call past it keeps the count at 1.
    if (currentNum <= 1) return;
    --currentNum;
    Show();
    EventManager::BuyNumChange(currentNum);
}

// ---- the buy window ---------------------------------------------------------------------------------

void BuyPropWindowPanel::Awake() {
    // wired_ keeps a repeated Awake from adding a second listener, which would run the purchase
    // twice for one click.
    if (wired_) return;
    wired_ = true;
    if (engine::Button* b = buyButton.get())
        b->onClick().AddListener(engine::Bind<&BuyPropWindowPanel::OnBuyButtonClick>(this));
}

void BuyPropWindowPanel::SetData(const CurrencyItemsModel& item) {
    currencyItemsModel = item;
    // While the window is inactive the item is only stored; OnEnable calls Refresh and draws it
    // then.
    if (isActiveAndEnabled()) Refresh();
}

void BuyPropWindowPanel::OnEnable() {
    num = 1;
    EventManager::OnBuyNumChange.Subscribe(engine::Bind<&BuyPropWindowPanel::UpdatePrice>(this));
    // OnDisable kills the pending rest timer, so a window closed during the rest would otherwise
    // reopen with a dead button.
    if (engine::Button* b = buyButton.get()) b->SetInteractable(true);
    Refresh();
}

void BuyPropWindowPanel::OnDisable() {
    // Names the same method and object as the Subscribe in OnEnable, so the two calls must be
    // changed together.
    EventManager::OnBuyNumChange.Unsubscribe(engine::Bind<&BuyPropWindowPanel::UpdatePrice>(this));
    rest_.Kill();
}

void BuyPropWindowPanel::Refresh() {
    if (!currencyItemsModel) return;
    const CurrencyItemsModel& item = *currencyItemsModel;
    if (engine::Text* text = priceText.get()) text->SetText(std::to_string(item.Price));
    // With no icon key or no sprite for it, the image keeps what it showed before.
    if (auto key = CurrencySmallIconKey(item.CurrencyType))
        if (engine::Image* image = currencyImage.get())
            if (auto sprite = LocalResController::GetResource(LocalResType::PrizeSprite, *key))
                image->SetSprite(sprite);
    if (engine::Image* image = rewardImage.get(); image && item.Reward && item.Reward->ImageKey)
        if (auto sprite =
                LocalResController::GetResource(LocalResType::PrizeSprite, *item.Reward->ImageKey)) {
            image->SetSprite(sprite);
            // The size is taken from the sprite, so this has to follow SetSprite.
            image->SetNativeSize();
        }
    if (engine::Text* text = productNameText.get())
        text->SetText(item.CurrencyItemsLangName ? LocaleManager::Text(*item.CurrencyItemsLangName) : "");
    if (engine::Text* text = productDescText.get())
        text->SetText(item.CurrencyItemsLangDesc ? LocaleManager::Text(*item.CurrencyItemsLangDesc) : "");
    // Replaces the unit price written above with the total for num and fills in the owned count.
    UpdatePrice(num);
}

void BuyPropWindowPanel::UpdatePrice(int n) {
    // Stored before the item check, so a quantity that arrives without an item is still
    // remembered.
    num = n;
    if (!currencyItemsModel) return;
    const CurrencyItemsModel& item = *currencyItemsModel;
    // Shows the total: a price of 120 with n = 3 gives 360.
    if (engine::Text* text = priceText.get()) text->SetText(std::to_string(n * item.Price));
    if (!item.Reward) return;
    // -1 means that no owned count applies. Other reward types and unknown prop names leave the
    // label untouched, while a count of 0 is shown.
    int owned = -1;
    if (item.Reward->Type == PrizeType::PROP) {
        if (auto prop = engine::EnumFromName<PROP>(item.Reward->Key)) owned = RewardPresentation::Prop(*prop);
    } else if (item.Reward->Type == PrizeType::ROLESHARDS) {
        owned = RewardPresentation::RoleShards();
    }
    if (owned >= 0)
        if (engine::Text* text = rewardOwnedNumText.get())
            text->SetText(LocaleManager::Text("AlreadyProcess") + ": " + std::to_string(owned));
}

void BuyPropWindowPanel::RestButton() {
    // Drops an earlier timer so that it can't end the new rest too soon.
    rest_.Kill();
    // The callback runs seconds later, when the button may be gone; it holds a Ref and checks it
    // instead of keeping a raw pointer.
    engine::Ref<engine::Button> again(buyButton.get());
    rest_ = engine::Tweens::DelayedCall(kButtonRestSeconds, [again] {
        if (engine::Button* b = again.get()) b->SetInteractable(true);
    });
    rest_.SetTarget(this);
}

void BuyPropWindowPanel::OnBuyButtonClick() {
    engine::Button* buy = buyButton.get();
    // Disabled before anything else, so each early return below has to call RestButton or the
    // button would stay dead.
    if (buy) buy->SetInteractable(false);
    Audio* audio = Audio::Instance();
    audio->Play(audio->normalClickAudio);
    if (!currencyItemsModel || !currencyItemsModel->Reward) {
        RestButton();
        return;
    }
    // Item, reward and count are copied so that this purchase keeps its terms even if the calls
    // below change the window's fields.
    const CurrencyItemsModel item = *currencyItemsModel;
    const Reward reward = *item.Reward;
    const int count = num;
    const int cost = item.Price * count;
    if (UserAssetsController::GetUserAssetsCurrencyDatas(item.CurrencyType) < cost) {
        // Only gems and coins have a shortage message and lead to the store alert; for another
        // currency toast is null and the button just rests.
        const char* toast = item.CurrencyType == CURRENCY::GEM    ? "Not_enough_diamonds"
                            : item.CurrencyType == CURRENCY::COIN ? "Not_enough_coins"
                                                                  : nullptr;
        if (toast) {
            ToastsManager::ShowError(LocaleManager::Text(toast));
            const CURRENCY currency = item.CurrencyType;
            if (Pages* pages = Pages::Instance())
                pages->Open(LAYERS::ToStoreAlertPanel, true, false, {}, [currency](engine::Transform* layer) {
                    if (auto* alert = layer->gameObject()->GetComponent<ToStoreAlertPanel>())
                        alert->SetData(currency, {}, false);
                });
        }
        RestButton();
        return;
    }
    // The units per purchase times the count: a parsed value of 2 bought 3 times grants 6. The
    // parsing comes before the claim, so an unreadable value ends the purchase with nothing spent.
    int amount = 0;
    try {
        amount = RewardController::ParseAmount(reward.Value) * count;
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("[BuyPropWindowPanel] The item's reward is unreadable: ") +
                                e.what());
        ToastsManager::ShowError(LocaleManager::Text("PurchaseFailed"));
        RestButton();
        return;
    }
    // Has to be read before Begin, to tell a batch opened here from one that was already running.
    const bool ownBatch = !RewardPresentation::Current();
    auto scope = RewardPresentation::Begin();
    // The price and the item are saved together: a grant that fails puts the price back too.
    const bool committed = UserAssetsClaimJournal::Apply([&] {
        // Both flags start false and are read right after their calls, so the callbacks must run
        // before those calls return. A callback that hasn't reported success counts as a failure,
        // and the throw abandons the claim.
        bool spent = false, granted = false;
        UserAssetsController::UseUserAssetsCurrencyDatas(item.CurrencyType, cost, UseRewardWay::SHANGDIAN,
                                                         [&spent](bool ok) { spent = ok; });
        if (!spent) throw std::runtime_error("the item's price could not be paid");
        RewardController::Prize(reward.Type, amount, reward.Key, GetRewardWay::SHANGDIAN,
                                [&granted](bool ok, int) { granted = ok; });
        if (!granted) throw std::runtime_error("the bought item could not be granted");
    });
    if (buy) buy->SetInteractable(true);
    if (committed) {
        auto line = std::make_shared<NormalRewardModel>();
        line->rewardType = reward.Type;
        line->childKey = reward.Key;
        line->rewardNumber = amount;
        line->getRewardWay = GetRewardWay::SHANGDIAN;
        normalRewardModel = line;
        engine::Ref<BuyPropWindowPanel> self(this);
        // The owned count is redrawn once the presentation completes, with the num of that moment;
        // the Ref covers a window destroyed in the meantime.
        RewardPresentation::RefreshWhenComplete([self] {
            if (BuyPropWindowPanel* window = self.get()) window->UpdatePrice(window->num);
        });
        EventManager::ShowRewardsView({line}, false, false, LAYERS::None);
        ToastsManager::ShowSuccess(LocaleManager::Text("PurchaseSuccessful"));
    } else {
        engine::Debug::LogError("[BuyPropWindowPanel] The purchase could not be saved; nothing was paid");
        // Only a batch started by this click is ended here; one that was already open is left to
        // whoever began it.
        if (ownBatch) scope->owner()->FinishSilently();
        ToastsManager::ShowError(LocaleManager::Text("PurchaseFailed"));
    }
    RestButton();
}

}  // namespace game
