// A starfield: stars appear near a rim, orbit a centre and spiral into it, faster as they get close,
// growing with their distance; new ones keep coming until targetStarCount live.
#pragma once

#include "engine/core/Component.h"
#include "engine/object/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/ui/RectTransform.h"

#include <glm/vec2.hpp>

#include <memory>
#include <vector>

namespace game {

class StarfieldEffect : public engine::ComponentBase<StarfieldEffect> {
  public:
    struct Star {
        engine::Ref<engine::RectTransform> rect;
        float orbitSpd = 0;   // degrees per second, negative when clockwise
        float inwardSpd = 0;  // units per second
        float distance = 0;
        float angle = 0;  // radians
        float spriteScale = 1;
    };

    std::shared_ptr<engine::Sprite> starSprite1;
    float sprite1Scale = 1;
    std::shared_ptr<engine::Sprite> starSprite2;
    float sprite2Scale = 1;
    int targetStarCount = 100;
    float spawnRate = 1;
    float minBaseSize = 1, maxBaseSize = 5;
    bool useCustomCenter = false;
    glm::vec2 customCenter{0, 0};
    float minFlickerPeriod = 0.5f, maxFlickerPeriod = 2;
    float orbitSpeed = 30, orbitSpeedVariation = 20;
    float inwardSpeed = 20, inwardSpeedVariation = 10;
    bool clockwise = true;
    float maxDistance = 500;
    float spawnRadius = 450;

    void SetCenterPosition(glm::vec2 newCenter);
    [[nodiscard]] const std::vector<Star>& stars() const { return stars_; }
    [[nodiscard]] glm::vec2 centerPos() const { return centerPos_; }
    [[nodiscard]] float BaseSize(float distance) const;

  protected:
    void Start() override;
    void Update() override;

  private:
    void SpawnStar();
    void Place(Star& star) const;
    std::vector<Star> stars_;
    engine::Ref<engine::RectTransform> canvasRect_;
    glm::vec2 centerPos_{0, 0};
    float spawnTimer_ = 0;
};

}  // namespace game
