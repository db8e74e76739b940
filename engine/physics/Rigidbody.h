// A simulated body: its colliders (on its object and below, down to the next body) move it under
// gravity, forces and contacts, and the physics step writes its pose back to the transform (through any
// scaled or rotated parents). A kinematic body is moved only by code: MovePosition gets it there during
// the next step with the matching speed, pushing what it meets; setting its transform teleports it.
#pragma once

#include "engine/core/Component.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

namespace physics_detail {
struct Actor;
class PhysicsWorld;
}  // namespace physics_detail

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };
enum class CollisionDetectionMode { Discrete, Continuous, ContinuousDynamic, ContinuousSpeculative };

class Rigidbody : public ComponentBase<Rigidbody> {
  public:
    Rigidbody() = default;
    Rigidbody(const Rigidbody& other);
    ~Rigidbody() override;

    float mass() const { return mass_; }
    void SetMass(float m);
    bool isKinematic() const { return isKinematic_; }
    // Keeps the pose, zeroes the speed and wakes the body.
    void SetIsKinematic(bool v);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool v);
    float drag() const { return drag_; }
    void SetDrag(float v);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float v);
    bool freezeRotation() const { return freezeRotation_; }
    void SetFreezeRotation(bool v);

    glm::vec3 velocity() const;
    void SetVelocity(const glm::vec3& v);
    glm::vec3 angularVelocity() const;  // radians per second
    void SetAngularVelocity(const glm::vec3& w);

    // Nothing on a kinematic body; wakes a sleeping one.
    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);

    // The body's pose in the simulation (the transform's until the body is registered).
    glm::vec3 position() const;
    glm::quat rotation() const;
    // Teleports the body (and its transform).
    void SetPosition(const glm::vec3& p);
    void SetRotation(const glm::quat& q);
    // Kinematic: reached during the next step at the matching speed. Dynamic: placed there at the step.
    void MovePosition(const glm::vec3& p);
    void MoveRotation(const glm::quat& q);

    CollisionDetectionMode collisionDetectionMode() const { return detection_; }
    void SetCollisionDetectionMode(CollisionDetectionMode m);
    // The fastest a contact may push this body out of another (units per second).
    float maxDepenetrationVelocity() const { return maxDepenetration_; }
    void SetMaxDepenetrationVelocity(float v) { maxDepenetration_ = v > 0 ? v : 0; }
    // The world runs the highest count any body asks for.
    int solverIterations() const { return solverIterations_; }
    void SetSolverIterations(int n);
    int solverVelocityIterations() const { return solverVelocityIterations_; }
    void SetSolverVelocityIterations(int n);

    bool IsSleeping() const;
    void Sleep();
    void WakeUp();

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class physics_detail::PhysicsWorld;
    void Apply();  // pushes the settings to the simulation

    float mass_ = 1.0f;
    bool isKinematic_ = false;
    bool useGravity_ = true;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool freezeRotation_ = false;
    CollisionDetectionMode detection_ = CollisionDetectionMode::Discrete;
    float maxDepenetration_ = 10.0f;
    int solverIterations_ = 6;
    int solverVelocityIterations_ = 1;
    physics_detail::Actor* actor_ = nullptr;
};

}  // namespace engine
