// The "no more grids" banner (screen NoMoreGridsPanel): it slides in from above, waits, and hands over
// to the lose window with its way home (NoMoreGridsGameOverPanel).
#pragma once

#include "game/UI/Layers/BaseLayer.h"

#include "engine/object/Ref.h"
#include "engine/tween/Tween.h"

#include <glm/glm.hpp>

namespace engine {
class Button;
class Image;
class RectTransform;
}  // namespace engine

namespace game {

class NoMoreGridsPanel : public engine::ComponentBase<NoMoreGridsPanel, BaseLayer> {
  public:
    engine::Ref<engine::Image> slideImage;
    float slideDuration = 0.5f;
    float waitTime = 2.0f;

    [[nodiscard]] LAYERS GetLayerType() const override { return LAYERS::NoMoreGridsPanel; }
    // Opens the lose window and takes the banner away.
    void ShowLoseWindow();

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    glm::vec3 initialPosition{0};
    engine::Tween slide_, wait_;
};

class NoMoreGridsGameOverPanel : public engine::ComponentBase<NoMoreGridsGameOverPanel, BaseLayer> {
  public:
    static constexpr float kDropSeconds = 0.5f;

    engine::Ref<engine::Button> Returnbtn;
    engine::Ref<engine::RectTransform> losewindow;

    [[nodiscard]] LAYERS GetLayerType() const override { return LAYERS::NoMoreGridsGameOverPanel; }
    void OnReturn();

  protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    bool paused_ = false;
};

}  // namespace game
