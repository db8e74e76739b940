/*
 * Moves the four side walls of a box half as a progress percentage grows, and lifts the lower half
 * when isrise is set. Awake records the walls' resting places and prepares the bodies, the percent
 * event only sets targets, and FixedUpdate eases towards them through the physics bodies. Walls
 * are placed from their resting places each step, so errors do not add up. The targets only ever
 * grow, and the spring velocities are kept between steps.
 */
#include "game/Level/Director/BoxsControl.h"

#include "game/Core/EventManager.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsMaterial.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace game {

namespace {

// A critically damped spring towards the target that never overshoots it and moves at most maxSpeed.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed, float dt) {
    // The floor keeps the division below from dividing by zero.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float goal = target;
    // Limiting the gap limits the speed: with maxSpeed 2 and smoothTime 0.5 the spring sees at
    // most a gap of 1, however far the target is.
    const float maxChange = maxSpeed * smoothTime;
    const float change = std::clamp(current - target, -maxChange, maxChange);
    target = current - change;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // True when the output has passed the real goal, which is why goal was kept before target was
    // overwritten. It then lands exactly on the goal with no speed left.
    if ((goal - current > 0.0f) == (output > goal)) {
        output = goal;
        velocity = dt > 0 ? (output - goal) / dt : 0.0f;
    }
    return output;
}

glm::vec3 SmoothDamp(const glm::vec3& current, const glm::vec3& target, glm::vec3& velocity, float smoothTime,
                     float maxSpeed, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    glm::vec3 change = current - target;
    const glm::vec3 goal = target;
    const float maxChange = maxSpeed * smoothTime;
    const float length = glm::length(change);
    // Shortens the whole vector instead of clamping each axis, so the direction of travel is kept.
    if (length > maxChange && length > 0) change *= maxChange / length;
    const glm::vec3 clampedTarget = current - change;
    const glm::vec3 temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    glm::vec3 output = clampedTarget + (change + temp) * decay;
    // Beyond the goal, the way to it and the excess point the same way, which makes the dot
    // product positive.
    if (glm::dot(goal - current, output - goal) > 0) {
        output = goal;
        velocity = dt > 0 ? (output - goal) / dt : glm::vec3(0);
    }
    return output;
}

bool Approximately(float a, float b) {
    // The tolerance scales with the larger value, about 0.000001 near 1; the tiny floor lets two
    // zeros count as equal under the strict comparison.
    const float tolerance =
        std::max(1e-6f * std::max(std::abs(a), std::abs(b)), std::numeric_limits<float>::denorm_min() * 8.0f);
    return std::abs(b - a) < tolerance;
}

}  // namespace

// Local directions, matched by index to Wall(i): entry 0 belongs to wall1, entry 3 to wall4.
// Reordering one without the other sends walls the wrong way.
const std::array<glm::vec3, 4> BoxsControl::WallDirections = {glm::vec3(0, 0, 1), glm::vec3(0, 0, -1),
                                                              glm::vec3(1, 0, 0), glm::vec3(-1, 0, 0)};

engine::GameObject* BoxsControl::Wall(int i) const {
    switch (i) {
        case 0:
            return wall1.get();
        case 1:
            return wall2.get();
        case 2:
            return wall3.get();
        case 3:
            return wall4.get();
        default:
            return nullptr;
    }
}

// Reuses a body already on the object. It is made kinematic so that MovePosition drives it, not
// gravity or the gifts pressing on it.
engine::Rigidbody* BoxsControl::ConfigureBody(engine::GameObject* target) {
    if (!target) return nullptr;
    auto* body = target->GetComponent<engine::Rigidbody>();
    if (!body) body = target->AddComponent<engine::Rigidbody>();
    body->SetIsKinematic(true);
    body->SetUseGravity(false);
    body->SetCollisionDetectionMode(engine::CollisionDetectionMode::ContinuousSpeculative);
    return body;
}

