// The coin counter of the top bar: shows the presented COIN amount and counts up after a change;
// its button leads to the GOLD tab of the store.
#pragma once

#include "game/Home/CurrencyPanelBase.h"

namespace game {

class CoinPanel : public engine::ComponentBase<CoinPanel, CurrencyPanelBase> {
  public:
    engine::Ref<engine::Button> btnCoin;

    // Handler of EventManager::OnUserAssetsCurrencyUpdate; other currencies are ignored.
    void ChangeCoin(int coinChange, CURRENCY currencyType, std::string eventName) {
        HandleChange(coinChange, currencyType, eventName);
    }

  protected:
    CURRENCY Currency() const override { return CURRENCY::COIN; }
    StoreTabName StoreTab() const override { return StoreTabName::GOLD; }
    engine::Button* StoreButton() const override { return btnCoin.get(); }
    engine::Delegate<void(int, CURRENCY, std::string)> ChangeHandler() override {
        return engine::Bind<&CoinPanel::ChangeCoin>(this);
    }
    const char* LogTag() const override { return "CoinPanel"; }
    const char* LogNoun() const override { return "Coin"; }
};

}  // namespace game
