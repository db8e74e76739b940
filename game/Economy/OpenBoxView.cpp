/*
 * Runs one box-opening request on screen, from the caller's data to the last revealed prize. A
 * request picks the box and its key, then after a short delay starts the matching purchase itself.
 * Price and prizes are settled first and the animation and prize cells follow, so closing the
 * screen early costs the player nothing but the show. busy_ admits one purchase at a time, and
 * requestVersion_ lets a coroutine that wakes from a wait notice that its request is over. The
 * advert path settles in a registered grant that needs no screen and hands its prizes back as
 * JSON.
 */
#include "game/Economy/OpenBoxView.h"

#include "game/Core/EventManager.h"
#include "game/Core/Utils.h"
#include "game/Economy/RewardController.h"
#include "game/Economy/ShowRewardView.h"
#include "game/Economy/UserAssetsClaimJournal.h"
#include "game/Economy/UserAssetsController.h"
#include "game/LiveFeatures/HongdianKeyController.h"
#include "game/LiveFeatures/HongdianManager.h"
#include "game/Locale/LocaleManager.h"
#include "game/LocalRes/LocalResController.h"
#include "game/UI/Buttons/OnboardingTarget.h"
#include "game/Store/RewardedAdManager.h"
#include "game/Store/ToStoreAlertPanel.h"
#include "game/UI/Layers/Pages.h"
#include "game/UI/Toasts/ToastsManager.h"

#include "engine/async/Async.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/log/Debug.h"
#include "engine/object/Exceptions.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"

#include <fmt/format.h>

#include <charconv>
#include <exception>
#include <stdexcept>
#include <utility>

