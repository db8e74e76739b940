/*
 * Connects a pack's buy button to the payment service and the shop's purchase call. Waking
 * attaches the click listener once, enabling re-reads the price and the button's state, and a
 * click locks the button until the purchase callback unlocks it and shows a toast.
 */
#include "game/Store/StorePackCard.h"

#include "game/Audio/Audio.h"
#include "game/Locale/LocaleManager.h"
#include "game/Store/ProductConfiguration.h"
#include "game/Store/ShopManager.h"
#include "game/UI/Toasts/ToastsManager.h"

#include "platform/billing/PurchaseService.h"

#include "engine/events/Delegate.h"

namespace game {

void StorePackCard::Awake() {
    if (wired_) return;
    wired_ = true;
    if (engine::Button* b = buyButton.get())
        b->onClick().AddListener(engine::Bind<&StorePackCard::OnBuyButtonClick>(this));
}

void StorePackCard::OnEnable() {
    Refresh();
}

void StorePackCard::Refresh() {
    platform::PurchaseService& service = platform::PurchaseService::Instance();
    if (!service.IsInitialized()) service.Initialize(ProductConfiguration::ProductIds());
    if (engine::Text* t = priceText.get()) t->SetText(service.PriceText(productId));
    if (engine::Button* b = buyButton.get()) b->SetInteractable(!service.IsBusy());
}

void StorePackCard::OnBuyButtonClick() {
    Audio* audio = Audio::Instance();
    audio->Play(audio->normalClickAudio);
    engine::Button* b = buyButton.get();
    if (b) b->SetInteractable(false);
    // The callback may run after the card or its button is destroyed, so it captures a Ref that is
    // checked on use, not `this` or the raw pointer.
    engine::Ref<engine::Button> again(b);
    ShopManager::Instance().BuyProduct(productId, [again](bool delivered) {
        if (engine::Button* button = again.get()) button->SetInteractable(true);
        if (delivered)
            ToastsManager::ShowSuccess(LocaleManager::Text("PurchaseSuccessful"));
        else
            ToastsManager::ShowError(LocaleManager::Text("PurchaseFailed"));
    });
}

}  // namespace game