void BoxsControl::Awake() {
    engine::Transform* self = transform();
    originalHeight = self->localPosition().y;
    glm::vec3* originals[4] = {&originalposition1, &originalposition2, &originalposition3,
                               &originalposition4};
    for (int i = 0; i < 4; ++i)
        if (engine::GameObject* wall = Wall(i)) {
            wallOrigins_[static_cast<size_t>(i)] = wall->transform()->localPosition();
            *originals[i] = wallOrigins_[static_cast<size_t>(i)];
        }

    wallMaterial_ = engine::PhysicsMaterial::Create("Box side walls (runtime)");
    wallMaterial_->staticFriction = 0;
    wallMaterial_->dynamicFriction = 0;
    wallMaterial_->bounciness = 0;
    // The smaller value wins, so a gift with friction 0.6 against these walls gets min(0, 0.6) = 0
    // and slides instead of sticking.
    wallMaterial_->frictionCombine = engine::PhysicsMaterialCombine::Minimum;
    wallMaterial_->bounceCombine = engine::PhysicsMaterialCombine::Minimum;

    if (islower) liftBody_ = ConfigureBody(gameObject());
    for (int i = 0; i < 4; ++i) {
        engine::GameObject* wall = Wall(i);
        if (!wall) continue;
        wallBodies_[static_cast<size_t>(i)] = ConfigureBody(wall);
        for (engine::Collider* collider : wall->GetComponentsInChildren<engine::Collider>(true))
            if (!collider->isTrigger()) collider->SetSharedMaterial(wallMaterial_);
    }
}

void BoxsControl::OnEnable() {
    // Removing first keeps a repeated enable from subscribing twice, which would handle each event
    // twice.
    EventManager::OnPercentChanged.Unsubscribe(engine::Bind<&BoxsControl::UpdateHeight>(this));
    EventManager::OnPercentChanged.Subscribe(engine::Bind<&BoxsControl::UpdateHeight>(this));
}

void BoxsControl::OnDisable() {
    EventManager::OnPercentChanged.Unsubscribe(engine::Bind<&BoxsControl::UpdateHeight>(this));
    percentVelocity_ = 0;
    liftVelocity_ = glm::vec3(0);
}

void BoxsControl::OnDestroy() {
    wallMaterial_.reset();
}

void BoxsControl::UpdateHeight(float percent) {
    if (!std::isfinite(percent)) return;
    percent = std::clamp(percent, 0.0f, 1.0f);
    // Equal or lower values are ignored: after 0.4, a 0.3 changes nothing. Each accepted rise also
    // adds one whole HeightStep to a rising lower half, however small it is, so 0.1 then 0.2 lifts
    // two steps, but a jump to 0.2 lifts one.
    if (percent <= targetPercent_) return;
    targetPercent_ = percent;
    if (islower && isrise) originalHeight += HeightStep;
}

void BoxsControl::FixedUpdate() {
    if (held) {
        // Dropping the speed makes the movement start from rest once the hold ends.
        percentVelocity_ = 0;
        liftVelocity_ = glm::vec3(0);
        return;
    }
    const float dt = engine::Time::fixedDeltaTime();
    engine::Transform* self = transform();
    glm::vec3 lift(0);
    if (engine::Rigidbody* body = liftBody_.get(); islower && body) {
        if (isrise) {
            const glm::vec3 local = self->localPosition();
            glm::vec3 goal(local.x, originalHeight, local.z);
            // originalHeight is a local height, while the body's position is in world space, so
            // the goal is converted first.
            if (engine::Transform* parent = self->parent()) goal = parent->TransformPoint(goal);
            const glm::vec3 current = body->position();
            const glm::vec3 next = SmoothDamp(current, goal, liftVelocity_, smoothTime, maxWallSpeed, dt);
            lift = next - current;
            // A step too small to apply is also cleared from lift, or the walls would shift
            // without the box.
            if (glm::dot(lift, lift) > PositionToleranceSquared)
                body->MovePosition(next);
            else
                lift = glm::vec3(0);
        } else {
            liftVelocity_ = glm::vec3(0);
        }
    }

    const float d = islower ? lowerdistance : upperdistance;
    if (d != 0 && !Approximately(currentPercent_, targetPercent_)) {
        float longest = 0;
        // Takes the longest full wall travel in world units, to turn maxWallSpeed into percent per
        // second: a travel of 2 at speed 1 allows 0.5 per second. The 0.001 floor avoids dividing
        // by zero.
        for (const glm::vec3& direction : WallDirections)
            longest = std::max(longest, glm::length(self->TransformVector(direction * d)));
        currentPercent_ = SmoothDamp(currentPercent_, targetPercent_, percentVelocity_, smoothTime,
                                     maxWallSpeed / std::max(longest, 0.001f), dt);
    }
    for (size_t i = 0; i < 4; ++i) {
        engine::Rigidbody* body = wallBodies_[i].get();
        if (!body) continue;
        // The transform still stands where it was before this step's lift, so lift is added to
        // carry the walls along with the box. With d at 0 they keep their resting places but still
        // follow it.
        const glm::vec3 goal =
            self->TransformPoint(wallOrigins_[i] + WallDirections[i] * d * currentPercent_) + lift;
        const glm::vec3 offset = body->position() - goal;
        if (glm::dot(offset, offset) > PositionToleranceSquared) body->MovePosition(goal);
    }
}

}  // namespace game
