// The pause screen of the level: the level clock stands while it shows, three dots pulse in turn,
// and continue hides it. Its exit button opens the quit confirmation.
#pragma once

#include "engine/async/Task.h"
#include "game/UI/Layers/BaseLayer.h"

#include "engine/core/Component.h"
#include "engine/object/Ref.h"

namespace engine {
class Button;
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class PausePanel : public engine::ComponentBase<PausePanel, BaseLayer> {
  public:
    [[nodiscard]] LAYERS GetLayerType() const override { return LAYERS::SETTING; }

    engine::Ref<engine::Button> continuebtn;
    engine::Ref<engine::Button> Exitbtn;
    engine::Ref<engine::Transform> point1, point2, point3;
    engine::Ref<engine::GameObject> clo;

    void OnClickcontinue();

  protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    engine::Task<void> AnimateDots();
};

}  // namespace game
