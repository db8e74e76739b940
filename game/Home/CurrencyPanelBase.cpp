/*
 * Keeps one currency label in step with the presented amount while the panel is enabled.
 * Subclasses supply the currency, button, store tab and change handler; their handler passes each
 * event to HandleChange, which rolls the label, while InitData sets it directly.
 */
#include "game/Home/CurrencyPanelBase.h"

#include "game/Core/EventManager.h"
#include "game/Economy/RewardPresentation.h"
#include "game/UI/Layers/Pages.h"

#include "engine/log/Debug.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <fmt/format.h>

namespace game {

void CurrencyPanelBase::Awake() {
    engine::Button* button = StoreButton();
    if (!button) return;
    // Copied into the listener, which therefore needs nothing from the panel at the click.
    const StoreTabName tab = StoreTab();
    button->onClick().AddListener([tab] {
        if (Pages* pages = Pages::Instance()) pages->ToStore(tab);
    });
}

void CurrencyPanelBase::OnEnable() {
    InitData();
    EventManager::OnUserAssetsCurrencyUpdate.Subscribe(ChangeHandler());
    RewardPresentation::OnSilentRefresh.Subscribe(engine::Bind<&CurrencyPanelBase::InitData>(this));
}

void CurrencyPanelBase::OnDisable() {
    // Both subscriptions are undone with delegates built the same way as in OnEnable.
    EventManager::OnUserAssetsCurrencyUpdate.Unsubscribe(ChangeHandler());
    RewardPresentation::OnSilentRefresh.Unsubscribe(engine::Bind<&CurrencyPanelBase::InitData>(this));
}

void CurrencyPanelBase::InitData() {
    engine::Text* text = label.get();
    if (!text) return;
    // Stopped first, so that no running tween writes over the amount set next.
    engine::Tweens::Kill(text);
    text->SetText(std::to_string(RewardPresentation::Currency(Currency())));
}

void CurrencyPanelBase::HandleChange(int change, CURRENCY currencyType, const std::string& eventName) {
    if (currencyType != Currency()) return;
    engine::Text* text = label.get();
    // The target is the presented amount itself, not the label's number plus the change.
    const int after = RewardPresentation::Currency(Currency());
    engine::Debug::Log(
        fmt::format("[{}] Current {} Count: {}, Change Amount: {}, After Change: {}, Event: {}", LogTag(),
                    LogNoun(), text ? std::string(text->text()) : std::string(), change, after, eventName));
    CounterRoll::Roll(text, after, change);
}

}  // namespace game
