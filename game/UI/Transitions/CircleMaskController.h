// A circular reveal: a radius that grows from 0 at a set speed (optionally looping), published with its
// centre and soft rim every frame for the circle-mask pass.
#pragma once

#include "engine/core/Component.h"

#include <glm/vec2.hpp>

namespace game {

class CircleMaskController : public engine::ComponentBase<CircleMaskController> {
  public:
    float circleRadius = 0;
    // Normalised screen coordinates (0..1 across width and height).
    float circleCenterX = 0.5f;
    float circleCenterY = 0.5f;
    float edgeSoftness = 0.1f;
    bool autoStart = false;
    // Radius per second of game time.
    float expandSpeed = 0.5f;
    float maxRadius = 1.5f;
    bool loopAnimation = false;
    bool isExpanding = false;

    void StartExpand();
    void StopExpand();
    void Reset();
    void SetCircleCenter(glm::vec2 screenPosition);
    void SetCircleCenterNormalized(glm::vec2 normalizedPosition);

  protected:
    void Start() override;
    void Update() override;
};

}  // namespace game
