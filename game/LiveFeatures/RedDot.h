// Base of every view that carries a badge: once the view is active with a key and a badge object it
// shows the badge while the key's count is above 0 and follows the key's changes until disabled.
// Views that override the enable, disable or destroy step call this base's step.
#pragma once

#include "game/LiveFeatures/HongdianManager.h"

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/core/Component.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class GameObject;
}

namespace game {

class RedDot : public engine::Component {
  public:
    [[nodiscard]] virtual std::string Key() const = 0;
    [[nodiscard]] virtual engine::GameObject* RedDotObj() const = 0;

    // Shows the badge when the key's count is above 0; `when` only names the occasion.
    void UpdateRedDot(std::string_view when);
    // Registers the listener again under the current key (a cell given new data calls it).
    void ReAddListener();
    [[nodiscard]] bool IsDataReady() const;
    void ShowRedDot(const HongdianChangedEvent& e);
    void CancelInitialization();
    void RemoveListener();

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    engine::Task<void> InitializeAsync(engine::CancellationToken token);
    bool Usable() const;

    std::shared_ptr<engine::CancellationTokenSource> _initializeCancellation;
    std::optional<std::string> _registeredKey;
};

}  // namespace game