namespace game {

// What the advert's grant of a box opening keeps.
struct OpenBoxGrantData {
    int BoxId = 0;
    GetBoxWay Way = GetBoxWay{};
    std::string Key;
};
// A grant left by a stopped run is read back through this record, so a changed field list has to
// stay readable for text that was saved earlier.
ENGINE_JSON_RECORD(OpenBoxGrantData, BoxId, Way, Key)

namespace {

// Switches the component's whole game object, not the component alone; a null component is
// ignored, so optional scene fields need no check at the call.
void SetActive(engine::Component* c, bool active) {
    if (c) c->gameObject()->SetActive(active);
}

void SetInteractable(engine::Button* button, bool on) {
    if (button) button->SetInteractable(on);
}

// Skip tickets do not count here: they belong to the advert button, while COIN and GEM share the
// one-time and ten-time buttons.
bool IsPaidWithCurrency(CURRENCY c) {
    return c == CURRENCY::COIN || c == CURRENCY::GEM;
}

}  // namespace

// ---- life cycle ------------------------------------------------------------------------------------

void OpenBoxView::Awake() {
    Wire();
}

void OpenBoxView::Start() {
    Wire();
}

void OpenBoxView::Wire() {
    // Awake, Start and Init all come through here, so the buttons work whichever runs first.
    // Without the flag a second pass would add the listeners again and one press would run its
    // handler twice.
    if (wired_) return;
    wired_ = true;
    if (engine::Button* b = OneTimeButton.get())
        b->onClick().AddListener(engine::Bind<&OpenBoxView::OneTimeButtonClick>(this));
    if (engine::Button* b = TenTimeButton.get())
        b->onClick().AddListener(engine::Bind<&OpenBoxView::TenTimeButtonClick>(this));
    if (engine::Button* b = AdsButton.get())
        b->onClick().AddListener(engine::Bind<&OpenBoxView::AdsButtonClick>(this));
    if (engine::Button* b = CloseButton.get()) {
        // The way back out of the opening, where the growth lesson points after the reveal.
        OnboardingTarget::Bind(b, "page-close");
        b->onClick().AddListener([self = engine::Ref<OpenBoxView>(this)] {
            if (!self) return;
            if (Pages* pages = Pages::Instance()) pages->Hide(LAYERS::OpenBoxView);
        });
    }
}

void OpenBoxView::OnDisable() {
    // Outdates the coroutines still waiting for this request; they compare their stored version
    // after the wait and stop.
    ++requestVersion_;
    // A tutorial reveal cut short by hiding the screen is still reported as finished. This must
    // precede ClearTutorial, which wipes the source being reported.
    if (tutorialReveal) OnboardingDrawEntitlements::RevealFinished(tutorialSource_);
    ClearTutorial();
    _isRevealingReward = false;
    // Only signals the running sequence; it unwinds by itself and then clears its own state.
    if (_rewardSequenceCts) _rewardSequenceCts->Cancel();
    _currentRewardTween.Kill();
    _currentRewardTween = {};
    BoxId = 0;
    LotteryType_ = LotteryType::None;
    busy_ = false;
}

void OpenBoxView::OnDestroy() {
    if (_rewardSequenceCts) _rewardSequenceCts->Cancel();
    _currentRewardTween.Kill();
}

bool OpenBoxView::Shown() const {
    return gameObject()->activeInHierarchy();
}

void OpenBoxView::ClearTutorial() {
    tutorialSource_ = OnboardingDrawSource::None;
    tutorialReveal = false;
    tutorialPurchaseStarted = false;
}

// Makes the given box the current one and shows it alone. Null keeps the current box, so a scene
// with one manager unset still has something to animate.
void OpenBoxView::UseBox(BoxAnimationManager* box) {
    if (!box) return;
    boxManager = box;
    SetActive(boxManager1.get(), boxManager1.get() == box);
    SetActive(boxManager2.get(), boxManager2.get() == box);
}

// ---- requests --------------------------------------------------------------------------------------

void OpenBoxView::SetData(LotteryType lotteryType, int boxId, int times) {
    // Raised before anything else changes, so a purchase or reveal of the previous request can no
    // longer act on the new one.
    ++requestVersion_;
    GetBoxWay_ = GetBoxWay::BOXBLIND;
    // Only a single GEM opening can be a tutorial draw. When Resolve names a source, the later
    // press of the one-time button takes its prizes from that entitlement instead of charging the
    // price.
    if (lotteryType == LotteryType::GEM && times == 1) {
        tutorialSource_ = OnboardingDrawEntitlements::Resolve(boxId);
        tutorialReveal = tutorialSource_ != OnboardingDrawSource::None;
        UseBox(boxManager2.get());
    } else {
        // Other requests drop any tutorial state. A COIN request matches neither branch below and
        // keeps whichever box is current.
        ClearTutorial();
        if (lotteryType == LotteryType::ADS) {
            UseBox(boxManager1.get());
            if (BoxAnimationManager* box = boxManager1.get()) box->SetClosed(false).Forget();
        } else if (lotteryType == LotteryType::GEM && times == 10) {
            UseBox(boxManager2.get());
        }
    }
    // Reset for every request, since OneTimeButtonClick refuses to run while it is set.
    tutorialPurchaseStarted = false;
    LotteryType_ = lotteryType;
    BoxId = boxId;
    Times = times;
    Init();
}

void OpenBoxView::SetDataFromAnnouncement(LotteryType lotteryType,
                                          std::shared_ptr<GameAnnouncementModel> announcement) {
    // Times is left untouched here, because InitData opens an announcement's box once whatever it
    // holds. The current box manager is kept as well.
    Announcement = std::move(announcement);
    ++requestVersion_;
    ClearTutorial();
    LotteryType_ = lotteryType;
    GetBoxWay_ = GetBoxWay::ANNOUNCEMENT;
    BoxId = 0;
    if (Announcement) {
        const std::string& text = Announcement->RewardBoxId;
        int id = 0;
        // The whole text has to be a number: "12" gives box 12, while "12a" stops before the end
        // and, like an empty text, logs an error and leaves BoxId at 0.
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
        if (error == std::errc() && end == text.data() + text.size() && !text.empty())
            BoxId = id;
        else
            engine::Debug::LogError("[OpenBoxView] The announcement's box id is not a number: " + text);
    }
    Init();
}

void OpenBoxView::Init() {
    Wire();
    // A purchase of the previous request may have left this set; its coroutine is outdated by now
    // and will not release it for the new one.
    busy_ = false;
    SetBtnInteractable(true);
    if (engine::GameObject* tip = SuccessTipObj.get()) tip->SetActive(false);
    InitData();
}

void OpenBoxView::InitData() {
    SetBtnInteractable(false);
    ClearCells();
    // The currency decides which buttons exist and what the key is, so it is set before the key,
    // the unit price and the button setup that read it.
    currencyType_ = CurrencyOf(LotteryType_);
    // The key goes to the box animation and is also passed on with each opening. For an
    // announcement it is the announcement's id, the same value the opened-before check below looks
    // up.
    if (LotteryType_ == LotteryType::Announcement)
        OpentBoxKey = Announcement ? Announcement->AnnouncementId : std::string();
    else if (currencyType_ != CURRENCY::None)
        OpentBoxKey = std::string(engine::json::EnumName(currencyType_));
    else
        OpentBoxKey = "None";
    // A box without data is logged and skips its animation setup, but the request carries on.
    if (const BoxModel* box = RewardController::GetBoxDatas(BoxId)) {
        if (BoxAnimationManager* anim = boxManager.get()) anim->SetData(box->BoxLevel, OpentBoxKey).Forget();
    } else {
        engine::Debug::LogWarning(fmt::format("[OpenBoxView] Box {0} is not an open box", BoxId));
    }
    priceUnit_ = PriceUnit(currencyType_);
    // Lays out icons and prices first; the next call hides the buttons again until the automatic
    // opening has ended.
    InitBtnShow();
    SetBtnActive(false);
    SetTipText(DoorState::Close);

    if (LotteryType_ == LotteryType::Announcement && Announcement &&
        RewardController::GetUserOpenBoxDetail(GetBoxWay::ANNOUNCEMENT, Announcement->AnnouncementId,
                                               BoxId)) {
        // Opened before: the announcement's box is free once only.
        engine::Debug::Log("[OpenBoxView] The announcement's box was opened already: " +
                           Announcement->AnnouncementId);
        // No opening is started on this path, so the close button has to be brought back here or
        // the player could not leave.
        SetBtnActive(true);
        return;
    }
    // Times may still hold the count of an earlier request, hence the fixed 1 for an announcement.
    auto task = DirectlyOpenBox(LotteryType_ == LotteryType::Announcement ? 1 : Times);
    task.BindTo(this);
}

void OpenBoxView::InitBtnShow() {
    const bool paid = IsPaidWithCurrency(currencyType_);
    const bool coin = currencyType_ == CURRENCY::COIN;
    SetActive(OneTimeButton.get(), paid);
    SetActive(TenTimeButton.get(), paid);
    if (paid) {
        if (engine::Image* icon = OneTimeIcon.get())
            icon->SetSprite(LocalResController::GetResource(LocalResType::PrizeSprite,
                                                            coin ? "COINSMALL_1" : "GEMSMALL_1"));
        if (engine::Image* icon = TenTimeIcon.get())
            icon->SetSprite(LocalResController::GetResource(LocalResType::PrizeSprite,
                                                            coin ? "COINSMALL_2" : "GEMSMALL_2"));
    }
    // The ten-time price is plain ten times the unit, without a discount: a unit of 30 shows 30
    // and 300. TenTimeButtonClick charges by the same formula, so the two must change together.
    if (engine::Text* t = OneTimePriceText.get()) t->SetText(std::to_string(priceUnit_));
    if (engine::Text* t = TenTimePriceText.get()) t->SetText(std::to_string(10 * priceUnit_));
    if (currencyType_ == CURRENCY::AdSkipTicket) RefreshAdsTimes();
    SetActive(AdsButton.get(), currencyType_ == CURRENCY::AdSkipTicket && AdsTimes < kDailyAdOpenings);
}

void OpenBoxView::RefreshAdsTimes() {
    // Counted from today's opening records rather than kept as a running number, so an opening
    // saved by the advert's grant while the screen was away is included at the next refresh.
    AdsTimes = static_cast<int>(RewardController::GetTodayUserOpenBoxRecords(BoxId).size());
}

// Shows or hides the buttons that belong to the current currency, plus the close button. For the
// advert button it also refreshes the day's count and rewrites the text, even when hiding.
void OpenBoxView::SetBtnActive(bool isActive) {
    SetActive(CloseButton.get(), isActive);
    if (IsPaidWithCurrency(currencyType_)) {
        SetActive(OneTimeButton.get(), isActive);
        SetActive(TenTimeButton.get(), isActive);
    }
    if (currencyType_ != CURRENCY::AdSkipTicket) return;
    EventManager::AdsTimesUpdate();
    SetActive(AdsButton.get(), isActive);
    // Switched on first and off again below once the day's openings are used up, so a button
    // disabled earlier recovers when the count allows it.
    SetInteractable(AdsButton.get(), true);
    SetActive(AdsTimesText.get(), isActive);
    RefreshAdsTimes();
    std::string text;
    // The day's first opening is the free one and has its own text; from the second on the text
    // counts down what is left.
    if (AdsTimes == 0) {
        text = "<color=#FFFFFF>" + LocaleManager::Text("Free") + "(1/1)</color>";
    } else if (AdsTimes < kDailyAdOpenings) {
        text = fmt::format("<color=#FFFFFF>{0}/{1}</color>", kDailyAdOpenings - AdsTimes, 5);
    } else {
        SetInteractable(AdsButton.get(), false);
        text = fmt::format("<color=#808080>{0}/{1}</color>", std::max(0, kDailyAdOpenings - AdsTimes), 5);
    }
    if (engine::Text* t = AdsTimesText.get()) t->SetText(text);
}

void OpenBoxView::SetBtnInteractable(bool b) {
    if (IsPaidWithCurrency(currencyType_)) {
        SetInteractable(OneTimeButton.get(), b);
        SetInteractable(TenTimeButton.get(), b);
    }
    if (currencyType_ != CURRENCY::AdSkipTicket) return;
    // Past the day's limit the advert button stays off.
    SetInteractable(AdsButton.get(), b && AdsTimes < kDailyAdOpenings);
    // Reached only for the advert currency; the other ones have returned above, so they leave this
    // key alone.
    HongdianManager::Instance().ClearHongdian(
        HongdianKeyController::GetFunctionIconKey(FunctionEnum::MysteryGiftIcon));
}

void OpenBoxView::SetTipText(DoorState doorState) {
    engine::GameObject* tip = SuccessTipObj.get();
    if (!tip) return;
    switch (doorState) {
        case DoorState::Close:
        case DoorState::Pending:
            // A pop started by Open waits 0.8 seconds before it grows. Killing it here keeps it
            // from scaling the tip after it was hidden.
            engine::Tweens::Kill(tip->transform());
            tip->SetActive(false);
            break;
        case DoorState::Open:
            tip->SetActive(true);
            tip->transform()->SetLocalScale(glm::vec3(0));
            // Grows from 0 past full size to 1.3, starting 0.8 seconds late. Done afterwards shows
            // the tip without touching the scale.
            engine::DOScale(tip->transform(), 1.3f, 0.8f).SetEase(engine::Ease::OutBack).SetDelay(0.8f);
            break;
        case DoorState::Done:
            tip->SetActive(true);
            break;
        case DoorState::Pause:
            break;
    }
}

void OpenBoxView::ClearCells() {
    engine::Transform* container = RewardUnitContainer.get();
    if (!container) return;
    // Walks from the last child to the first, so removing one does not shift the indices still to
    // be visited.
    for (int i = container->childCount() - 1; i >= 0; --i)
        engine::Object::Destroy(container->GetChild(i)->gameObject());
}

void OpenBoxView::ButtonsBack() {
    // The common way back to an idle screen, after a refusal, a failure or a finished reveal.
    // SetBtnActive comes first because it refreshes AdsTimes, by which SetBtnInteractable then
    // judges the advert button.
    SetBtnActive(true);
    SetBtnInteractable(true);
    busy_ = false;
}

void OpenBoxView::OpenShortAlert() {
    Pages* pages = Pages::Instance();
    if (!pages) return;
    // Copied for the callback, which then needs neither this view nor its currency at the moment
    // the layer is handed over.
    const CURRENCY currency = currencyType_;
    pages->Open(LAYERS::ToStoreAlertPanel, true, false, {}, [currency](engine::Transform* layer) {
        if (auto* alert = layer->gameObject()->GetComponent<ToStoreAlertPanel>())
            alert->SetData(currency, {LAYERS::BoxShowPage, LAYERS::BoxesShowPage, LAYERS::OpenBoxView},
                           currency == CURRENCY::GEM);
    });
}

// ---- purchases -------------------------------------------------------------------------------------

engine::Task<void> OpenBoxView::DirectlyOpenBox(int n) {
    // The version is taken before the delay, so a request replaced during the wait fails the check
    // and buys nothing.
    const int version = requestVersion_;
    co_await engine::Delay(kAutoPurchaseDelay, engine::Clock::Game);
    if (!Current(version)) co_return;
    switch (LotteryType_) {
        case LotteryType::GEM:
        case LotteryType::COIN:
            // Goes through the same handlers as a real press, so their busy, balance and tutorial
            // checks hold for the automatic purchase too.
            if (n == 10)
                TenTimeButtonClick();
            else if (n == 1)
                OneTimeButtonClick();
            break;
        case LotteryType::ADS:
            AdsButtonClick();
            break;
        case LotteryType::Announcement: {
            // An announcement has no button handler, so the busy check and the claim of busy_ are
            // made here.
            if (busy_) break;
            busy_ = true;
            auto task = HandelPurchaseResult(n, CURRENCY::None, 0);
            task.BindTo(this);
            break;
        }
        default:
            break;
    }
}

void OpenBoxView::OneTimeButtonClick() {
    // A tutorial entitlement is drawn once per request; a second press, automatic or by hand, ends
    // here.
    if (tutorialPurchaseStarted) return;
    if (busy_) return;
    busy_ = true;
    SetBtnInteractable(false);
    ClearCells();
    // Comes before the balance check: the tutorial draw is free, so a player with too little
    // currency must still get it.
    if (tutorialSource_ != OnboardingDrawSource::None) {
        tutorialPurchaseStarted = true;
        auto task = HandelPurchaseResult(1, CURRENCY::None, 0);
        task.BindTo(this);
        return;
    }
    // An early answer for the player, who is sent to the store alert. SettleBoxOpenings checks the
    // balance again before it charges.
    if (UserAssetsController::GetUserAssetsCurrencyDatas(currencyType_) < priceUnit_) {
        ButtonsBack();
        OpenShortAlert();
        return;
    }
    auto task = HandelPurchaseResult(1, currencyType_, priceUnit_);
    task.BindTo(this);
}

void OpenBoxView::TenTimeButtonClick() {
    // While a tutorial source is set only the single opening is allowed. EndReveal keeps the
    // source, so this still refuses after the reveal.
    if (tutorialSource_ != OnboardingDrawSource::None || busy_) return;
    busy_ = true;
    SetBtnInteractable(false);
    ClearCells();
    const int price = 10 * priceUnit_;
    if (UserAssetsController::GetUserAssetsCurrencyDatas(currencyType_) < price) {
        ToastsManager::ShowInfo(
            fmt::format("Not enough {0} currency to buy the box.", engine::json::EnumName(currencyType_)));
        OpenShortAlert();
        ButtonsBack();
        return;
    }
    auto task = HandelPurchaseResult(10, currencyType_, price);
    task.BindTo(this);
}

void OpenBoxView::AdsButtonClick() {
    if (tutorialSource_ != OnboardingDrawSource::None || busy_) return;
    busy_ = true;
    SetBtnInteractable(false);
    ClearCells();
    // Read again at the press, because the limit check and the free first opening below both
    // depend on the current count.
    RefreshAdsTimes();
    if (AdsTimes >= kDailyAdOpenings) {
        // The automatic purchase presses the button without its interactable check: the day's limit
        // holds here too.
        ToastsManager::ShowInfo("You have no ads skip tickets left.");
        ButtonsBack();
        return;
    }
    // Three ways to pay, tried in this order: the day's first opening is free, then a skip ticket
    // is spent if the player holds enough, and only then is an advert shown.
    if (AdsTimes == 0) {
        auto task = HandelPurchaseResult(1, CURRENCY::None, 0);
        task.BindTo(this);
        return;
    }
    if (UserAssetsController::GetUserAssetsCurrencyDatas(CURRENCY::AdSkipTicket) >= priceUnit_) {
        auto task = HandelPurchaseResult(1, CURRENCY::AdSkipTicket, priceUnit_);
        task.BindTo(this);
        return;
    }
    // The opening is drawn and saved by the advert's grant when the reward is earned; the answer may
    // come more than once, or late, and the screen reveals it once.
    const int version = requestVersion_;
    // Box, way and key are copied into the grant, so it settles the box that was asked for even if
    // the screen has since moved to another.
    OpenBoxGrantData data{BoxId, GetBoxWay_, OpentBoxKey};
    RegisterAdvertGrant();  // registered at start-up too, for a grant left by a stopped run
    RewardedAdGrant grant{kAdvertGrantKind, Utils::ToJson(data)};
    // Taken out before the grant is moved into the call below; the callback reads the drawn prizes
    // through it.
    auto outcome = grant.outcome;
    // Shared by all calls of the callback. The first status that ends the request sets it, and
    // later ones are ignored.
    auto ended = std::make_shared<bool>(false);
    RewardedAdManager::ShowRewardedAd(
        [self = engine::Ref<OpenBoxView>(this), outcome, ended, version](AdStatus status, const std::string&,
                                                                         double) {
            if (!EndsAdRequest(status) || *ended) return;
            *ended = true;
            OpenBoxView* view = self.get();
            if (!view) return;
            if (status != AdStatus::Completed || !outcome->TakePresentation()) {
                if (status == AdStatus::Completed)
                    ToastsManager::ShowError(LocaleManager::Text("RewardsNotSaved"));
                // The buttons are given back only to the request that started the advert; a newer
                // one has its own busy state, which must not be released from here.
                if (view->requestVersion_ == version) view->ButtonsBack();
                return;
            }
            if (view->requestVersion_ != version) return;  // the screen moved on: the prizes are in stock
            auto prizes = Utils::ParseAs1<std::vector<IsHasRewardModel>>(outcome->result);
            // An unreadable result becomes an empty list, not a missing one. A missing list would
            // make HandelPurchaseResult settle a second opening, whereas an empty one just opens
            // the box without cells.
            auto task = view->HandelPurchaseResult(1, CURRENCY::None, 0,
                                                   prizes.value_or(std::vector<IsHasRewardModel>{}));
            task.BindTo(view);
        },
        AdStage::Default, "OpenBox" + std::to_string(BoxId), std::move(grant));
}

void OpenBoxView::RegisterAdvertGrant() {
    // Captures nothing and works from the stored text alone, so it can run with no screen alive.
    // The prizes go into result as JSON, which the advert's callback parses for the reveal.
    RewardedAdGrants::RegisterKind(kAdvertGrantKind, [](const std::string& text, std::string& result) {
        const std::optional<OpenBoxGrantData> data = Utils::ParseAs1<OpenBoxGrantData>(text);
        if (!data) {
            engine::Debug::LogError("[OpenBoxView] The advert's box opening cannot be read: " + text);
            return RewardedAdGrants::Paid::Nothing;
        }
        // Settled without a currency: the watched advert is the payment. Anything but Settled is
        // reported as not saved, while unreadable data above counts as nothing to pay.
        Settled settled = SettleBoxOpenings(data->BoxId, data->Way, data->Key, 1, CURRENCY::None, 0);
        if (settled.outcome != Settlement::Settled) return RewardedAdGrants::Paid::NotSaved;
        result = Utils::ToJson(settled.prizes);
        return RewardedAdGrants::Paid::Paid;
    });
}

OpenBoxView::Settled OpenBoxView::SettleOpenings(int times, CURRENCY currency, int price) {
    return SettleBoxOpenings(BoxId, GetBoxWay_, OpentBoxKey, times, currency, price);
}

OpenBoxView::Settled OpenBoxView::SettleBoxOpenings(int boxId, GetBoxWay way, const std::string& key,
                                                    int times, CURRENCY currency, int price) {
    Settled result;
    // Free openings arrive with CURRENCY::None and 0 and skip both the balance check and the
    // charge.
    const bool pays = currency != CURRENCY::None && price > 0;
    // Too low a balance is answered before the journal is entered, so nothing is drawn or written.
    if (pays && UserAssetsController::GetUserAssetsCurrencyDatas(currency) < price) {
        result.outcome = Settlement::Short;
        return result;
    }
    std::vector<IsHasRewardModel> all;
    // Charge and draws run inside one journal call, so they are committed together. Ten openings
    // at 300 are one charge of 300 followed by ten draws, their prizes gathered in a single list.
    const bool committed = UserAssetsClaimJournal::Apply([&] {
        // Starts from an empty list on every run of the lambda, so prizes of an abandoned run
        // cannot be listed twice.
        all.clear();
        if (pays) {
            bool spent = false;
            UserAssetsController::UseUserAssetsCurrencyDatas(currency, price, UseRewardWay::BOXBLIND,
                                                             [&](bool ok) { spent = ok; });
            // Leaves the lambda before the first draw, so no box is opened for a price that was
            // not paid.
            if (!spent) throw std::runtime_error("the price could not be paid");
        }
        for (int i = 0; i < times; ++i) {
            engine::Debug::Log(fmt::format("[OpenBox{0}] 礼盒奖励第{1}次", boxId, i));
            std::vector<IsHasRewardModel> prizes = RewardController::OpenBoxReward(boxId, way, key, true);
            for (IsHasRewardModel& p : prizes) all.push_back(std::move(p));
        }
    });
    if (!committed) {
        engine::Debug::LogError(
            fmt::format("[OpenBoxView] The openings of box {0} failed; nothing was paid", boxId));
        return result;
    }
    result.outcome = Settlement::Settled;
    // Handed over only after the commit; a failed batch returns no prizes, so the screen cannot
    // reveal something the player did not get.
    result.prizes = std::move(all);
    return result;
}

engine::Task<void> OpenBoxView::HandelPurchaseResult(int n, CURRENCY payWith, int price,
                                                     std::optional<std::vector<IsHasRewardModel>> settled) {
    const int version = requestVersion_;
    // Tip and buttons are hidden before settling, and stay so until ButtonsBack at a failure or at
    // the end of the reveal.
    SetTipText(DoorState::Pending);
    SetBtnActive(false);
    SetActive(AdsButton.get(), false);

    // Prizes come from one of three places: the advert's grant, the tutorial entitlement, or an
    // opening settled right here. An unset value afterwards means failure; an empty list is a
    // success with nothing to show.
    std::optional<std::vector<IsHasRewardModel>> prizes = std::move(settled);
    if (prizes) {
        // drawn and saved already
    } else if (tutorialSource_ != OnboardingDrawSource::None && tutorialPurchaseStarted) {
        prizes = OnboardingDrawEntitlements::Draw(tutorialSource_, BoxId);
    } else {
        Settled settled = SettleOpenings(n, payWith, price);
        if (settled.outcome == Settlement::Settled) prizes = std::move(settled.prizes);
    }
    if (!prizes) {
        ToastsManager::ShowInfo("Failed to open the box.");
        ButtonsBack();
        co_return;
    }
    for (const IsHasRewardModel& p : *prizes)
        engine::Debug::Log(
            fmt::format("[OpenBox{0}] 礼盒奖励，奖励Id:{1}", BoxId, engine::json::EnumName(p.Reward.Type)));
    // Raised once the prizes are settled and before the animation, so closing the screen during
    // the show does not lose the event.
    if (GetBoxWay_ == GetBoxWay::ANNOUNCEMENT && Announcement)
        EventManager::AnnouncementRewardReceived(Announcement, true);

    BoxAnimationManager* box = boxManager.get();
    if (box) {
        // Shared with the animation's callback, which may still fire after this coroutine has
        // ended.
        auto opened = std::make_shared<bool>(false);
        box->SetOpened(false, [opened](bool, int) { *opened = true; }).Forget();
        auto wait =
            engine::WaitUntil([opened, version, this] { return *opened || version != requestVersion_; });
        co_await wait;
    }
    auto reveal = OnBoxOpened(version, std::move(*prizes));
    reveal.BindTo(this);
    co_await reveal;
}

engine::Task<void> OpenBoxView::OnBoxOpened(int version, std::vector<IsHasRewardModel> prizes) {
    // Checked here and again after each wait below, since the screen may have been closed or given
    // a new box meanwhile.
    if (!Current(version)) co_return;
    const BoxModel* model = RewardController::GetBoxDatas(BoxId);
    engine::Debug::Log(fmt::format("[OpenBox] Box open animation completed. Success: {0}, Box Level: {1}",
                                   true, model ? model->BoxLevel : 0));
    SetTipText(DoorState::Open);
    if (!prizes.empty()) {
        auto sequence = StartRewardSequence(std::move(prizes));
        sequence.BindTo(this);
        co_await sequence;
        if (!Current(version)) co_return;
    }
    if (BoxAnimationManager* box = boxManager.get()) {
        box->StopLightAnim();
        SetTipText(DoorState::Done);
        auto pause = box->SetPause(true);
        co_await pause;
    } else {
        SetTipText(DoorState::Done);
    }
    // An outdated reveal must not run EndReveal: it would show buttons and release busy_ for a
    // request that is not its own.
    if (!Current(version)) co_return;
    EndReveal(tutorialReveal);
}

void OpenBoxView::EndReveal(bool tutorialEnds) {
    // Brings all buttons back first; after a tutorial draw the purchase buttons are then hidden
    // again, so closing is the only way on.
    ButtonsBack();
    if (!tutorialEnds) return;
    // Cleared before the report, so OnDisable does not report the same reveal a second time.
    tutorialReveal = false;
    OnboardingDrawEntitlements::RevealFinished(tutorialSource_);
    SetActive(OneTimeButton.get(), false);
    SetActive(TenTimeButton.get(), false);
    SetActive(AdsButton.get(), false);
    SetActive(CloseButton.get(), true);
}

// ---- the reveal ------------------------------------------------------------------------------------

engine::Task<void> OpenBoxView::StartRewardSequence(std::vector<IsHasRewardModel> prizes) {
    // One reveal at a time: the older sequence is cancelled before the new source replaces it.
    if (_rewardSequenceCts) _rewardSequenceCts->Cancel();
    // Linked to the destruction of this component, so a destroyed screen cancels the reveal as
    // well as a hidden one.
    std::shared_ptr<engine::CancellationTokenSource> cts =
        engine::CancellationTokenSource::CreateLinked({engine::GetCancellationTokenOnDestroy(this)});
    _rewardSequenceCts = cts;
    const engine::CancellationToken token = cts->Token();
    const bool quick = static_cast<int>(prizes.size()) >= quickShowThreshold;
    try {
        for (std::size_t i = 0; i < prizes.size(); ++i) {
            const IsHasRewardModel& prize = prizes[i];
            // The skip holds for one prize. A tap during its flight also completes its landing and
            // ends the pause after it, and the next prize starts at its own pace again.
            _skipCurrentReward = false;
            _rewardInputStartFrame = engine::Time::frameCount();
            _isRevealingReward = true;
            // With a threshold of 10 and ten prizes, the first takes the normal duration and the
            // other nine the quick one; a prize of level 2 or more takes the high duration
            // instead, set below.
            float d = i == 0 ? normalShowDuration : (quick ? quickShowDuration : normalShowDuration);
            if (prize.Reward.RewardLevel >= 2) {
                BoxAnimationManager* box = boxManager.get();
                // The build-up is played only from the second prize on; a high first prize goes
                // straight to its open effect.
                if (i > 0) {
                    if (box) box->PlayReadyEffectAsync(token, 3.0f).Forget();
                    std::exception_ptr stopped;
                    try {
                        auto wait = WaitForCurrentRewardAsync(kReadyWaitSeconds, token);
                        co_await wait;
                    } catch (...) {
                        // Kept and rethrown after the ready effect is stopped, so a cancelled wait
                        // does not leave the effect running.
                        stopped = std::current_exception();
                    }
                    if (BoxAnimationManager* live = boxManager.get()) live->StopReadyEffect();
                    if (stopped) std::rethrow_exception(stopped);
                }
                if (BoxAnimationManager* live = boxManager.get())
                    live->PlayOpenEffectAsync(prize.Reward.RewardLevel, token).Forget();
                d = highShowDuration;
            }
            auto cell = CreateRewardUnitAsync(prize, token, d);
            co_await cell;
            // In quick mode the wait is 0 seconds and merely checks for cancellation; otherwise
            // the landed prize rests for 0.1 seconds or until a tap.
            auto pause = WaitForCurrentRewardAsync(quick ? 0.0 : 0.1, token);
            co_await pause;
            // Taps are ignored for the one frame between two prizes.
            _isRevealingReward = false;
            co_await engine::NextFrame();
        }
    } catch (const engine::OperationCanceledException&) {
        // A hidden screen or a newer reveal ends this one quietly.
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("[OpenBoxView] The reveal stopped: ") + e.what());
    }
    _isRevealingReward = false;
    _showingRewardDetails = false;
    _currentRewardTween.Kill();
    _currentRewardTween = {};
    // A newer reveal may have put its own source here already; only the own one is removed.
    if (_rewardSequenceCts == cts) _rewardSequenceCts.reset();
    // Signals the box effects that were started with this token and not awaited.
    cts->Cancel();
}

