/*
 * Drives the VIP screen around two levels: the held one, read from UserAssetsController, and the
 * previewed one, kept in selectedVip. Enabling the screen loads the held data and previews a tier.
 * A tier click, a delivery and a successful claim all lead to _UpdateUI, which compares the two
 * levels: a held level at or above the preview shows the daily-coin claim, a lower one the buy
 * card. The claim answers through a callback, which reaches the layer through a Ref.
 */
#include "game/Store/VipStoreLayer.h"

#include "game/Audio/Audio.h"
#include "game/Config/AppInfo.h"
#include "game/Core/EventManager.h"
#include "game/Economy/RewardPresentation.h"
#include "game/Economy/UserAssetsController.h"
#include "game/Gifts/GameCommonController.h"
#include "game/LiveFeatures/HongdianKeyController.h"
#include "game/LiveFeatures/HongdianManager.h"
#include "game/Locale/LocaleManager.h"
#include "game/Locale/LocalizedText.h"
#include "game/Store/ProductConfiguration.h"
#include "game/Store/QueensPlayer.h"
#include "game/Store/ShopManager.h"
#include "game/Store/StorePackCard.h"
#include "game/UI/Toasts/ToastsManager.h"

#include "engine/core/Application.h"
#include "engine/events/Delegate.h"
#include "engine/log/Debug.h"

#include <fmt/format.h>

