// The quit confirmation of the level (SureQuitPanel): a retry that starts the level again at the cost
// of a level start, or the way home. Like the final game-over panel without its progress and advert.
#pragma once

#include "game/UI/Layers/BaseLayer.h"

#include "engine/object/Ref.h"
#include "engine/tween/Tween.h"

#include <string>

namespace engine {
class Button;
class RectTransform;
}  // namespace engine

namespace game {

class SureQuitPanelPanel : public engine::ComponentBase<SureQuitPanelPanel, BaseLayer> {
  public:
    [[nodiscard]] LAYERS GetLayerType() const override { return LAYERS::SureQuitPanel; }

    engine::Ref<engine::Button> Restartbtn;
    engine::Ref<engine::Button> Returnbtn;
    engine::Ref<engine::RectTransform> losewindow;
    std::string nextScene = "LoadingScene";
    std::string gotoscence, retryScene;
    int price = 100;

    void ReturnMainMenu();
    void Restart();

  protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    engine::Tween buttonTween;
};

}  // namespace game
