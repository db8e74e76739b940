// The start overlay of the level scene (screen StartPanel): it covers the level from the moment the
// loading screen goes until the level's initial load is over, or for the black-hole challenge plays
// a short pop-in of its content and then takes itself away.
#pragma once

#include "game/Core/EventManager.h"
#include "game/UI/Layers/BaseLayer.h"

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/object/Ref.h"

#include <memory>

namespace engine {
class RectTransform;
}

namespace game {

class StartPanel : public engine::ComponentBase<StartPanel, BaseLayer> {
  public:
    static constexpr float kPopSeconds = 0.2f;
    static constexpr float kPopScale = 0.8f;
    static constexpr double kHoldSeconds = 1.6;

    // The panel's content; hidden when created.
    engine::Ref<engine::RectTransform> go;

    [[nodiscard]] LAYERS GetLayerType() const override { return LAYERS::StartPanel; }

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    void HandleState(InitialGameLoadState state);
    void Unsubscribe();
    engine::Task<void> BlackHoleCartoon(engine::CancellationToken token);

    std::shared_ptr<engine::CancellationTokenSource> cartoon_;
};

}  // namespace game