namespace game {

// Both states set an absolute scale, so repeated calls do not add up.
void VipTierButton::SetSelected(bool value) {
    selected = value;
    if (engine::Image* mark = selectedMark.get()) mark->gameObject()->SetActive(value);
    transform()->SetLocalScale(glm::vec3(value ? 1.06f : 1.0f));
}

// The body runs once, so that listeners are not added twice. Inactive items are collected too,
// because UpdateVipPrivilegesDisplay switches items off.
void VipStoreLayer::Awake() {
    if (wired_) return;
    wired_ = true;
    privilegesItems.clear();
    if (engine::Transform* box = privilegesContainer.get())
        for (PrivilegesItem* item : box->gameObject()->GetComponentsInChildren<PrivilegesItem>(true))
            privilegesItems.emplace_back(item);
    if (engine::Button* b = chaimButton.get())
        b->onClick().AddListener(engine::Bind<&VipStoreLayer::OnClickVipChaimButton>(this));
    if (engine::Button* b = privacy.get())
        b->onClick().AddListener(engine::Bind<&VipStoreLayer::OnClickPrivacy>(this));
    if (engine::Button* b = support.get())
        b->onClick().AddListener(engine::Bind<&VipStoreLayer::OnClickSupport>(this));
    if (engine::Button* b = chaimButton.get()) b->gameObject()->SetActive(false);
}

int VipStoreLayer::HeldLevel() const {
    return currentVipLevelData ? currentVipLevelData->serviceLevel : 0;
}

void VipStoreLayer::OnEnable() {
    EventManager::PauseClock(this);
    ShopManager::OnDelivered.Subscribe(engine::Bind<&VipStoreLayer::OnPackDelivered>(this));
    DeselectAllVipButtons();
    // Must be read before ShowVipPreview, whose _UpdateUI compares against it. A player without
    // the service starts on the thirty-day tier, level 2.
    currentVipLevelData = UserAssetsController::GetUserAssetsServiceDatas(ServiceType::VIP);
    ShowVipPreview(currentVipLevelData ? currentVipLevelData->serviceLevel : 2, false);
}

void VipStoreLayer::OnDisable() {
    EventManager::ResumeClock(this);
    ShopManager::OnDelivered.Unsubscribe(engine::Bind<&VipStoreLayer::OnPackDelivered>(this));
}

void VipStoreLayer::OnPackDelivered(std::string /*productId*/) {
    // A tier bought here (or elsewhere) while the screen shows: the held tier's controls appear.
    currentVipLevelData = UserAssetsController::GetUserAssetsServiceDatas(ServiceType::VIP);
    // With nothing held and 2 previewed, a delivered level 2 makes the test 2 < 2 false: the claim
    // controls come up and the buy card goes, while the preview stays on 2.
    _UpdateUI(selectedVip);
}

// ShowVipPreview marks the new card but does not clear the old one, so the clearing comes first.
void VipStoreLayer::OnClickVipButton(int level) {
    DeselectAllVipButtons();
    ShowVipPreview(level, false);
}

void VipStoreLayer::DeselectAllVipButtons() {
    for (const auto* ref : {&sevenDaysVipButton, &thirtyDaysVipButton, &permanentVipButton})
        if (VipTierButton* b = ref->get()) b->SetSelected(false);
}

void VipStoreLayer::ShowVipPreview(int level, bool /*isOwned*/) {
    Audio* audio = Audio::Instance();
    audio->Play(audio->normalClickAudio);
    _UpdateUI(level);
    // The showcase shows the tier being previewed (at the screen's opening too).
    if (QueensPlayer* queens = queensPlayer.get()) queens->SelectVipQueen(level);
    const engine::Ref<VipTierButton>* card = level == 1   ? &sevenDaysVipButton
                                             : level == 2 ? &thirtyDaysVipButton
                                             : level == 3 ? &permanentVipButton
                                                          : nullptr;
    if (card)
        if (VipTierButton* b = card->get()) b->SetSelected(true);
}

// A higher tier covers the lower ones: for a player holding 2, previews of 1 and 2 show the claim
// controls, and a preview of 3 shows the buy card with the VipPermanent pack.
void VipStoreLayer::_UpdateUI(int level) {
    const bool owned = currentVipLevelData && currentVipLevelData->serviceLevel >= level;
    engine::Debug::Log(fmt::format("[VIP][VipStoreLayer] Updating UI for VIP level: {0}, isOwned: {1}", level,
                                   owned ? "True" : "False"));
    selectedVip = level;
    UpdateVipPrivilegesDisplay(level);
    if (HeldLevel() < selectedVip)
        NoVIPButtonState();
    else
        VIPButtonState();
    if (StorePackCard* card = buyCard.get()) {
        using P = ProductPackageIdEnum;
        const P pack = level == 1 ? P::Vip7Days : level == 2 ? P::Vip30Days : P::VipPermanent;
        // The id goes in before the card is switched on, so the card does not appear with the
        // previous tier's product.
        card->productId = ProductConfiguration::GetProductId(pack).value_or("");
        // The choice of pack above sends levels other than 1 and 2 to VipPermanent; the range test
        // keeps the card hidden for a level such as 0.
        card->gameObject()->SetActive(level >= 1 && level <= 3 && HeldLevel() < selectedVip);
        if (card->isActiveAndEnabled()) card->Refresh();
    }
}

void VipStoreLayer::UpdateVipPrivilegesDisplay(int level) {
    // The items go off first, so a short list after a long one leaves no old lines behind.
    for (const auto& ref : privilegesItems)
        if (PrivilegesItem* item = ref.get()) item->gameObject()->SetActive(false);
    const ServiceLevelModel* rule = GameCommonController::GetServiceLevelDetail(ServiceType::VIP, level);
    if (!rule || !rule->PrivilegeDetailIds) return;
    std::size_t next = 0;
    for (const std::string& id : *rule->PrivilegeDetailIds) {
        if (next >= privilegesItems.size()) break;  // the screen holds enough items for the longest list
        const PrivilegeDetailModel* detail = GameCommonController::GetPrivilegeDetail(id);
        if (!detail) continue;
        // Without a description the id itself is shown. The DailyCoins text is a pattern that
        // takes the reward's value.
        std::string desc = detail->Description ? LocaleManager::Text(*detail->Description) : id;
        if (detail->PrivilegeType == Privilege::DailyCoins && detail->Reward)
            desc = LocalizedText::FormatPattern(desc, {detail->Reward->Value});
        // next moves on only for a privilege that was found: with ids a, b, c and b unknown, a
        // takes item 0 and c takes item 1, with no gap between them.
        if (PrivilegesItem* item = privilegesItems[next++].get()) item->Init(desc, false);
    }
}

void VipStoreLayer::NoVIPButtonState() {
    if (engine::Button* b = chaimButton.get()) b->gameObject()->SetActive(false);
    if (engine::Text* t = remaining.get()) t->gameObject()->SetActive(false);
    if (engine::Transform* area = chaimTransform.get()) area->gameObject()->SetActive(false);
}

void VipStoreLayer::VIPButtonState() {
    // Read afresh at each redraw; OnClickVipChaimButton later claims with this model's id.
    privilegeModel = UserAssetsController::GetUserAssetsPrivilegeData(Privilege::DailyCoins);
    int coins = 0;
    // Value is text: "50" gives 50, and text that does not start with a number gives 0, the same
    // as a missing reward.
    if (privilegeModel && privilegeModel->reward) coins = std::atoi(privilegeModel->reward->Value.c_str());
    if (engine::Text* t = dailyCoinsNumber.get()) t->SetText(fmt::format("×{0}", coins));
    if (engine::Button* b = chaimButton.get()) b->gameObject()->SetActive(true);
    if (engine::Transform* area = chaimTransform.get()) area->gameObject()->SetActive(true);
    if (engine::Text* t = remaining.get()) {
        t->gameObject()->SetActive(true);
        t->SetText(GetRemainingText());
    }
    if (engine::Button* b = chaimButton.get()) {
        const bool claimable = UserAssetsController::CheckUserAssetsPrivilegeCanUse(Privilege::DailyCoins);
        b->SetInteractable(claimable);
        // The button presses by scale, which leaves a locked one looking like a live one: it greys.
        if (engine::Graphic* face = b->targetGraphic())
            face->SetColor(claimable ? engine::Color::white() : engine::Color(0.55f, 0.55f, 0.55f, 0.7f));
    }
}

// A positive count fills the pattern, -1 stands for a permanent service, and other values, 0
// included, give an empty text.
std::string VipStoreLayer::GetRemainingText() const {
    const int days = UserAssetsController::GetRemainingDays(ServiceType::VIP);
    if (days > 0)
        return LocalizedText::FormatPattern(LocaleManager::Text("VIPTimeRemaining"), {std::to_string(days)});
    if (days == -1) return LocaleManager::Text("VIPPermanent");
    return {};
}

void VipStoreLayer::OnClickVipChaimButton() {
    // Asked again at the click, as the state may have changed since the button was drawn; the
    // second test guards the read of privilegeModel->id.
    if (!UserAssetsController::CheckUserAssetsPrivilegeCanUse(Privilege::DailyCoins) || !privilegeModel) {
        ToastsManager::ShowInfo("You have already claimed your reward for today!");
        return;
    }
    // The answer may come after the layer is gone: the toasts still show, and the redraw is
    // skipped when the Ref is empty.
    engine::Ref<VipStoreLayer> self(this);
    UserAssetsController::ClaimUserAssetsPrivilege(privilegeModel->id, [self](bool ok, int) {
        if (!ok) {
            ToastsManager::ShowError("Claim failed, please try again");
            return;
        }
        ToastsManager::ShowSuccess("Reward claimed successfully!");
        // The claim button stands still at once; the badge goes with the end of the coins' presentation.
        if (VipStoreLayer* layer = self.get()) layer->_UpdateUI(layer->HeldLevel());
        RewardPresentation::RefreshWhenComplete([self] {
            // Clearing the badge does not need the layer, so it sits outside the test below.
            HongdianManager::Instance().ClearHongdian(
                HongdianKeyController::GetFunctionIconKey(FunctionEnum::VipIcon));
            if (VipStoreLayer* layer = self.get()) {
                layer->_UpdateUI(layer->HeldLevel());
                if (engine::Text* t = layer->remaining.get()) t->SetText(layer->GetRemainingText());
            }
        });
    });
}

// An empty address is logged and not opened; OnClickSupport follows the same steps with the
// terms-of-use address.
void VipStoreLayer::OnClickPrivacy() {
    const std::string& url = AppInfo::PrivacyUrl();
    if (url.empty()) {
        engine::Debug::LogWarning("[VIP][VipStoreLayer] No privacy-policy address is set");
        return;
    }
    engine::Application::OpenURL(url);
}

void VipStoreLayer::OnClickSupport() {
    const std::string& url = AppInfo::TermsOfUseUrl();
    if (url.empty()) {
        engine::Debug::LogWarning("[VIP][VipStoreLayer] No terms-of-use address is set");
        return;
    }
    engine::Application::OpenURL(url);
}

}  // namespace game
