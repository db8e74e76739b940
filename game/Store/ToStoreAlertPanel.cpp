#include "game/Store/ToStoreAlertPanel.h"

#include "game/Locale/LocaleManager.h"
#include "game/UI/Pages.h"

#include "engine/events/Delegate.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <utility>

namespace game {

void ToStoreAlertPanel::Start() {
    if (wired_) return;
    wired_ = true;
    if (engine::Button* button = storeButton.get())
        button->onClick().AddListener(engine::Bind<&ToStoreAlertPanel::OnStoreButtonClick>(this));
}

void ToStoreAlertPanel::SetData(CURRENCY currency, std::vector<LAYERS> layers, bool openTemporaryStore) {
    Start();
    currency_ = currency;
    layers_ = std::move(layers);
    openTemporaryStore_ = openTemporaryStore;
    const char* title = nullptr;
    const char* desc = nullptr;
    switch (currency) {
        case CURRENCY::COIN:
            title = "Not_enough_coins";
            desc = "Not_enough_coins_Desc";
            storeTab_ = StoreTabName::GOLD;
            break;
        case CURRENCY::GEM:
            title = "Not_enough_diamonds";
            desc = "Not_enough_diamonds_Desc";
            storeTab_ = StoreTabName::GEMS;
            break;
        case CURRENCY::AdSkipTicket:
            title = "Not_enough_ad_skip_ticket";
            desc = "Not_enough_ad_skip_ticket_Desc";
            storeTab_ = StoreTabName::PROPS;
            break;
        default:
            storeTab_ = StoreTabName::HOME;
            break;
    }
    if (title) {
        if (engine::Text* text = titleText.get()) text->SetText(LocaleManager::Text(title));
        if (engine::Text* text = descText.get()) text->SetText(LocaleManager::Text(desc));
    }
    if (!openTemporaryStore) Cache::Shop_temp_data::currentStoreTab = storeTab_;
}

void ToStoreAlertPanel::OnStoreButtonClick() {
    Pages* pages = Pages::Instance();
    if (!pages) return;
    if (openTemporaryStore_) {
        pages->OpenTemporaryGemStore();
        pages->Hide(LAYERS::ToStoreAlertPanel);
        return;
    }
    std::vector<LAYERS> close = layers_;
    close.push_back(LAYERS::ToStoreAlertPanel);
    pages->ToStore(storeTab_, close);
}

}  // namespace game
