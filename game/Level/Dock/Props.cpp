#include "game/Level/Dock/Props.h"

#include "game/Audio/Audio.h"
#include "game/Core/EventManager.h"
#include "game/Economy/RewardPresentation.h"
#include "game/Economy/UserAssetsController.h"
#include "game/Level/Dock/Inventory.h"
#include "game/Level/Director/LevelFlow.h"
#include "game/Level/Panels/PurchasePanel.h"
#include "game/UI/Layers/Pages.h"

#include "engine/core/GameObject.h"
#include "engine/events/Delegate.h"
#include "engine/json/JsonRecord.h"
#include "engine/log/Debug.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <fmt/format.h>

namespace game {

void Props::Start() {
    engine::Ref<Props> self(this);
    if (engine::Button* button = btn.get())
        button->onClick().AddListener([self] {
            if (Props* props = self.get()) props->OnButtonClick();
        });
}

void Props::OnEnable() {
    EventManager::OnCurrencyClicked.Subscribe(engine::Bind<&Props::Check>(this));
    EventManager::OnItemUpdate.Subscribe(engine::Bind<&Props::OnItemUpdate>(this));
    RewardPresentation::OnSilentRefresh.Subscribe(engine::Bind<&Props::Check>(this));
    Check();
}

void Props::OnDisable() {
    EventManager::OnCurrencyClicked.Unsubscribe(engine::Bind<&Props::Check>(this));
    EventManager::OnItemUpdate.Unsubscribe(engine::Bind<&Props::OnItemUpdate>(this));
    RewardPresentation::OnSilentRefresh.Unsubscribe(engine::Bind<&Props::Check>(this));
}

void Props::OnItemUpdate(int, std::string itemName, std::string) {
    if (itemName == engine::json::EnumName(prop)) Check();
}

void Props::Check() {
    if (engine::Text* count = tmp.get()) count->SetText(std::to_string(RewardPresentation::Prop(prop)));
    // A cooling button waits for its own check at the end of the 3 s.
    if (cooldown_.IsActive()) return;
    if (engine::Button* button = btn.get())
        button->SetInteractable(UserAssetsController::GetItemsCanUseTimes(prop, UseRewardWay::ITEM) > 0);
}

void Props::OnButtonClick() {
    engine::Button* button = btn.get();
    if (button) button->SetInteractable(false);
    level_flow::PlaySound(&Audio::normalClickAudio);
    if (UserAssetsController::GetUserAssetsPropDatas(prop) <= 0) {
        const PROP sold = prop;
        if (Pages* pages = Pages::Instance())
            pages->Open(LAYERS::PurchasePanel, true, false, {}, [sold](engine::Transform* layer) {
                if (auto* sale = layer->gameObject()->GetComponent<PurchasePanel>()) sale->SetData(sold);
            });
        if (button) button->SetInteractable(true);
        return;
    }
    // The rest starts before the spend: the spend's own notices must not enable the button again.
    engine::Ref<Props> self(this);
    cooldown_ = engine::Tweens::DelayedCall(kCooldownSeconds, [self] {
        if (Props* props = self.get()) {
            props->cooldown_ = {};
            props->Check();
        }
    });
    cooldown_.SetTarget(this);
    Inventory* dock = Inventory::Existing();
    if (prop != PROP::GO1 && prop != PROP::GO3 && prop != PROP::SHUFFLE) {
        engine::Debug::Log("num 不是 1、2、3、4 之一");
        return;
    }
    if (!dock) return;
    // A tool that cannot act now (nothing to give back or to match, gifts still leaving the dock) shows
    // its tip and costs nothing; one that can is planned first and acts in this same frame.
    std::optional<Inventory::AutoMatch> match;
    if (prop == PROP::GO1 && !dock->CanUseFunction1()) {
        (void)dock->Function1Clicked();
        return;
    }
    if (prop == PROP::GO3) {
        match = dock->PlanFunction2();
        if (!match) return;
    }
    // The prop is spent, and saved, before its tool acts: a spend the store refused applies nothing.
    bool spent = false;
    UserAssetsController::UseUserAssetsPropDatas(prop, 1, UseRewardWay::ITEM,
                                                 [&spent](bool ok) { spent = ok; });
    if (!spent) {
        engine::Debug::LogError(
            fmt::format("[Props] The {0} was not spent; it is not used", engine::json::EnumName(prop)));
        return;
    }
    bool acted = true;
    switch (prop) {
        case PROP::GO1:
            acted = dock->Function1Clicked();
            break;
        case PROP::GO3:
            acted = dock->ApplyFunction2(*match);
            break;
        default:
            dock->Function3Clicked();
            break;
    }
    if (!acted)
        engine::Debug::LogError(
            fmt::format("[Props] The {0} was spent but its tool did not act", engine::json::EnumName(prop)));
}

}  // namespace game
