/*
 * Keeps a body's settings in the component and passes them, with motion requests, to the Bullet
 * object the physics world holds for it. A setting is stored in its field first, so it survives
 * while the body has no actor; Apply then hands it on only if there is one. Velocity and sleep
 * live in the Bullet object alone, which is looked up anew on each call. Teleports go through the
 * transform instead.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {
// Null when no world exists, so each caller tests the result.
physics_detail::PhysicsWorld* World() {
    return physics_detail::PhysicsWorld::Existing();
}
btVector3 Bt(const glm::vec3& v) {
    return {v.x, v.y, v.z};
}
glm::vec3 Glm(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
bool Finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
}  // namespace

// actor_ is left out and starts null: the copy has no place in the simulation until it is
// registered itself, and copying never makes two components share one actor.
Rigidbody::Rigidbody(const Rigidbody& other)
    : ComponentBase<Rigidbody>(other),
      mass_(other.mass_),
      isKinematic_(other.isKinematic_),
      useGravity_(other.useGravity_),
      drag_(other.drag_),
      angularDrag_(other.angularDrag_),
      freezeRotation_(other.freezeRotation_),
      detection_(other.detection_),
      maxDepenetration_(other.maxDepenetration_),
      solverIterations_(other.solverIterations_),
      solverVelocityIterations_(other.solverVelocityIterations_) {}

Rigidbody::~Rigidbody() = default;

void Rigidbody::OnEnable() {
    physics_detail::PhysicsWorld::Get().Register(this);
}

void Rigidbody::OnDisable() {
    if (auto* w = World()) w->Unregister(this);
}

void Rigidbody::Apply() {
    if (actor_)
        if (auto* w = World()) w->ApplySettings(this);
}

void Rigidbody::SetMass(float m) {
    // Bullet takes a mass of zero for an immovable object, so zero, negative and non-finite values
    // become the tiny minimum: SetMass(0) stores 1e-7.
    mass_ = std::isfinite(m) && m > 1e-7f ? m : 1e-7f;
    Apply();
}

void Rigidbody::SetIsKinematic(bool v) {
    // A switch takes the body out of the world until a later sync, so an unchanged value must not
    // cause one.
    if (isKinematic_ == v) return;
    isKinematic_ = v;
    if (actor_)
        if (auto* w = World()) w->SwitchKinematic(this);
}

void Rigidbody::SetUseGravity(bool v) {
    if (useGravity_ == v) return;
    useGravity_ = v;
    Apply();
}

void Rigidbody::SetDrag(float v) {
    drag_ = v;
    Apply();
}

void Rigidbody::SetAngularDrag(float v) {
    angularDrag_ = v;
    Apply();
}

void Rigidbody::SetFreezeRotation(bool v) {
    freezeRotation_ = v;
    Apply();
}

void Rigidbody::SetCollisionDetectionMode(CollisionDetectionMode m) {
    detection_ = m;
    Apply();
}

void Rigidbody::SetSolverIterations(int n) {
    solverIterations_ = n < 1 ? 1 : n;
}

void Rigidbody::SetSolverVelocityIterations(int n) {
    solverVelocityIterations_ = n < 1 ? 1 : n;
}

glm::vec3 Rigidbody::velocity() const {
    auto* w = World();
    btRigidBody* o = w ? w->ObjectOf(this) : nullptr;
    return o ? Glm(o->getLinearVelocity()) : glm::vec3(0);
}

void Rigidbody::SetVelocity(const glm::vec3& v) {
    auto* w = World();
    btRigidBody* o = w ? w->ObjectOf(this) : nullptr;
    // A NaN or infinity could spread from this body to others through contacts, so such a request
    // is dropped.
    if (!o || isKinematic_ || !Finite(v)) return;
    o->setLinearVelocity(Bt(v));
    // Bullet does not move a sleeping body, so without this the new velocity would have no effect.
    o->activate(true);
}

glm::vec3 Rigidbody::angularVelocity() const {
    auto* w = World();
    btRigidBody* o = w ? w->ObjectOf(this) : nullptr;
    return o ? Glm(o->getAngularVelocity()) : glm::vec3(0);
}

void Rigidbody::SetAngularVelocity(const glm::vec3& v) {
    auto* w = World();
    btRigidBody* o = w ? w->ObjectOf(this) : nullptr;
    if (!o || isKinematic_ || !Finite(v)) return;
    o->setAngularVelocity(Bt(v));
    o->activate(true);
}

void Rigidbody::AddForce(const glm::vec3& f, ForceMode mode) {
    auto* w = World();
    btRigidBody* o = w ? w->ObjectOf(this) : nullptr;
    if (!o || isKinematic_ || !Finite(f)) return;
    switch (mode) {
        case ForceMode::Force:
            o->applyCentralForce(Bt(f));
            break;
        case ForceMode::Acceleration:
            // Scaling by the mass cancels Bullet's division by it: with mass_ 2 and f 10, force 20
            // goes in and the acceleration is 10. Both force modes act during the next step, while
            // the two below change the velocity at once.
            o->applyCentralForce(Bt(f * mass_));
            break;
        case ForceMode::Impulse:
            o->applyCentralImpulse(Bt(f));
            break;
        case ForceMode::VelocityChange:
            o->setLinearVelocity(o->getLinearVelocity() + Bt(f));
            break;
    }
    o->activate(true);
}

void Rigidbody::AddTorque(const glm::vec3& t, ForceMode mode) {
    auto* w = World();
    btRigidBody* o = w ? w->ObjectOf(this) : nullptr;
    if (!o || isKinematic_ || !Finite(t)) return;
    switch (mode) {
        case ForceMode::Force:
            o->applyTorque(Bt(t));
            break;
        case ForceMode::Acceleration:
            o->applyTorque(o->getInvInertiaTensorWorld().inverse() * Bt(t));
            break;
        case ForceMode::Impulse:
            o->applyTorqueImpulse(Bt(t));
            break;
        case ForceMode::VelocityChange:
            o->setAngularVelocity(o->getAngularVelocity() + Bt(t));
            break;
    }
    o->activate(true);
}

glm::vec3 Rigidbody::position() const {
    if (actor_)
        if (auto* w = World(); w && actor_->object) return Glm(w->PoseOf(actor_).getOrigin());
    return transform()->position();
}

glm::quat Rigidbody::rotation() const {
    if (actor_)
        if (auto* w = World(); w && actor_->object) {
            btQuaternion q = w->PoseOf(actor_).getRotation();
            // glm takes w first, while Bullet's own order is x, y, z, w.
            return {q.w(), q.x(), q.y(), q.z()};
        }
    return transform()->rotation();
}

void Rigidbody::SetPosition(const glm::vec3& p) {
    if (Finite(p)) transform()->SetPosition(p);
}

void Rigidbody::SetRotation(const glm::quat& q) {
    transform()->SetRotation(q);
}

void Rigidbody::MovePosition(const glm::vec3& p) {
    // Null marks the half of the pose not asked for. Without an actor the request is dropped,
    // whereas SetPosition still moves the transform.
    if (auto* w = World(); w && actor_) w->MoveBody(this, &p, nullptr);
}

void Rigidbody::MoveRotation(const glm::quat& q) {
    if (auto* w = World(); w && actor_) w->MoveBody(this, nullptr, &q);
}

bool Rigidbody::IsSleeping() const {
    auto* w = World();
    btRigidBody* o = w ? w->ObjectOf(this) : nullptr;
    // Bullet's intermediate state of wanting to sleep still counts as awake.
    return o && !isKinematic_ && o->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::Sleep() {
    auto* w = World();
    btRigidBody* o = w ? w->ObjectOf(this) : nullptr;
    if (!o || isKinematic_) return;
    // Cleared first so that a later wake does not resume the old motion.
    o->setLinearVelocity(btVector3(0, 0, 0));
    o->setAngularVelocity(btVector3(0, 0, 0));
    o->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
    auto* w = World();
    if (btRigidBody* o = w ? w->ObjectOf(this) : nullptr) o->activate(true);
}

}  // namespace engine
