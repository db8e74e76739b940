// Internal: the Bullet world behind the physics components. Every collider has an entry (its shape);
// entries are grouped into actors, one Bullet object each: a Rigidbody with the colliders below it, or
// one static or trigger collider alone. Scene poses reach the objects in Sync; the step writes the
// bodies' poses back and reports triggers.
#pragma once

#include "engine/physics/Collider.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include <glm/glm.hpp>

#include <array>
#include <memory>
#include <optional>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

#if defined(BT_USE_DOUBLE_PRECISION)
#error "The engine uses Bullet's single-precision build (pkg-config bullet), not the float64 one."
#endif
static_assert(sizeof(btScalar) == sizeof(float), "Bullet must be the single-precision build");

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace engine::physics_detail {

struct Actor;
class IndexedPairCache;

struct ColliderEntry {
    Collider* collider = nullptr;
    Actor* actor = nullptr;     // the actor whose object carries this shape now
    Actor* own = nullptr;       // the static or trigger actor of this collider alone, when it has one
    Rigidbody* body = nullptr;  // the body it belongs to (also for a trigger below a body)
    std::unique_ptr<btCollisionShape> shape;
    ColliderShape::Kind kind = ColliderShape::Kind::Box;
    btVector3 scale{1, 1, 1};    // scaling applied to the shape
    glm::mat4 rel{1.0f};         // matrix from the actor's root to the collider's object
    uint64_t chainRevision = 0;  // sum of the pose revisions from below the root down to the collider
    bool relValid = false;
    int layer = 0;
    bool shapeDirty = true;
    btTransform local = btTransform::getIdentity();  // the shape's frame in the actor's frame
    float radius = 0;  // of a sphere around the scaled shape (margin included) about its origin
    bool warnedNonFinite = false;
};

// Reads the target pose of a kinematic object; the world's writes are ignored (the step reads objects).
struct MotionState : btMotionState {
    btTransform target = btTransform::getIdentity();
    void getWorldTransform(btTransform& t) const override { t = target; }
    void setWorldTransform(const btTransform&) override {}
};

struct Actor {
    enum class Kind { Body, Static, Trigger };
    Kind kind = Kind::Static;
    Rigidbody* body = nullptr;       // Body
    ColliderEntry* owner = nullptr;  // Static and Trigger
    Transform* root = nullptr;
    std::vector<ColliderEntry*> members;
    MotionState motion;
    std::unique_ptr<btRigidBody> object;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btSphereShape> placeholder;       // a body without colliders
    btTransform offset = btTransform::getIdentity();  // object frame in the root's frame
    glm::mat4 cachedRoot{0.0f};
    glm::vec3 cachedScale{0.0f};
    uint64_t rootRevision = 0;
    bool rootValid = false;
    bool inWorld = false;
    bool membersDirty = true;
    int group = 0, mask = 0;
    bool pendingMove = false;
    btTransform lastWritten = btTransform::getIdentity();
    bool kinematicNow = false;  // flags currently applied
    bool readdPending = false;  // taken out to switch kind; back in at the next sync
    float radius = 0;           // of a sphere around the object's shape about its origin; 0: not known
};

class PhysicsWorld {
  public:
    static PhysicsWorld& Get();
    static PhysicsWorld* Existing();
    ~PhysicsWorld();

    void Register(Collider* c);
    void Unregister(Collider* c);
    void ShapeChanged(Collider* c);
    void TriggerChanged(Collider* c);
    void Register(Rigidbody* b);
    void Unregister(Rigidbody* b);
    void ApplySettings(Rigidbody* b);
    void SwitchKinematic(Rigidbody* b);

    void Sync();
    void Step(float dt);

    std::optional<RaycastHit> Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                      int layerMask);
    std::optional<RaycastHit> RaycastCollider(const Collider* c, const glm::vec3& origin,
                                              const glm::vec3& direction, float maxDistance);
    std::vector<Collider*> OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents,
                                      const glm::quat& orientation, int layerMask);

    btRigidBody* ObjectOf(const Rigidbody* b) const;
    // The body's pose in the simulation (its root frame).
    btTransform PoseOf(const Actor* a) const;
    void MoveBody(Rigidbody* b, const glm::vec3* position, const glm::quat* rotation);
    bool IsRegistered(const Collider* c) const { return entries_.count(c) > 0; }

    glm::vec3 gravity() const;
    void SetGravity(const glm::vec3& g);
    void RefreshLayerMatrix();
    int solverIterations() const;
    int bodyCount() const;
    int awakeBodyCount() const;
    // Steps skipped because the world was at rest (see Step).
    long long skippedSteps() const { return skippedSteps_; }

    bool autoSync = true;
    bool autoSimulate = true;

  private:
    PhysicsWorld();
    void EnsureHook();
    void ResolveStructure();
    void ReaddSwitched();
    bool AtRest() const;
    Actor* MakeActor(Actor::Kind kind);
    void DestroyActor(Actor* a);
    void RebuildActor(Actor* a);
    // Takes the entry out of the object it is part of.
    void DetachFromActor(ColliderEntry* e);
    void ApplyActorSettings(Actor* a);
    void ComputeFilter(Actor* a);
    // Computes the actor's filter anew and hands it to the broadphase while the actor is in the world.
    void RefreshFilter(Actor* a);
    void RemoveFromWorld(Actor* a);
    void WakeTouching(Actor* a);
    // Wakes the sleeping bodies whose bounds meet the actor's (a static collider set down on them).
    void WakeOverlapping(Actor* a);
    void AddToWorld(Actor* a);
    bool SyncActor(Actor* a);
    void UpdateMemberShape(ColliderEntry* e, const btVector3& scale);
    void WriteBack();
    void ScanTriggers();
    void DropPairsOf(ColliderEntry* e);
    void DropPairsNoLongerMeeting();
    Rigidbody* FindBody(const Collider* c) const;
    ColliderEntry* MemberOf(const btCollisionObject* object, int childIndex) const;

    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<IndexedPairCache> pairs_;  // outlives the broadphase that uses it
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btOverlapFilterCallback> filter_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;

    std::unordered_map<const Collider*, std::unique_ptr<ColliderEntry>> entries_;
    std::vector<std::unique_ptr<Actor>> actors_;
    // Bodies taken out of the world to switch between dynamic and kinematic. They go back in at the next
    // sync, not at once: a tapped gift also loses its collider and layer in the same frame, and each of
    // those would otherwise take it out and put it back again.
    std::vector<Actor*> readd_;
    std::unordered_map<const Rigidbody*, Actor*> bodies_;
    std::unordered_map<const GameObject*, Rigidbody*> bodiesByObject_;
    bool structureDirty_ = true;
    uint64_t hierarchySeen_ = 0;
    int hookId_ = 0;
    bool changedSinceStep_ = true;
    bool restStepped_ = false;
    long long skippedSteps_ = 0;
    // Colliders inside triggers: (trigger, other).
    std::set<std::pair<ColliderEntry*, ColliderEntry*>> triggerPairs_;
};

}  // namespace engine::physics_detail
