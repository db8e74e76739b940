// The diamond counter of the top bar: shows the presented GEM amount and counts up after a change;
// its button leads to the GEMS tab of the store.
#pragma once

#include "game/Home/CurrencyPanelBase.h"

namespace game {

class DiamondPanel : public engine::ComponentBase<DiamondPanel, CurrencyPanelBase> {
  public:
    engine::Ref<engine::Button> btnDiamond;

    // Handler of EventManager::OnUserAssetsCurrencyUpdate; other currencies are ignored.
    void ChangeDiamond(int gemChange, CURRENCY currencyType, std::string eventName) {
        HandleChange(gemChange, currencyType, eventName);
    }

  protected:
    CURRENCY Currency() const override { return CURRENCY::GEM; }
    StoreTabName StoreTab() const override { return StoreTabName::GEMS; }
    engine::Button* StoreButton() const override { return btnDiamond.get(); }
    engine::Delegate<void(int, CURRENCY, std::string)> ChangeHandler() override {
        return engine::Bind<&DiamondPanel::ChangeDiamond>(this);
    }
    const char* LogTag() const override { return "DiamondPanel"; }
    const char* LogNoun() const override { return "Diamond"; }
};

}  // namespace game
