/*
 * Fills the alert for the currency that is short and leads the player to the matching store.
 * SetData picks the texts, pictures and tab and keeps the caller's layers. OnStoreButtonClick
 * later works from what was kept: it either opens the temporary gem store or hands the tab and the
 * layers to Pages::ToStore.
 */
#include "game/Store/ToStoreAlertPanel.h"

#include "game/Locale/LocaleManager.h"
#include "game/UI/Layers/Pages.h"

#include "engine/events/Delegate.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/Text.h"

#include <utility>

namespace game {

// SetData calls this as well, so it can run more than once; without wired_ the buttons would get
// their listeners twice and one click would act twice.
void ToStoreAlertPanel::Start() {
    if (wired_) return;
    wired_ = true;
    if (engine::Button* button = storeButton.get())
        button->onClick().AddListener(engine::Bind<&ToStoreAlertPanel::OnStoreButtonClick>(this));
    if (engine::Button* button = closeButton.get())
        button->onClick().AddListener(engine::Bind<&ToStoreAlertPanel::OnCloseButtonClick>(this));
}

void ToStoreAlertPanel::OnCloseButtonClick() {
    if (Pages* pages = Pages::Instance()) pages->Hide(LAYERS::ToStoreAlertPanel);
}

void ToStoreAlertPanel::SetData(CURRENCY currency, std::vector<LAYERS> layers, bool openTemporaryStore) {
    Start();
    currency_ = currency;
    layers_ = std::move(layers);
    openTemporaryStore_ = openTemporaryStore;
    const char* title = nullptr;
    const char* desc = nullptr;
    const char* icon = nullptr;
    const char* descBackground = nullptr;
    switch (currency) {
        case CURRENCY::COIN:
            title = "Not_enough_coins";
            desc = "Not_enough_coins_Desc";
            icon = "Image/RewardType/RewardBig/CoinBig2";
            descBackground = "Image/AlertWindowPanel/alert_desc_bg_1";
            storeTab_ = StoreTabName::GOLD;
            break;
        case CURRENCY::GEM:
            title = "Not_enough_diamonds";
            desc = "Not_enough_diamonds_Desc";
            icon = "Image/RewardType/RewardBig/GemBig2";
            descBackground = "Image/AlertWindowPanel/alert_desc_bg_2";
            storeTab_ = StoreTabName::GEMS;
            break;
        case CURRENCY::AdSkipTicket:
            title = "Not_enough_ad_skip_ticket";
            desc = "Not_enough_ad_skip_ticket_Desc";
            icon = "Image/RewardType/RewardBig/ROLESHARDSBIG_1";
            storeTab_ = StoreTabName::PROPS;
            break;
        default:
            break;
    }
    if (icon)
        if (engine::Image* image = currencyImage.get())
            image->SetSprite(engine::SpriteLibrary::GetShared(icon));
    // A path left null leaves its picture alone: AdSkipTicket sets the icon but not descBg.
    if (descBackground)
        if (engine::Image* image = descBg.get())
            image->SetSprite(engine::SpriteLibrary::GetShared(descBackground));
    // title and desc are set in the same cases, so this one test covers both.
    if (title) {
        if (engine::Text* text = titleText.get()) text->SetText(LocaleManager::Text(title));
        if (engine::Text* text = descText.get()) text->SetText(LocaleManager::Text(desc));
    }
    // StoreTabViewGroup::Initialize reads this value when the store is enabled, so after COIN it
    // opens on GOLD. With openTemporaryStore the value is left as it was.
    if (!openTemporaryStore) Cache::Shop_temp_data::currentStoreTab = storeTab_;
}

// Without a Pages instance the click does nothing and the alert stays up.
void ToStoreAlertPanel::OnStoreButtonClick() {
    Pages* pages = Pages::Instance();
    if (!pages) return;
    if (openTemporaryStore_) {
        // The prompt stays when the temporary store could not open.
        if (pages->OpenTemporaryGemStore()) pages->Hide(LAYERS::ToStoreAlertPanel, true);
        return;
    }
    pages->ToStore(storeTab_, layers_);
    gameObject()->SetActive(false);
}

}  // namespace game
