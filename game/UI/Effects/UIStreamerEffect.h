// A bright streamer with a glowing ball that runs round the rounded border of a UI image, drawn by the
// shader "UI/StreamerEffect"; it can tell each time the ball passes a target point of the lap. Runs on
// unscaled time, so it keeps going while the game is paused.
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/UIEvent.h"
#include "engine/object/Ref.h"
#include "engine/render/Color.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <glm/vec2.hpp>

#include <memory>

namespace engine {
class Material;
}  // namespace engine

namespace game {

class UIStreamerEffect : public engine::ComponentBase<UIStreamerEffect> {
  public:
    static constexpr const char* ShaderName = "UI/StreamerEffect";

    float borderWidth = 5;
    float cornerRadius = 20;
    engine::Color streamerColor{1, 0.8f, 0.2f, 1};
    engine::Color coreColor{1, 1, 1, 1};
    float speed = 2;  // laps per second; negative runs backwards
    float length = 0.25f;
    float widthScale = 1;
    float glowSpread = 1;
    float glowBlur = 0.5f;
    float ballRadius = 15;
    float ballOffset = -0.5f;
    float targetOffset = 0;  // 0 or less: no target
    float targetTolerance = 0.05f;
    engine::UIEvent<> OnTargetReached;

    [[nodiscard]] float currentProgress() const { return _currentProgress; }
    void SetCurrentProgress(float p) { _currentProgress = p; }
    [[nodiscard]] engine::Material* material() const { return _material.get(); }
    // The point of the border's middle line at lap position p (the angle 2*pi*p from the positive x
    // axis), from the rectangle's centre, for a rectangle of `size`.
    [[nodiscard]] glm::vec2 BorderPoint(float p, glm::vec2 size) const;

  protected:
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

  private:
    void MakeMaterial();
    void WriteProperties();
    void CheckTarget(float ball);

    engine::Ref<engine::Image> _image;
    engine::Ref<engine::RectTransform> _rect;
    std::shared_ptr<engine::Material> _material;
    float _currentProgress = 0;
    bool _hasReachedTarget = false;
    bool _running = false;
};

}  // namespace game
