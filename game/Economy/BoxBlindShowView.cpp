/*
 * Shows one box's details and checks a draw before handing it to the opening screen. SetId is the
 * entry point: it stores the box, loads its prizes and calls UpdateUI, which derives the currency
 * and unit price and then refreshes buttons, prize cells and pictures. The advert event calls
 * InitBtnShow again on its own, so that method works from the stored fields. LateUpdate lays the
 * tutorial's free-draw look over the one-draw button each frame, and OnDisable removes it so the
 * next box starts clean.
 */
#include "game/Economy/BoxBlindShowView.h"

#include "game/Core/EventManager.h"
#include "game/Economy/OpenBoxView.h"
#include "game/Economy/RewardController.h"
#include "game/Economy/UserAssetsController.h"
#include "game/Locale/LocaleManager.h"
#include "game/LocalRes/LocalResController.h"
#include "game/Onboarding/OnboardingContent.h"
#include "game/Onboarding/OnboardingDrawEntitlements.h"
#include "game/Onboarding/OnboardingLocalization.h"
#include "game/UI/Buttons/OnboardingTarget.h"
#include "game/Store/ToStoreAlertPanel.h"
#include "game/UI/Layers/Pages.h"
#include "game/UI/Layers/ScreenLayout.h"
#include "game/UI/Toasts/ToastsManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/log/Debug.h"
#include "engine/render/Color.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/text/FontAsset.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIEffect.h"
#include "engine/ui/UIFactory.h"

#include <fmt/format.h>

#include <string>

