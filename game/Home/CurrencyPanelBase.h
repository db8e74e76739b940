// What the coin and gem counters share: the label shows the presented amount of one currency, counts
// up to it after a change (after the flights' count-up delay, digits scrambled while they roll) and
// redraws at once on the presentation's silent refresh. The counter's button leads to the store.
#pragma once

#include "game/Core/Cache.h"
#include "game/Economy/AssetTypes.h"
#include "game/UI/Widgets/CounterRoll.h"

#include "engine/core/Component.h"
#include "engine/events/Delegate.h"
#include "engine/object/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <string>

namespace game {

class CurrencyPanelBase : public engine::Component {
  public:
    static constexpr float kMinRollSeconds = CounterRoll::kMinRollSeconds;
    static constexpr float kMaxRollSeconds = CounterRoll::kMaxRollSeconds;

    engine::Ref<engine::Text> label;

    // Redraws at once with the presented amount.
    void InitData();
    // How long the label rolls for a change (the toolkit's rule of every counter).
    [[nodiscard]] static float RollSeconds(int change) { return CounterRoll::RollSeconds(change); }

  protected:
    [[nodiscard]] virtual CURRENCY Currency() const = 0;
    [[nodiscard]] virtual StoreTabName StoreTab() const = 0;
    [[nodiscard]] virtual engine::Button* StoreButton() const = 0;
    [[nodiscard]] virtual engine::Delegate<void(int, CURRENCY, std::string)> ChangeHandler() = 0;
    // The log line's tag and noun: "[CoinPanel] Current Coin Count: ...".
    [[nodiscard]] virtual const char* LogTag() const = 0;
    [[nodiscard]] virtual const char* LogNoun() const = 0;

    void HandleChange(int change, CURRENCY currencyType, const std::string& eventName);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace game