engine::Task<void> OpenBoxView::WaitForCurrentRewardAsync(double seconds, engine::CancellationToken token) {
    // Unscaled time, so a changed game speed does not stretch the wait. A skip ends it early and
    // normally, a cancellation ends it with an exception.
    const double start = engine::Time::unscaledTime();
    while (!_skipCurrentReward && engine::Time::unscaledTime() - start < seconds) {
        if (token.IsCancellationRequested()) break;
        co_await engine::NextFrame();
    }
    token.ThrowIfCancellationRequested();
}

engine::Task<void> OpenBoxView::PlayRewardTweenAsync(engine::Tween tween, engine::CancellationToken token) {
    // Published so that Update can complete the tween on a tap.
    _currentRewardTween = tween;
    // A tap made before this tween existed, such as during the prize's previous step, completes it
    // at once.
    if (_skipCurrentReward) tween.Complete();
    while (tween.IsActive() && !tween.IsComplete() && !token.IsCancellationRequested())
        co_await engine::NextFrame();
    // Also reached on cancellation, where the tween would otherwise go on moving the object.
    tween.Kill();
    _currentRewardTween = {};
    token.ThrowIfCancellationRequested();
}

engine::Task<void> OpenBoxView::CreateRewardUnitAsync(IsHasRewardModel prize, engine::CancellationToken token,
                                                      float d) {
    RewardUnit* templateUnit = RewardUnitObj.get();
    engine::Transform* container = RewardUnitContainer.get();
    // Without a template or a container the prize is not shown, which costs nothing: it is settled
    // already.
    if (!templateUnit || !container) co_return;
    // The copy starts beside the box and outside the container, so the layout does not move it
    // while it flies.
    engine::Transform* parent = boxObj ? boxObj->transform()->parent() : container->parent();
    engine::GameObject* copy = engine::Instantiate(templateUnit->gameObject(), parent);
    copy->SetActive(true);
    copy->transform()->SetLocalPosition(glm::vec3(0));
    copy->transform()->SetLocalScale(glm::vec3(0));
    auto* unit = copy->GetComponent<RewardUnit>();
    if (!unit) {
        engine::Object::Destroy(copy);
        co_return;
    }
    unit->SetData(prize.Reward, prize.IsHas, true);
    engine::Ref<engine::GameObject> cell = copy;
    engine::Ref<engine::GameObject> placeholder;
    bool settled = false;
    std::exception_ptr failure;
    try {
        engine::Sequence fly = engine::Tweens::Sequence();
        fly.Append(engine::DOScale(copy->transform(), 1.5f, d).SetEase(engine::Ease::OutBack))
            .Join(engine::DOMove(copy->transform(), container->position(), d).SetEase(engine::Ease::OutBack));
        auto flight = PlayRewardTweenAsync(fly, token);
        co_await flight;
        // The cell may have been destroyed during the flight, for instance by ClearCells; that is
        // treated like a cancellation.
        if (!cell) throw engine::OperationCanceledException();

        engine::RectTransform* slot = engine::UIFactory::CreateRect(
            "FakeEmpty", container, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0});
        placeholder = slot->gameObject();
        if (auto* rect = dynamic_cast<engine::RectTransform*>(container))
            engine::LayoutRebuilder::ForceRebuildLayoutImmediate(rect);
        const glm::vec3 target = slot->position();
        cell->transform()->SetParent(container, true);
        cell->transform()->SetSiblingIndex(slot->GetSiblingIndex());
        engine::Object::DestroyImmediate(slot->gameObject());

        engine::Sequence settle = engine::Tweens::Sequence();
        settle
            .Append(engine::DOMove(cell->transform(), target, kSettleSeconds).SetEase(engine::Ease::OutBack))
            .Join(engine::DOScale(cell->transform(), 1.0f, kSettleSeconds).SetEase(engine::Ease::OutBack));
        auto landing = PlayRewardTweenAsync(settle, token);
        co_await landing;
        // From here on the cell stays in the row even if the details page below is cancelled;
        // before this point a failure removes it.
        settled = true;

        const PrizeType type = prize.Reward.Type;
        if (type == PrizeType::ROLE || type == PrizeType::ELEMENT || type == PrizeType::PHOTO) {
            auto details = ShowRewardDetails(prize.Reward, token);
            co_await details;
        }
    } catch (...) {
        failure = std::current_exception();
    }
    // Still there only if something threw between its creation and its removal above.
    if (engine::GameObject* left = placeholder.get()) engine::Object::Destroy(left);
    if (!settled) {
        if (engine::GameObject* c = cell.get()) engine::Object::Destroy(c);
    }
    if (failure) std::rethrow_exception(failure);
}

