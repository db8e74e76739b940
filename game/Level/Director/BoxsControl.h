// One half of a level's box: four side walls that close in towards the middle as the star progress
// rises and, on the lower half, a floor that lifts a little with every star unless the check zone holds
// something. Everything moves through kinematic bodies in the physics steps, smoothed and speed-limited,
// so the walls push the gifts instead of passing through them.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/physics/Rigidbody.h"

#include <glm/glm.hpp>

#include <array>
#include <memory>

namespace engine {
class PhysicsMaterial;
class Transform;
}  // namespace engine

namespace game {

class BoxsControl : public engine::ComponentBase<BoxsControl> {
  public:
    static constexpr float PositionToleranceSquared = 1e-8f;
    // Lift of the lower half per progress step, in its parent's units.
    static constexpr float HeightStep = 0.05f;
    static const std::array<glm::vec3, 4> WallDirections;

    float originalHeight = 0;
    bool isrise = true;
    bool islower = false;
    glm::vec3 originalposition1{0}, originalposition2{0}, originalposition3{0}, originalposition4{0};
    // Wall 1 moves along +z, wall 2 along -z, wall 3 along +x, wall 4 along -x of the half's frame.
    engine::Ref<engine::GameObject> wall1, wall2, wall3, wall4;
    float upperdistance = 0;
    float lowerdistance = 0;
    float maxWallSpeed = 0.45f;
    float smoothTime = 0.35f;
    engine::Ref<engine::Transform> itemRoot;
    // Set while the heap turns over: walls and lift stay where they are (progress received meanwhile
    // still counts and is followed afterwards), so nothing closes in on gifts that cannot be pushed.
    bool held = false;

    [[nodiscard]] engine::Transform* ItemRoot() const { return itemRoot.get(); }
    // Progress 0..1; only a rise counts.
    void UpdateHeight(float percent);
    // The target's body (added when missing): kinematic, without gravity, speculative collisions.
    static engine::Rigidbody* ConfigureBody(engine::GameObject* target);

    [[nodiscard]] float targetPercent() const { return targetPercent_; }
    [[nodiscard]] float currentPercent() const { return currentPercent_; }
    [[nodiscard]] const std::shared_ptr<engine::PhysicsMaterial>& wallMaterial() const {
        return wallMaterial_;
    }
    [[nodiscard]] engine::Rigidbody* liftBody() const { return liftBody_.get(); }
    [[nodiscard]] engine::GameObject* Wall(int i) const;

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;
    void OnDestroy() override;

  private:
    std::array<engine::Ref<engine::Rigidbody>, 4> wallBodies_;
    std::array<glm::vec3, 4> wallOrigins_{};
    engine::Ref<engine::Rigidbody> liftBody_;
    std::shared_ptr<engine::PhysicsMaterial> wallMaterial_;
    float targetPercent_ = 0;
    float currentPercent_ = 0;
    float percentVelocity_ = 0;
    glm::vec3 liftVelocity_{0};
};

}  // namespace game
