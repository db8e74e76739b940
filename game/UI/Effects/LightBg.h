// Rotating light rays with a gentle scale and alpha pulse, each ray set starting at its own phase.
#pragma once

#include "engine/core/Component.h"
#include "engine/object/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace game {

class LightBg : public engine::ComponentBase<LightBg> {
  public:
    float rotateSpeed = 15;
    bool clockwise = true;
    bool useScalePulse = true;
    float scaleAmplitude = 0.08f;
    float scaleFrequency = 1.2f;
    bool useAlphaPulse = true;
    float minAlpha = 0.75f;
    float maxAlpha = 1;
    float alphaFrequency = 1.6f;
    bool randomizeOnEnable = true;

    [[nodiscard]] float timeOffset() const { return _timeOffset; }

  protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

  private:
    glm::vec3 _initialScale{1};
    float _timeOffset = 0;
    engine::Ref<engine::Image> _uiImage;
};

// Two wings flapping and a heart bobbing between them.
class WingFlapping : public engine::ComponentBase<WingFlapping> {
  public:
    engine::Ref<engine::Transform> leftWing, rightWing, heart;
    float flapSpeed = 2;
    float flapAngle = 30;
    float heartFloatAmplitude = 50;
    float time = 0;

  protected:
    void Start() override;
    void Update() override;

  private:
    glm::vec3 heartOriginalPosition{0};
};

// A tiled texture scrolling diagonally: the raw image's texture rectangle moves, keeping its size.
class UIBackgroundScroll : public engine::ComponentBase<UIBackgroundScroll> {
  public:
    engine::Ref<engine::RawImage> rawImage;
    float scrollSpeed = 0.1f;
    [[nodiscard]] glm::vec2 offset() const { return offset_; }

  protected:
    void Update() override;

  private:
    glm::vec2 offset_{0, 0};
};

}  // namespace game
