// The final panel of a lost level: the stars reached, a retry that costs a new level start (and so
// energy) and a way home; it asks for the failure interstitial.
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

class ProcessBarManager;
class RoleView;

class FinallyGameoverPanel : public engine::ComponentBase<FinallyGameoverPanel, BaseLayer> {
  public:
    [[nodiscard]] LAYERS GetLayerType() const override { return LAYERS::FinallyGameoverPanel; }

    engine::Ref<engine::Button> Returnbtn;
    engine::Ref<engine::Button> Restartbtn;
    engine::Ref<engine::RectTransform> losewindow;
    // The scene a retry loads.
    std::string nextScene = "LoadingScene";
    engine::Ref<ProcessBarManager> ProgressBar;
    engine::Ref<RoleView> roleView;

    void ReturnMainMenu();
    void Restart();
    // A retry of the level: with energy (or "InfiniteEnergy") the click record, the level music and
    // `scene`; without, the toast and the energy store. Answers whether the level starts again.
    static bool RetryLevel(const std::string& scene);
    // Only hides the panel.
    void ShowSureQuitPanel();
    void Reviewcartoon(engine::Button* button);
    void LoseCartoon();

  protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    engine::Tween buttonTween;
};

}  // namespace game