engine::Task<void> OpenBoxView::ShowRewardDetails(const Reward& reward, engine::CancellationToken token) {
    Pages* pages = Pages::Instance();
    if (!pages) co_return;
    _showingRewardDetails = true;
    _closingRewardDetails = false;
    // Set anew, so a tap that finished the landing in this very frame does not also close the page
    // just opened.
    _rewardInputStartFrame = engine::Time::frameCount();
    pages->Open(LAYERS::ShowRewardView, true, false, {}, [reward](engine::Transform* layer) {
        if (auto* view = layer->gameObject()->GetComponent<ShowRewardView>())
            view->SetData(reward, LAYERS::None);
    });
    auto shown = [] {
        Pages* p = Pages::Instance();
        return p && p->IsLayerActive(LAYERS::ShowRewardView);
    };
    const double start = engine::Time::unscaledTime();
    while (shown() && engine::Time::unscaledTime() - start < kShowcaseMaxSeconds &&
           !token.IsCancellationRequested())
        co_await engine::NextFrame();
    if (shown() && !token.IsCancellationRequested()) {
        // Tap and timeout can both want to close the page; the flag lets whichever comes first
        // call Hide, and the loop then waits until the page is gone.
        if (!_closingRewardDetails) {
            _closingRewardDetails = true;
            pages->Hide(LAYERS::ShowRewardView, false);
        }
        while (shown() && !token.IsCancellationRequested()) co_await engine::NextFrame();
    }
    _showingRewardDetails = false;
    // A cancelled reveal takes its page down too, so it does not stay open over whatever follows,
    // and then passes the cancellation on.
    if (token.IsCancellationRequested()) {
        if (Pages* p = Pages::Instance(); p && p->IsLayerActive(LAYERS::ShowRewardView))
            p->Hide(LAYERS::ShowRewardView, true);
        throw engine::OperationCanceledException();
    }
}

