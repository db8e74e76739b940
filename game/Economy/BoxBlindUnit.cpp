/*
 * Shows the draw buttons for one box and forwards taps to the opening screen. InitData turns the
 * lottery type into a currency and a unit price, then InitBtnShow picks the buttons and fills in
 * the prices. BoxId and lotteryType must be set before InitData is called.
 */
#include "game/Economy/BoxBlindUnit.h"

#include "game/Economy/OpenBoxView.h"
#include "game/Economy/RewardController.h"
#include "game/UI/Layers/Pages.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <string>

namespace game {

int BoxBlindUnit::PriceUnit(CURRENCY currency) {
    return OpenBoxView::PriceUnit(currency);
}

void BoxBlindUnit::Start() {
    if (wired_) return;
    wired_ = true;
    OpenBoxView::WireDrawButtons(this);
}

void BoxBlindUnit::InitData() {
    currencyType_ = OpenBoxView::CurrencyOf(lotteryType);
    // A box with no configuration or no matching currency hides the whole unit before any price is
    // worked out.
    if (!RewardController::GetBoxDatas(BoxId) || currencyType_ == CURRENCY::None) {
        gameObject()->SetActive(false);
        return;
    }
    priceUnit_ = PriceUnit(currencyType_);
    InitBtnShow();
}

void BoxBlindUnit::InitBtnShow() {
    // Draw buttons and the advert button exclude each other, because one currency decides both.
    const bool paid = currencyType_ == CURRENCY::COIN || currencyType_ == CURRENCY::GEM;
    if (engine::Button* b = OneTimeButton.get()) b->gameObject()->SetActive(paid);
    if (engine::Button* b = TenTimeButton.get()) b->gameObject()->SetActive(paid);
    if (engine::Text* t = OneTimePriceText.get()) t->SetText(std::to_string(priceUnit_));
    if (engine::Text* t = TenTimePriceText.get()) t->SetText(std::to_string(priceUnit_ * 10));
    if (engine::Button* b = AdsButton.get())
        b->gameObject()->SetActive(currencyType_ == CURRENCY::AdSkipTicket);
}

// Unlike the details page, this checks neither balance nor daily limit before opening the screen.
void BoxBlindUnit::ButtonClick(int times) {
    Pages* pages = Pages::Instance();
    if (!pages) return;
    const LotteryType lottery = lotteryType;
    const int boxId = BoxId;
    pages->Open(LAYERS::OpenBoxView, true, false, {}, [lottery, boxId, times](engine::Transform* layer) {
        if (auto* view = layer->gameObject()->GetComponent<OpenBoxView>())
            view->SetData(lottery, boxId, times);
    });
}

void BoxBlindUnit::CheckAdStatus() {
    // The button can be tapped only while adCount is at least 1.
    if (engine::Button* b = AdsButton.get()) b->SetInteractable(adCount > 0);
}

}  // namespace game