namespace game {

namespace {

// Accepts null so that callers can pass an unset Ref's pointer directly.
void SetActive(engine::Component* c, bool active) {
    if (c) c->gameObject()->SetActive(active);
}

}  // namespace

engine::Text* BoxBlindShowView::tutorialFreeLabel() const {
    return tutorialFreeLabel_.get();
}

void BoxBlindShowView::Start() {
    Wire();
}

// Called from both Start and SetId, because the page's open callback may deliver the box before
// Start has run. The flag keeps the wiring to one call.
void BoxBlindShowView::Wire() {
    if (wired_) return;
    wired_ = true;
    OpenBoxView::WireDrawButtons(this);
}

void BoxBlindShowView::OnEnable() {
    if (!subscribed_) {
        EventManager::OnAdsTimesUpdate.Subscribe(engine::Bind<&BoxBlindShowView::InitBtnShow>(this));
        subscribed_ = true;
    }
}

// Undoes what UpdateTutorialLabel changed. That method restores the icon, caption and price only
// while the currency is gems, so a coin box shown after a free gem draw would otherwise keep a
// hidden caption and a faded price.
void BoxBlindShowView::OnDisable() {
    SetActive(OneTimeIcon.get(), true);
    SetActive(OneTimePriceText.get(), true);
    if (engine::Text* price = OneTimePriceText.get()) price->SetColor(price->color().WithAlpha(1));
    if (engine::Transform* caption = OneTimeButton ? OneTimeButton->transform()->Find("Caption") : nullptr)
        caption->gameObject()->SetActive(true);
    if (engine::Text* label = tutorialFreeLabel_.get()) label->gameObject()->SetActive(false);
    BoxId = 0;
    LotteryType_ = LotteryType::None;
    if (subscribed_) {
        EventManager::OnAdsTimesUpdate.Unsubscribe(engine::Bind<&BoxBlindShowView::InitBtnShow>(this));
        subscribed_ = false;
    }
}

void BoxBlindShowView::SetId(LotteryType lotteryType, int boxId) {
    Wire();
    Pages* pages = Pages::Instance();
    if (pages && !pages->IsLayerActive(LAYERS::BoxShowPage)) pages->Open(LAYERS::BoxShowPage);
    LotteryType_ = lotteryType;
    GetBoxWay_ = GetBoxWay::BOXBLIND;
    BoxId = boxId;
    const BoxModel* box = RewardController::GetBoxDatas(boxId);
    // The full list is kept, not just the prizes marked IsShow, because UpdateBoxDataUI draws on
    // the others to fill empty cells.
    isHasRewardModel = RewardController::GetAllPossibleRewards(boxId, false);
    // A box without configuration clears BoxData and hides the view before UpdateUI can draw
    // anything for it.
    if (!box) {
        engine::Debug::LogWarning(fmt::format("[BoxBlindShowView] Box {0} has no configuration", boxId));
        BoxData.reset();
        gameObject()->SetActive(false);
        return;
    }
    // Copies the configuration, so the view does not depend on the controller's pointer staying
    // valid.
    BoxData = *box;
    UpdateUI();
    if (lotteryType == LotteryType::GEM && OneTimeButton)
        OnboardingTarget::Bind(OneTimeButton.get(), "growth-draw", std::to_string(boxId), -1);
}

// Old cells are cleared here and not in UpdateBoxDataUI, which only appends. Currency and price
// must be set before InitBtnShow, which reads both.
void BoxBlindShowView::UpdateUI() {
    if (engine::Transform* container = NormalRewardContainer.get())
        for (int i = container->childCount() - 1; i >= 0; --i)
            engine::Object::Destroy(container->GetChild(i)->gameObject());
    currencyType_ = OpenBoxView::CurrencyOf(LotteryType_);
    priceUnit_ = OpenBoxView::PriceUnit(currencyType_);
    InitBtnShow();
    UpdateBoxDataUI();
    UpdateBoxRes();
}

void BoxBlindShowView::InitBtnShow() {
    const bool paid = currencyType_ == CURRENCY::COIN || currencyType_ == CURRENCY::GEM;
    const bool coin = currencyType_ == CURRENCY::COIN;
    // Shows the icon for every currency; for a free tutorial draw, UpdateTutorialLabel hides it
    // again in LateUpdate.
    SetActive(OneTimeIcon.get(), true);
    // Coins and gems use the draw buttons and skip tickets use the advert button, so the two
    // groups never show together. A currency outside these three hides both.
    SetActive(OneTimeButton.get(), paid);
    if (paid && OneTimeIcon)
        OneTimeIcon->SetSprite(
            LocalResController::GetResource(LocalResType::PrizeSprite, coin ? "COINSMALL_1" : "GEMSMALL_1"));
    if (TenTimeButton) {
        if (engine::Text* t = OneTimePriceText.get()) t->SetText(std::to_string(priceUnit_));
        SetActive(TenTimeButton.get(), paid);
        if (paid && TenTimeIcon)
            TenTimeIcon->SetSprite(LocalResController::GetResource(LocalResType::PrizeSprite,
                                                                   coin ? "COINSMALL_2" : "GEMSMALL_2"));
        // Ten draws cost exactly ten single ones: a unit price of 30 shows 300.
        if (engine::Text* t = TenTimePriceText.get()) t->SetText(std::to_string(priceUnit_ * 10));
    }
    if (engine::Button* ads = AdsButton.get()) {
        ads->gameObject()->SetActive(currencyType_ == CURRENCY::AdSkipTicket);
        // Counted again from today's records on every call, so the advert event needs to carry no
        // number.
        AdsTimes = static_cast<int>(RewardController::GetTodayUserOpenBoxRecords(BoxId).size());
        engine::Debug::Log(fmt::format("[BoxBlindShowView] BoxId: {0}, AdsTimes: {1}", BoxId, AdsTimes));
        if (engine::Text* text = AdsTimesText.get()) {
            if (AdsTimes == 0) {
                ads->SetInteractable(true);
                text->SetText("<color=#FFFFFF99>" + LocaleManager::Text("Free") + "(1/1)</color>");
            } else {
                // After the free opening, five remain: 1 opening made shows 5/5, 4 show 2/5, and 6
                // show a grey 0/5 with the button disabled. The max keeps the number from going
                // negative if more were recorded.
                ads->SetInteractable(AdsTimes < kDailyAdOpenings);
                const int left = std::max(0, kDailyAdOpenings - AdsTimes);
                text->SetText(AdsTimes < kDailyAdOpenings
                                  ? fmt::format("<color=#FFFFFF99>{0}/{1}</color>", left, 5)
                                  : fmt::format("<color=#80808099>{0}/{1}</color>", left, 5));
            }
        }
    }
}

// Places prizes in two passes. The first sends guaranteed and grand prizes to their fixed cells
// and adds a cell for each prize marked IsShow, without a limit. The second tops the row up to
// kNormalCells with the rest, in list order. Three shown prizes get two fillers, while seven shown
// prizes all stay and get none.
void BoxBlindShowView::UpdateBoxDataUI() {
    engine::Transform* container = NormalRewardContainer.get();
    RewardUnit* templateUnit = normalRewardTemplate.get();
    int made = 0;
    auto addCell = [&](const IsHasRewardModel& prize) {
        if (!container || !templateUnit) return;
        engine::GameObject* copy = engine::Instantiate(templateUnit->gameObject(), container);
        copy->SetActive(true);
        if (auto* unit = copy->GetComponent<RewardUnit>()) unit->SetData(prize.Reward, prize.IsHas, false);
        ++made;
    };
    for (const IsHasRewardModel& prize : isHasRewardModel) {
        // The order of the tests matters: a prize that is both guaranteed and grand goes to the
        // guaranteed cell only. If several prizes share a role, the last one in the list is
        // displayed.
        if (prize.IsGuaranteed) {
            if (RewardUnit* cell = MustgetItem.get()) cell->SetData(prize.Reward, prize.IsHas, false);
        } else if (prize.IsGrand) {
            if (RewardUnit* cell = GrandItem.get()) cell->SetData(prize.Reward, prize.IsHas, false);
        } else if (prize.IsShow) {
            addCell(prize);
        }
    }
    if (made > kNormalCells - 1) return;
    for (const IsHasRewardModel& prize : isHasRewardModel) {
        if (made >= kNormalCells) break;
        // Skips whatever the first pass already handled, so no prize appears twice.
        if (prize.IsShow || prize.IsGuaranteed || prize.IsGrand) continue;
        addCell(prize);
    }
}

// Level 1 reads Basic and any other level reads Premium, but the pictures follow the exact number:
// a level 3 box is titled Premium and loads BOXLEVEL_3, so each level needs its own four sprites.
// With no box data it falls back to level 1.
void BoxBlindShowView::UpdateBoxRes() {
    const int level = BoxData ? BoxData->BoxLevel : 1;
    if (engine::Text* text = DescriptionText.get())
        text->SetText(LocaleManager::Text(level == 1 ? "Basic" : "Premium") + "\n" +
                      LocaleManager::Text("MysteryGiftBox"));
    const std::string suffix = std::to_string(level);
    if (engine::Image* image = BoxLevelIcon.get())
        image->SetSprite(engine::SpriteLibrary::GetShared("Image/Box/BOXLEVEL_" + suffix));
    if (engine::Image* image = ShowBoxIcon.get())
        image->SetSprite(engine::SpriteLibrary::GetShared("Image/Box/kuang_" + suffix));
    if (engine::Image* image = ShowBoxTitleIcon.get())
        image->SetSprite(engine::SpriteLibrary::GetShared("Image/Box/kuang_title_" + suffix));
    if (engine::Image* image = ShowBoxBgIcon.get())
        image->SetSprite(engine::SpriteLibrary::GetShared("Image/Box/kuang_bg_" + suffix));
    if (engine::UIEffect* effect = bgEffect.get())
        effect->SetShadowColor(
            engine::Color::Parse(level == 1 ? "#e4dbcc" : "#f2e03f").value_or(engine::Color{0, 0, 0, 0}));
}

// The entitlement is polled each frame, so the label appears or goes away without any event when
// the tutorial's state changes.
void BoxBlindShowView::LateUpdate() {
    UpdateTutorialLabel();
}

void BoxBlindShowView::UpdateTutorialLabel() {
    // The type is tested first, so entitlements are resolved only for gem boxes.
    const bool free = LotteryType_ == LotteryType::GEM &&
                      OnboardingDrawEntitlements::Resolve(BoxId) != OnboardingDrawSource::None;
    // The label is built the first time a free draw applies and then only switched on and off, so
    // boxes that never offer one create nothing.
    if (free && !tutorialFreeLabel_ && OneTimeButton) {
        // Over the whole button inside 16 by 8 units, in the guide's font and ink.
        engine::RectTransform* rect = engine::UIFactory::CreateStretched(
            "OnboardingFreeDraw", OneTimeButton->transform(), {16, 8, 16, 8});
        auto* label = rect->gameObject()->AddComponent<engine::Text>();
        if (engine::FontAsset* font = OnboardingContent::GuideFont()) label->SetFont(font);
        // Centred across, on the caption's line: the price row stays readable under it.
        label->SetAlignment(engine::TextAlignment::Top);
        label->SetEnableAutoSizing(true);
        label->SetFontSizeMin(16);
        label->SetFontSizeMax(32);
        label->SetFontSize(32);
        label->SetColor(engine::Color::FromBytes(66, 38, 81));
        // The label covers the button, so it must let taps through to it.
        label->SetRaycastTarget(false);
        tutorialFreeLabel_ = label;
    }
    if (engine::Text* label = tutorialFreeLabel_.get()) {
        label->gameObject()->SetActive(free);
        if (free) label->SetText(OnboardingLocalization::Get("GrowthFree"));
    }
    // The gem icon and the caption give way to the label; the price stays, faded, so the player sees
    // what the draw saves.
    if (currencyType_ == CURRENCY::GEM) {
        // Written both ways every frame, so the icon, caption and full price return as soon as the
        // free draw is used. Only the price's alpha changes, which keeps its colour.
        SetActive(OneTimeIcon.get(), !free);
        if (engine::Transform* caption =
                OneTimeButton ? OneTimeButton->transform()->Find("Caption") : nullptr)
            caption->gameObject()->SetActive(!free);
        if (engine::Text* price = OneTimePriceText.get())
            price->SetColor(price->color().WithAlpha(free ? 0.6f : 1.0f));
    }
}

// Decides whether a draw may go ahead. Too low a balance leads to the store alert and a spent
// daily limit to a toast, and both return before the opening screen is requested.
void BoxBlindShowView::ButtonClick(int times) {
    Pages* pages = Pages::Instance();
    if (currencyType_ == CURRENCY::COIN || currencyType_ == CURRENCY::GEM) {
        // The tutorial waives the balance check for a single gem draw only; ten draws are always
        // checked in full.
        const bool tutorialFree = currencyType_ == CURRENCY::GEM && times == 1 &&
                                  OnboardingDrawEntitlements::Resolve(BoxId) != OnboardingDrawSource::None;
        // A balance equal to the price is enough. With a unit price of 30, ten draws need 300, so
        // 299 opens the alert and 300 continues.
        if (!tutorialFree &&
            UserAssetsController::GetUserAssetsCurrencyDatas(currencyType_) < priceUnit_ * times) {
            const CURRENCY currency = currencyType_;
            if (pages)
                pages->Open(LAYERS::ToStoreAlertPanel, true, false, {}, [currency](engine::Transform* layer) {
                    if (auto* alert = layer->gameObject()->GetComponent<ToStoreAlertPanel>())
                        alert->SetData(currency, {LAYERS::BoxesShowPage, LAYERS::BoxShowPage},
                                       currency == CURRENCY::GEM);
                });
            return;
        }
    } else if (currencyType_ == CURRENCY::AdSkipTicket) {
        // Counts afresh instead of trusting the value from the last refresh. Five openings still
        // allow one more; the sixth is the last.
        AdsTimes = static_cast<int>(RewardController::GetTodayUserOpenBoxRecords(BoxId).size());
        if (AdsTimes > kDailyAdOpenings - 1) {
            ToastsManager::ShowInfo("You have no ads skip tickets left.");
            return;
        }
    }
    if (!pages) return;
    // Copied into locals because the callback runs once the layer is open, and OnDisable may have
    // reset BoxId and LotteryType_ by then.
    const LotteryType lottery = LotteryType_;
    const int boxId = BoxId;
    pages->Open(LAYERS::OpenBoxView, true, false, {}, [lottery, boxId, times](engine::Transform* layer) {
        if (auto* view = layer->gameObject()->GetComponent<OpenBoxView>())
            view->SetData(lottery, boxId, times);
    });
}

}  // namespace game