// ---- taps ------------------------------------------------------------------------------------------

void OpenBoxView::Update() {
    if (!_isRevealingReward) return;
    bool began = false;
    // With a finger on the screen the mouse state is not asked, so one tap is read from a single
    // source.
    if (engine::Input::touchCount() > 0)
        began = engine::Input::GetTouch(0).phase == engine::TouchPhase::Began;
    else
        began = engine::Input::GetMouseButtonDown(0);
    // A press counts only from the frame after the step began: started in frame 120, it reacts
    // from 121 on. The press that led to the step thus cannot skip it.
    if (!began || engine::Time::frameCount() <= _rewardInputStartFrame) return;
    if (!_showingRewardDetails) {
        // The flag covers the waits and the tweens still to come for this prize; the one already
        // running is completed directly.
        _skipCurrentReward = true;
        if (_currentRewardTween.IsActive()) _currentRewardTween.Complete();
        return;
    }
    Pages* pages = Pages::Instance();
    // While the details page is up a tap closes it instead of skipping, and further taps do
    // nothing until it has gone.
    if (!_closingRewardDetails && pages && pages->IsLayerActive(LAYERS::ShowRewardView)) {
        _closingRewardDetails = true;
        pages->Hide(LAYERS::ShowRewardView, false);
    }
}

}  // namespace game
