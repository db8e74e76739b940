#include "engine/physics/PhysicsWorld.h"

#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/log/Debug.h"
#include "engine/physics/TriggerHandler.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <fmt/format.h>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <set>
#include <unordered_map>

namespace engine::physics_detail {

// Bullet's pair cache finds the pairs of one object by going through every pair of the world, twice
// for each object taken out (a tapped gift, a switch to kinematic): with a heap of a hundred gifts that
// was most of a tap. This one also keeps each object's partners, and takes out and cleans its pairs in
// the order Bullet would (so the simulation is the same to the bit). Should its count of pairs ever
// differ from Bullet's (a pair made or dropped past the virtual calls), it does what Bullet does.
class IndexedPairCache : public btHashedOverlappingPairCache {
  public:
    btBroadphasePair* addOverlappingPair(btBroadphaseProxy* p0, btBroadphaseProxy* p1) override {
        const int before = getNumOverlappingPairs();
        btBroadphasePair* pair = btHashedOverlappingPairCache::addOverlappingPair(p0, p1);
        if (getNumOverlappingPairs() > before) {
            partners_[p0].push_back(p1);
            partners_[p1].push_back(p0);
            ++linked_;
        }
        return pair;
    }

    void* removeOverlappingPair(btBroadphaseProxy* p0, btBroadphaseProxy* p1, btDispatcher* d) override {
        const int before = getNumOverlappingPairs();
        void* info = btHashedOverlappingPairCache::removeOverlappingPair(p0, p1, d);
        if (getNumOverlappingPairs() < before) {
            Unlink(p0, p1);
            Unlink(p1, p0);
            --linked_;
        }
        return info;
    }

    void removeOverlappingPairsContainingProxy(btBroadphaseProxy* proxy, btDispatcher* d) override {
        if (!Consistent())
            return btHashedOverlappingPairCache::removeOverlappingPairsContainingProxy(proxy, d);
        // Bullet goes up the pair array, taking out each pair of the proxy (the last pair moves into the
        // gap): the pair of the proxy lowest in the array goes first, every time.
        std::vector<btBroadphasePair*> pairs = InArrayOrder(proxy);
        std::set<int> at;  // the proxy's pairs by their place in the array
        for (btBroadphasePair* pair : pairs) at.insert(static_cast<int>(pair - getOverlappingPairArrayPtr()));
        while (!at.empty()) {
            const int lowest = *at.begin();
            at.erase(at.begin());
            const btBroadphasePair pair = getOverlappingPairArray()[lowest];
            const int last = getNumOverlappingPairs() - 1;
            removeOverlappingPair(pair.m_pProxy0, pair.m_pProxy1, d);
            // The last pair now fills the gap.
            if (last != lowest && at.erase(last)) at.insert(lowest);
        }
        partners_.erase(proxy);
    }

    void cleanProxyFromPairs(btBroadphaseProxy* proxy, btDispatcher* d) override {
        if (!Consistent()) return btHashedOverlappingPairCache::cleanProxyFromPairs(proxy, d);
        for (btBroadphasePair* pair : InArrayOrder(proxy)) cleanOverlappingPair(*pair, d);
    }

    // The pairs of one proxy, lowest in the array first.
    std::vector<btBroadphasePair*> InArrayOrder(btBroadphaseProxy* proxy) {
        std::vector<btBroadphasePair*> pairs;
        auto it = partners_.find(proxy);
        if (it == partners_.end()) return pairs;
        for (btBroadphaseProxy* other : it->second)
            if (btBroadphasePair* pair = findPair(proxy, other)) pairs.push_back(pair);
        std::sort(pairs.begin(), pairs.end());
        return pairs;
    }

    [[nodiscard]] bool Consistent() const { return linked_ == getNumOverlappingPairs(); }

  private:
    void Unlink(btBroadphaseProxy* from, btBroadphaseProxy* to) {
        auto it = partners_.find(from);
        if (it == partners_.end()) return;
        auto& list = it->second;
        auto at = std::find(list.begin(), list.end(), to);
        if (at != list.end()) {
            *at = list.back();
            list.pop_back();
        }
        if (list.empty()) partners_.erase(it);
    }

    std::unordered_map<btBroadphaseProxy*, std::vector<btBroadphaseProxy*>> partners_;
    int linked_ = 0;
};

namespace {

// ---- conversions ----

btVector3 Bt(const glm::vec3& v) {
    return {v.x, v.y, v.z};
}
glm::vec3 Glm(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
btQuaternion Bt(const glm::quat& q) {
    return {q.x, q.y, q.z, q.w};
}
glm::quat Glm(const btQuaternion& q) {
    return {q.w(), q.x(), q.y(), q.z()};
}
btTransform Pose(const glm::vec3& p, const glm::quat& q) {
    return btTransform(Bt(glm::normalize(q)), Bt(p));
}
bool Finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
bool Finite(const glm::quat& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}
bool SameTransform(const btTransform& a, const btTransform& b) {
    return a.getOrigin() == b.getOrigin() && a.getBasis()[0] == b.getBasis()[0] &&
           a.getBasis()[1] == b.getBasis()[1] && a.getBasis()[2] == b.getBasis()[2];
}

// No zero, negative or non-finite scale reaches Bullet.
constexpr float kMinScale = 1e-3f;
btVector3 SafeScale(const glm::vec3& s) {
    auto f = [](float v) { return std::isfinite(v) ? std::max(std::abs(v), kMinScale) : kMinScale; };
    return {f(s.x), f(s.y), f(s.z)};
}

// ---- the layer collision matrix: bit j of row i set = layers i and j meet ----

std::array<unsigned, 32>& Matrix() {
    static std::array<unsigned, 32> rows = [] {
        std::array<unsigned, 32> r;
        r.fill(~0u);
        int preview = LayerMask::NameToLayer("PreviewItems");
        if (preview >= 0) {
            for (int i = 0; i < 32; ++i) {
                if (i == preview) continue;
                r[static_cast<size_t>(i)] &= ~(1u << preview);
            }
            r[static_cast<size_t>(preview)] = 1u << preview;
        }
        return r;
    }();
    return rows;
}

bool LayersMeet(int a, int b) {
    if (a < 0 || a >= 32 || b < 0 || b >= 32) return false;
    return (Matrix()[static_cast<size_t>(a)] >> b) & 1u;
}

Actor* ActorOf(const btCollisionObject* o) {
    return o ? static_cast<Actor*>(o->getUserPointer()) : nullptr;
}
ColliderEntry* EntryOf(const btCollisionShape* s) {
    return s ? static_cast<ColliderEntry*>(s->getUserPointer()) : nullptr;
}

// Pairs the broadphase keeps: layers meet both ways, two triggers never, two bodies that cannot move
// each other never (unless one is a trigger), and a trigger meets a static collider only when the
// trigger rides on a body.
struct OverlapFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
            !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
            return false;
        const Actor* a = ActorOf(static_cast<btCollisionObject*>(p0->m_clientObject));
        const Actor* b = ActorOf(static_cast<btCollisionObject*>(p1->m_clientObject));
        if (!a || !b) return true;  // a query object
        const bool ta = a->kind == Actor::Kind::Trigger, tb = b->kind == Actor::Kind::Trigger;
        if (ta && tb) return false;
        auto fixed = [](const Actor* x) {
            return x->kind != Actor::Kind::Body || !x->body || x->body->isKinematic();
        };
        if (!ta && !tb) return !(fixed(a) && fixed(b));
        const Actor* trigger = ta ? a : b;
        const Actor* other = ta ? b : a;
        if (other->kind == Actor::Kind::Static) return trigger->owner && trigger->owner->body;
        return true;
    }
};

// Per-child layers inside compounds (a gift's root and its models can sit on different layers).
bool ChildShapesMeet(const btCollisionShape* s0, const btCollisionShape* s1) {
    const ColliderEntry* a = EntryOf(s0);
    const ColliderEntry* b = EntryOf(s1);
    if (!a || !b) return true;
    return LayersMeet(a->layer, b->layer);
}

// Frictions and bounciness combined the way the two materials ask.
bool ContactAdded(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                  const btCollisionObjectWrapper* w1, int, int) {
    const ColliderEntry* a = EntryOf(w0->getCollisionShape());
    const ColliderEntry* b = EntryOf(w1->getCollisionShape());
    const PhysicsMaterial& ma = a ? a->collider->effectiveMaterial() : PhysicsMaterial::Default();
    const PhysicsMaterial& mb = b ? b->collider->effectiveMaterial() : PhysicsMaterial::Default();
    cp.m_combinedFriction = PhysicsMaterial::Combine(ma.dynamicFriction, ma.frictionCombine,
                                                     mb.dynamicFriction, mb.frictionCombine);
    cp.m_combinedRestitution =
        PhysicsMaterial::Combine(ma.bounciness, ma.bounceCombine, mb.bounciness, mb.bounceCombine);
    return true;
}

// The split-impulse solver with each body's depenetration speed capped: overlapping bodies are pushed
// apart no faster than they allow, so a heap that starts inside itself parts gently.
class CappedSolver : public btSequentialImpulseConstraintSolver {
  protected:
    btScalar solveGroupCacheFriendlyFinish(btCollisionObject** bodies, int numBodies,
                                           const btContactSolverInfo& info) override {
        for (int i = 0; i < m_tmpSolverBodyPool.size(); ++i) {
            btSolverBody& sb = m_tmpSolverBodyPool[i];
            const Actor* actor = sb.m_originalBody ? ActorOf(sb.m_originalBody) : nullptr;
            if (!actor || !actor->body) continue;
            const btScalar cap = actor->body->maxDepenetrationVelocity();
            const btScalar speed = sb.m_pushVelocity.length();
            if (speed > cap && speed > 0) {
                const btScalar k = cap / speed;
                sb.m_pushVelocity *= k;
                sb.m_turnVelocity *= k;
            }
        }
        return btSequentialImpulseConstraintSolver::solveGroupCacheFriendlyFinish(bodies, numBodies, info);
    }
};

PhysicsWorld* g_world = nullptr;

// Most pairs the broadphase keeps in a heap are boxes that overlap while the shapes do not: two bodies
// whose bounding spheres stay apart skip the exact test (and drop what their manifold still held).
// Pairs Bullet would not test at all (both asleep, or filtered) are left as Bullet leaves them, before
// anything else: in a rested heap they are nearly all of the pairs.
void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    auto* o0 = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    auto* o1 = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    if (!dispatcher.needsCollision(o0, o1)) return;
    const Actor* a = ActorOf(o0);
    const Actor* b = ActorOf(o1);
    if (a && b && a->radius > 0 && b->radius > 0) {
        const btScalar reach = a->radius + b->radius + gContactBreakingThreshold;
        if ((o0->getWorldTransform().getOrigin() - o1->getWorldTransform().getOrigin()).length2() >
            reach * reach) {
            if (pair.m_algorithm) {
                static btManifoldArray manifolds;  // main thread only; kept to spare an allocation a pair
                manifolds.resize(0);
                pair.m_algorithm->getAllContactManifolds(manifolds);
                for (int i = 0; i < manifolds.size(); ++i)
                    if (manifolds[i]->getNumContacts() > 0) manifolds[i]->clearManifold();
            }
            return;
        }
    }
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

// A trigger notice to the components of one object.
void Notify(GameObject* go, Collider& other, bool enter) {
    if (!go || go->IsDestroyed()) return;
    auto components = go->components();
    for (const auto& c : components) {
        if (c->IsDestroyed() || !c->enabled()) continue;
        auto* handler = dynamic_cast<TriggerHandler*>(c.get());
        if (!handler) continue;
        try {
            if (enter)
                handler->OnTriggerEnter(other);
            else
                handler->OnTriggerExit(other);
        } catch (...) {
            Debug::LogError(fmt::format("[Physics] {} of {} failed: {}",
                                        enter ? "OnTriggerEnter" : "OnTriggerExit", go->RawName(),
                                        DescribeException(std::current_exception())));
        }
    }
}

// Tells both sides (their colliders' objects and their bodies' objects).
void NotifyPair(ColliderEntry* trigger, ColliderEntry* other, bool enter) {
    Collider* tc = trigger->collider;
    Collider* oc = other->collider;
    auto side = [&](ColliderEntry* self, Collider& them) {
        GameObject* own = self->collider->gameObject();
        Notify(own, them, enter);
        if (self->body && !self->body->IsDestroyed() && self->body->gameObject() != own)
            Notify(self->body->gameObject(), them, enter);
    };
    side(trigger, *oc);
    side(other, *tc);
}

}  // namespace

// ---- the world ----

PhysicsWorld& PhysicsWorld::Get() {
    if (!g_world) g_world = new PhysicsWorld();  // lives for the process: components outlive statics
    g_world->EnsureHook();
    return *g_world;
}

PhysicsWorld* PhysicsWorld::Existing() {
    return g_world;
}

PhysicsWorld::PhysicsWorld() {
    config_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
    dispatcher_->setNearCallback(NearCallback);
    pairs_ = std::make_unique<IndexedPairCache>();
    broadphase_ = std::make_unique<btDbvtBroadphase>(pairs_.get());
    filter_ = std::make_unique<OverlapFilter>();
    broadphase_->getOverlappingPairCache()->setOverlapFilterCallback(filter_.get());
    solver_ = std::make_unique<CappedSolver>();
    world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                       config_.get());
    world_->setGravity(btVector3(0, -9.81f, 0));
    // Sleeping bodies keep their boxes (whatever moves one outside physics refreshes it).
    world_->setForceUpdateAllAabbs(false);
    btContactSolverInfo& info = world_->getSolverInfo();
    // Penetrations deeper than a centimetre are undone by moving the bodies, not by speeding them up
    // (and no faster than each body's depenetration cap); such corrections may be strong, as they add
    // no energy.
    info.m_splitImpulse = 1;
    info.m_splitImpulsePenetrationThreshold = -0.01f;
    info.m_erp2 = 0.8f;
    info.m_numIterations = 6;
    gContactAddedCallback = ContactAdded;
    gCompoundChildShapePairCallback = ChildShapesMeet;
    gCompoundCompoundChildShapePairCallback = ChildShapesMeet;
    // Bodies settle into sleep after one second of rest (the default two keeps a heap awake longer).
    gDeactivationTime = 1.0f;
}

PhysicsWorld::~PhysicsWorld() {
    for (auto& a : actors_) RemoveFromWorld(a.get());
}

void PhysicsWorld::EnsureHook() {
    if (hookId_ && Runtime::HasFrameHook(hookId_)) return;
    hookId_ = Runtime::AddFrameHook(Runtime::FramePhase::AfterFixedUpdate, [] {
        if (g_world && g_world->autoSimulate) g_world->Step(Time::fixedDeltaTime());
    });
}

// ---- registration ----

void PhysicsWorld::Register(Collider* c) {
    changedSinceStep_ = true;
    auto& slot = entries_[c];
    if (!slot) slot = std::make_unique<ColliderEntry>();
    slot->collider = c;
    slot->shapeDirty = true;
    c->entry_ = slot.get();
    structureDirty_ = true;
}

void PhysicsWorld::Unregister(Collider* c) {
    changedSinceStep_ = true;
    auto it = entries_.find(c);
    if (it == entries_.end()) return;
    ColliderEntry* e = it->second.get();
    DropPairsOf(e);
    // The object must not keep a pointer to the shape that goes now.
    if (e->actor) DetachFromActor(e);
    if (e->own) DestroyActor(e->own);
    c->entry_ = nullptr;
    entries_.erase(it);
}

void PhysicsWorld::ShapeChanged(Collider* c) {
    changedSinceStep_ = true;
    auto it = entries_.find(c);
    if (it == entries_.end()) return;
    ColliderEntry* e = it->second.get();
    // The shape is made anew at the next sync; until then the object must let go of the old one.
    if (e->actor) DetachFromActor(e);
    e->shapeDirty = true;
    structureDirty_ = true;
}

// A body is rebuilt without the entry; any other object (an entry's own static or trigger) leaves the
// world until the entry joins it again.
void PhysicsWorld::DetachFromActor(ColliderEntry* e) {
    Actor* a = e->actor;
    a->members.erase(std::remove(a->members.begin(), a->members.end(), e), a->members.end());
    a->membersDirty = true;
    e->actor = nullptr;
    if (a->kind == Actor::Kind::Body)
        RebuildActor(a);
    else
        RemoveFromWorld(a);
}

void PhysicsWorld::TriggerChanged(Collider* c) {
    changedSinceStep_ = true;
    auto it = entries_.find(c);
    if (it == entries_.end()) return;
    DropPairsOf(it->second.get());
    ShapeChanged(c);
}

void PhysicsWorld::Register(Rigidbody* b) {
    changedSinceStep_ = true;
    if (bodies_.count(b)) return;
    Actor* a = MakeActor(Actor::Kind::Body);
    a->body = b;
    a->root = b->transform();
    a->motion.target = Pose(a->root->position(), a->root->rotation());
    bodies_[b] = a;
    bodiesByObject_[b->gameObject()] = b;
    b->actor_ = a;
    structureDirty_ = true;
    // The object exists from the start, so speeds and forces set before the first step count.
    SyncActor(a);
}

void PhysicsWorld::Unregister(Rigidbody* b) {
    changedSinceStep_ = true;
    auto it = bodies_.find(b);
    if (it == bodies_.end()) return;
    Actor* a = it->second;
    for (ColliderEntry* e : a->members) {
        e->actor = nullptr;
        e->relValid = false;
    }
    a->members.clear();
    for (auto& [c, e] : entries_)
        if (e->body == b) e->body = nullptr;
    bodies_.erase(it);
    auto byObject = bodiesByObject_.find(b->gameObject());
    if (byObject != bodiesByObject_.end() && byObject->second == b) bodiesByObject_.erase(byObject);
    b->actor_ = nullptr;
    DestroyActor(a);
    structureDirty_ = true;
}

Actor* PhysicsWorld::MakeActor(Actor::Kind kind) {
    actors_.push_back(std::make_unique<Actor>());
    Actor* a = actors_.back().get();
    a->kind = kind;
    return a;
}

void PhysicsWorld::DestroyActor(Actor* a) {
    if (!a) return;
    RemoveFromWorld(a);
    for (ColliderEntry* e : a->members) {
        if (e->actor == a) e->actor = nullptr;
    }
    if (a->owner && a->owner->own == a) a->owner->own = nullptr;
    readd_.erase(std::remove(readd_.begin(), readd_.end(), a), readd_.end());
    actors_.erase(std::remove_if(actors_.begin(), actors_.end(), [&](const auto& p) { return p.get() == a; }),
                  actors_.end());
}

void PhysicsWorld::RemoveFromWorld(Actor* a) {
    changedSinceStep_ = true;
    if (a->inWorld && a->object) {
        WakeTouching(a);
        world_->removeRigidBody(a->object.get());
    }
    a->inWorld = false;
}

// Bodies resting on one that leaves (or is moved away) lose their support, but Bullet wakes a sleeping
// body only when something active touches it: those in contact are woken here.
void PhysicsWorld::WakeTouching(Actor* a) {
    const btCollisionObject* self = a->object.get();
    if (!self) return;
    auto wake = [self](btPersistentManifold* m) {
        const btCollisionObject* other = m->getBody0() == self   ? m->getBody1()
                                         : m->getBody1() == self ? m->getBody0()
                                                                 : nullptr;
        if (!other || m->getNumContacts() == 0 || other->isStaticOrKinematicObject()) return;
        if (other->getActivationState() == ISLAND_SLEEPING ||
            other->getActivationState() == WANTS_DEACTIVATION)
            const_cast<btCollisionObject*>(other)->activate(true);
    };
    btBroadphaseProxy* proxy = a->object->getBroadphaseHandle();
    if (proxy && pairs_->Consistent()) {
        // Only the object's own pairs hold its contacts.
        btManifoldArray manifolds;
        for (btBroadphasePair* pair : pairs_->InArrayOrder(proxy)) {
            if (!pair->m_algorithm) continue;
            manifolds.resize(0);
            pair->m_algorithm->getAllContactManifolds(manifolds);
            for (int i = 0; i < manifolds.size(); ++i) wake(manifolds[i]);
        }
        return;
    }
    const int n = dispatcher_->getNumManifolds();
    for (int i = 0; i < n; ++i) wake(dispatcher_->getManifoldByIndexInternal(i));
}

void PhysicsWorld::WakeOverlapping(Actor* a) {
    btRigidBody* self = a->object.get();
    btBroadphaseProxy* proxy = self ? self->getBroadphaseHandle() : nullptr;
    if (!proxy) return;
    struct Wake : btBroadphaseAabbCallback {
        btBroadphaseProxy* self;
        bool process(const btBroadphaseProxy* other) override {
            if (other == self) return true;
            // Only what this collider's layer meets.
            if (!(other->m_collisionFilterGroup & self->m_collisionFilterMask) ||
                !(self->m_collisionFilterGroup & other->m_collisionFilterMask))
                return true;
            auto* body = static_cast<btCollisionObject*>(other->m_clientObject);
            if (!body || body->isStaticOrKinematicObject() ||
                (body->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE))
                return true;
            if (body->getActivationState() == ISLAND_SLEEPING ||
                body->getActivationState() == WANTS_DEACTIVATION)
                body->activate(true);
            return true;
        }
    } wake;
    wake.self = proxy;
    world_->getBroadphase()->aabbTest(proxy->m_aabbMin, proxy->m_aabbMax, wake);
}

void PhysicsWorld::AddToWorld(Actor* a) {
    changedSinceStep_ = true;
    if (!a->object || a->inWorld) return;
    world_->addRigidBody(a->object.get(), a->group, a->mask);
    a->inWorld = true;
}

Rigidbody* PhysicsWorld::FindBody(const Collider* c) const {
    for (Transform* t = c->transform(); t; t = t->parent()) {
        auto it = bodiesByObject_.find(t->gameObject());
        if (it != bodiesByObject_.end()) return it->second;
    }
    return nullptr;
}

void PhysicsWorld::ResolveStructure() {
    const uint64_t version = Transform::hierarchyVersion();
    if (!structureDirty_ && version == hierarchySeen_) return;
    structureDirty_ = false;
    hierarchySeen_ = version;
    for (auto& [c, ep] : entries_) {
        ColliderEntry* e = ep.get();
        Rigidbody* body = FindBody(e->collider);
        e->body = body;
        Actor* target = nullptr;
        if (e->collider->isTrigger() || !body) {
            const Actor::Kind kind = e->collider->isTrigger() ? Actor::Kind::Trigger : Actor::Kind::Static;
            if (e->own && e->own->kind != kind) DestroyActor(e->own);
            if (!e->own) {
                e->own = MakeActor(kind);
                e->own->owner = e;
                e->own->root = e->collider->transform();
            }
            target = e->own;
        } else {
            target = bodies_.at(body);
        }
        if (e->actor == target) continue;
        if (e->actor) DetachFromActor(e);
        if (e->own && e->own != target) DestroyActor(e->own);
        e->actor = target;
        e->relValid = false;
        target->members.push_back(e);
        target->membersDirty = true;
    }
}

// ---- shapes ----

namespace {
std::unique_ptr<btCollisionShape> MakeShape(const ColliderShape& s) {
    switch (s.kind) {
        case ColliderShape::Kind::Box:
            return std::make_unique<btBoxShape>(Bt(glm::abs(s.size) * 0.5f));
        case ColliderShape::Kind::Sphere:
            return std::make_unique<btSphereShape>(std::max(std::abs(s.radius), 1e-4f));
        case ColliderShape::Kind::Capsule: {
            float r = std::max(std::abs(s.radius), 1e-4f);
            float h = std::max(std::abs(s.height) - 2 * r, 0.0f);
            if (s.direction == 0) return std::make_unique<btCapsuleShapeX>(r, h);
            if (s.direction == 2) return std::make_unique<btCapsuleShapeZ>(r, h);
            return std::make_unique<btCapsuleShape>(r, h);
        }
        case ColliderShape::Kind::ConvexHull: {
            auto hull = std::make_unique<btConvexHullShape>();
            if (s.points)
                for (const glm::vec3& p : *s.points) hull->addPoint(Bt(p), false);
            if (hull->getNumPoints() == 0) hull->addPoint(btVector3(0, 0, 0), false);
            hull->recalcLocalAabb();
            return hull;
        }
    }
    return nullptr;
}
}  // namespace

void PhysicsWorld::UpdateMemberShape(ColliderEntry* e, const btVector3& scale) {
    const ColliderShape desc = e->collider->shape();
    if (e->shapeDirty || !e->shape) {
        e->shape = MakeShape(desc);
        e->kind = desc.kind;
        e->shape->setUserPointer(e);
        e->shapeDirty = false;
        e->scale = btVector3(0, 0, 0);  // forces the scaling below
    }
    btVector3 s = scale;
    if (e->kind == ColliderShape::Kind::Sphere) {
        btScalar m = std::max({s.x(), s.y(), s.z()});
        s = btVector3(m, m, m);
    } else if (e->kind == ColliderShape::Kind::Capsule) {
        int axis = std::clamp(desc.direction, 0, 2);
        btScalar radial = 0;
        for (int i = 0; i < 3; ++i)
            if (i != axis) radial = std::max(radial, s[i]);
        btVector3 v(radial, radial, radial);
        v[axis] = s[axis];
        s = v;
    }
    if (s == e->scale) return;
    e->scale = s;
    e->shape->setLocalScaling(s);
    struct Radius {
        static float Of(const ColliderShape& d, const btVector3& s) {
            switch (d.kind) {
                case ColliderShape::Kind::Box:
                    return (Bt(glm::abs(d.size) * 0.5f) * s).length();
                case ColliderShape::Kind::Sphere:
                    return std::abs(d.radius) * s.x();
                case ColliderShape::Kind::Capsule:
                    return std::max(std::abs(d.height) * 0.5f, std::abs(d.radius)) *
                           std::max({s.x(), s.y(), s.z()});
                case ColliderShape::Kind::ConvexHull: {
                    float r = 0;
                    if (d.points)
                        for (const glm::vec3& p : *d.points) r = std::max(r, (Bt(p) * s).length());
                    return r;
                }
            }
            return 0;
        }
    };
    e->radius = Radius::Of(desc, s);
    // Margins stay small against the shape: boxes hold theirs inside, hulls grow by theirs.
    if (e->kind == ColliderShape::Kind::Box) {
        btVector3 half = Bt(glm::abs(desc.size) * 0.5f) * s;
        btScalar m = std::min<btScalar>(0.04f, 0.2f * std::min({half.x(), half.y(), half.z()}));
        static_cast<btBoxShape*>(e->shape.get())->setMargin(std::max<btScalar>(m, 1e-5f));
    } else if (e->kind == ColliderShape::Kind::ConvexHull) {
        btVector3 lo, hi;
        e->shape->getAabb(btTransform::getIdentity(), lo, hi);
        btVector3 ext = (hi - lo) * 0.5f;
        btScalar m = std::min<btScalar>(0.01f, 0.1f * std::min({ext.x(), ext.y(), ext.z()}));
        e->shape->setMargin(std::max<btScalar>(m, 1e-5f));
        static_cast<btConvexHullShape*>(e->shape.get())->recalcLocalAabb();
        e->radius += e->shape->getMargin();
    }
}

void PhysicsWorld::ComputeFilter(Actor* a) {
    // A body without colliders meets nothing.
    unsigned group = 0, mask = 0;
    for (ColliderEntry* e : a->members) {
        int layer = e->collider->gameObject()->layer();
        e->layer = layer;
        group |= 1u << layer;
        mask |= Matrix()[static_cast<size_t>(layer)];
    }
    a->group = static_cast<int>(group);
    a->mask = static_cast<int>(mask);
}

void PhysicsWorld::RebuildActor(Actor* a) {
    RemoveFromWorld(a);
    if (a->kind != Actor::Kind::Body && a->members.empty()) return;
    a->membersDirty = true;
    a->rootValid = false;  // poses and child frames are taken anew
    for (ColliderEntry* e : a->members) e->relValid = false;
    SyncActor(a);
}

void PhysicsWorld::ApplyActorSettings(Actor* a) {
    btRigidBody* o = a->object.get();
    if (!o) return;
    int flags = o->getCollisionFlags() &
                ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT |
                  btCollisionObject::CF_NO_CONTACT_RESPONSE);
    flags |= btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    const bool isBody = a->kind == Actor::Kind::Body;
    const bool kinematic = a->kind == Actor::Kind::Trigger || (isBody && a->body->isKinematic());
    if (a->kind == Actor::Kind::Trigger || (isBody && a->members.empty()))
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    if (a->kind == Actor::Kind::Static) flags |= btCollisionObject::CF_STATIC_OBJECT;
    o->setCollisionFlags(flags);
    a->kinematicNow = kinematic;
    btCollisionShape* shape = o->getCollisionShape();
    if (isBody && !kinematic) {
        const Rigidbody* b = a->body;
        btVector3 inertia(0, 0, 0);
        const btScalar mass = std::max(b->mass(), 1e-6f);
        shape->calculateLocalInertia(mass, inertia);
        o->setMassProps(mass, inertia);
        o->updateInertiaTensor();
        o->setAngularFactor(b->freezeRotation() ? 0.0f : 1.0f);
        if (b->useGravity()) {
            o->setFlags(o->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
            o->setGravity(world_->getGravity());
        } else {
            o->setFlags(o->getFlags() | BT_DISABLE_WORLD_GRAVITY);
            o->setGravity(btVector3(0, 0, 0));
        }
        // Drag as a per-step slowdown of 1 / (1 + drag * dt), turned into Bullet's per-second damping.
        const float dt = std::max(Time::fixedDeltaTime(), 1e-4f);
        auto damping = [&](float drag) {
            return std::clamp(1.0f - std::pow(1.0f + std::max(drag, 0.0f) * dt, -1.0f / dt), 0.0f, 1.0f);
        };
        o->setDamping(damping(b->drag()), damping(b->angularDrag()));
        // A body rests after a second below these (units and radians per second): lower keeps a heap of
        // gifts awake for ever, its bodies nudging each other.
        o->setSleepingThresholds(0.3f, 0.5f);
        if (o->getActivationState() == DISABLE_DEACTIVATION) o->forceActivationState(ACTIVE_TAG);
        btVector3 lo, hi;
        shape->getAabb(btTransform::getIdentity(), lo, hi);
        btVector3 half = (hi - lo) * 0.5f;
        btScalar minHalf = std::max<btScalar>(std::min({half.x(), half.y(), half.z()}), 1e-4f);
        if (b->collisionDetectionMode() != CollisionDetectionMode::Discrete) {
            // Sweeps a sphere inside the shape when a step would move the body more than half its size.
            o->setCcdMotionThreshold(minHalf * 0.5f);
            o->setCcdSweptSphereRadius(minHalf * 0.8f);
        } else {
            o->setCcdMotionThreshold(0);
            o->setCcdSweptSphereRadius(0);
        }
    } else {
        o->setMassProps(0, btVector3(0, 0, 0));
        o->updateInertiaTensor();
        o->setCcdMotionThreshold(0);
        // A trigger keeps testing sleeping bodies, so it never sleeps. A kinematic body sleeps a second
        // after it stops (every move wakes it): while awake it wakes whatever it touches, so an always
        // awake wall would keep a heap resting against it from ever sleeping.
        if (a->kind == Actor::Kind::Trigger)
            o->forceActivationState(DISABLE_DEACTIVATION);
        else if (kinematic && o->getActivationState() == DISABLE_DEACTIVATION)
            o->forceActivationState(ACTIVE_TAG);
    }
}

namespace {
// Changes of any transform between the root (excluded) and the collider's object (included).
uint64_t ChainRevision(const Transform* t, const Transform* root) {
    uint64_t sum = 0;
    for (int n = 0; t && t != root && n < 32; t = t->parent(), ++n) sum += t->poseRevision();
    return sum;
}
}  // namespace

// Brings an actor's object up to date with the scene; answers whether anything moved or changed. Most
// calls find nothing to do: they compare pose revisions and layers only.
bool PhysicsWorld::SyncActor(Actor* a) {
    Transform* root = a->root;
    if (!root || root->IsDestroyed()) return false;
    bool rootChanged = !a->rootValid || root->poseRevision() != a->rootRevision;
    bool membersChanged = a->membersDirty || !a->object;
    bool layersChanged = false;
    for (ColliderEntry* e : a->members) {
        if (!e->relValid || e->shapeDirty || !e->shape ||
            ChainRevision(e->collider->transform(), root) != e->chainRevision)
            membersChanged = true;
        if (e->collider->gameObject()->layer() != e->layer) layersChanged = true;
    }
    if (!rootChanged && !membersChanged && !layersChanged) return false;

    const glm::mat4& M = root->localToWorldMatrix();
    const bool rootMoved = !a->rootValid || M != a->cachedRoot;
    const glm::vec3 rootPos = root->position();
    const glm::quat rootRot = root->rotation();
    const glm::vec3 rootScale = root->lossyScale();
    const bool rescaled = !a->rootValid || rootScale != a->cachedScale;
    if (!Finite(rootPos) || !Finite(rootRot)) {
        if (a->owner && !a->owner->warnedNonFinite) {
            a->owner->warnedNonFinite = true;
            Debug::LogWarning("[Physics] " + root->gameObject()->RawName() +
                              " has a non-finite pose; kept its last one");
        }
        return false;
    }
    a->rootRevision = root->poseRevision();
    a->cachedRoot = M;
    a->cachedScale = rootScale;
    a->rootValid = true;

    // Child frames and scales, for the colliders whose place under the root (or whose scale) changed.
    bool shapesChanged = a->membersDirty || !a->object;
    bool rescaledOnly = false;  // a shape kept its place and only took a new scale
    glm::mat4 Finv(1.0f);
    bool haveFinv = false;
    for (ColliderEntry* e : a->members) {
        Transform* t = e->collider->transform();
        const uint64_t chain = ChainRevision(t, root);
        if (e->relValid && !e->shapeDirty && e->shape && chain == e->chainRevision && !rescaled) continue;
        glm::mat4 rel(1.0f);
        if (t != root) {
            Transform* path[32];
            int n = 0;
            for (Transform* x = t; x && x != root && n < 32; x = x->parent()) path[n++] = x;
            for (int i = n - 1; i >= 0; --i) rel = rel * path[i]->LocalMatrix();
        }
        e->chainRevision = chain;
        if (e->relValid && !e->shapeDirty && e->shape && rel == e->rel && !rescaled) continue;
        if (!haveFinv) {
            Finv = glm::inverse(glm::translate(glm::mat4(1), rootPos) * glm::mat4_cast(rootRot));
            haveFinv = true;
        }
        const ColliderShape desc = e->collider->shape();
        const glm::vec3 center = glm::vec3(Finv * (M * (rel * glm::vec4(desc.center, 1))));
        const glm::quat rot = glm::inverse(rootRot) * t->rotation();
        const glm::vec3 scale = t->lossyScale();
        if (!Finite(center) || !Finite(rot) || !Finite(scale)) {
            if (!e->warnedNonFinite) {
                e->warnedNonFinite = true;
                Debug::LogWarning("[Physics] " + t->gameObject()->RawName() +
                                  " has a non-finite scale or pose; its collider kept its last one");
            }
            if (e->shape) continue;
        }
        const btVector3 before = e->scale;
        const btTransform local =
            Pose(Finite(center) ? center : glm::vec3(0), Finite(rot) ? rot : glm::quat(1, 0, 0, 0));
        const bool hadShape = e->shape != nullptr;
        UpdateMemberShape(e, SafeScale(scale));
        if (!hadShape || !SameTransform(local, e->local) || !e->relValid)
            shapesChanged = true;
        else if (!(before == e->scale))
            rescaledOnly = true;
        e->local = local;
        e->rel = rel;
        e->relValid = true;
    }

    const btTransform rootPose = Pose(rootPos, rootRot);
    // A lone shape that only took a new scale is scaled where it stands (a gift growing or shrinking
    // in a flight): the object keeps its place in the world, its pairs and its speed; the contacts made
    // at the old size are dropped.
    if (rescaledOnly && !shapesChanged) {
        if (a->members.size() == 1 && a->object->getCollisionShape() == a->members[0]->shape.get()) {
            a->radius = a->members[0]->radius;
            ApplyActorSettings(a);  // the inertia follows the size
            if (a->inWorld) {
                if (btBroadphaseProxy* proxy = a->object->getBroadphaseHandle())
                    pairs_->cleanProxyFromPairs(proxy, dispatcher_.get());
                world_->updateSingleAabb(a->object.get());
            }
            if (a->kind != Actor::Kind::Static) a->object->activate(true);
        } else {
            shapesChanged = true;
        }
    }
    if (shapesChanged) {
        btVector3 linear(0, 0, 0), angular(0, 0, 0);
        if (a->object && a->body && !a->body->isKinematic()) {
            linear = a->object->getLinearVelocity();
            angular = a->object->getAngularVelocity();
        }
        RemoveFromWorld(a);
        btCollisionShape* shape = nullptr;
        a->radius = 0;
        if (a->members.size() == 1) {
            a->compound.reset();
            shape = a->members[0]->shape.get();
            a->offset = a->members[0]->local;
            a->radius = a->members[0]->radius;
        } else if (a->members.size() > 1) {
            a->compound = std::make_unique<btCompoundShape>(false, static_cast<int>(a->members.size()));
            for (ColliderEntry* e : a->members) a->compound->addChildShape(e->local, e->shape.get());
            shape = a->compound.get();
            a->offset = btTransform::getIdentity();
        } else {
            if (!a->placeholder) a->placeholder = std::make_unique<btSphereShape>(0.01f);
            shape = a->placeholder.get();
            a->offset = btTransform::getIdentity();
            a->compound.reset();
        }
        const btTransform pose = rootPose * a->offset;
        a->motion.target = pose;
        if (!a->object) {
            btRigidBody::btRigidBodyConstructionInfo info(
                0, a->kind == Actor::Kind::Static ? nullptr : &a->motion, shape);
            info.m_startWorldTransform = pose;
            a->object = std::make_unique<btRigidBody>(info);
            a->object->setUserPointer(a);
        } else {
            a->object->setCollisionShape(shape);
        }
        a->object->setWorldTransform(pose);
        a->object->setInterpolationWorldTransform(pose);
        a->lastWritten = pose;
        ComputeFilter(a);
        ApplyActorSettings(a);
        a->object->setLinearVelocity(linear);
        a->object->setAngularVelocity(angular);
        AddToWorld(a);
        if (a->kind == Actor::Kind::Body && !a->body->isKinematic()) a->object->activate(true);
        a->membersDirty = false;
        a->pendingMove = false;
        return true;
    }
    if (layersChanged) {
        RefreshFilter(a);
        a->object->activate(true);
    }
    if (rootMoved) {
        // Moved outside physics: a teleport (a kinematic body gains no speed from it). Sleeping bodies
        // that rested on it lose their support, and a static collider set down on sleepers must wake
        // them: Bullet wakes a sleeper only for an active body that touches it.
        const bool solid = a->kind != Actor::Kind::Trigger;
        if (a->inWorld && solid) WakeTouching(a);
        const btTransform pose = rootPose * a->offset;
        a->motion.target = pose;
        a->object->setWorldTransform(pose);
        a->object->setInterpolationWorldTransform(pose);
        a->lastWritten = pose;
        if (a->inWorld) world_->updateSingleAabb(a->object.get());
        if (a->inWorld && a->kind == Actor::Kind::Static) WakeOverlapping(a);
        if (a->kind != Actor::Kind::Static) a->object->activate(true);
        a->pendingMove = false;
        return true;
    }
    return layersChanged || rescaledOnly;
}

void PhysicsWorld::Sync() {
    ResolveStructure();
    ReaddSwitched();
    bool layers = false;
    for (size_t i = 0; i < actors_.size(); ++i) {
        Actor* a = actors_[i].get();
        if (a->kind != Actor::Kind::Body && a->members.empty()) continue;
        for (ColliderEntry* e : a->members) layers = layers || e->collider->gameObject()->layer() != e->layer;
        if (SyncActor(a)) changedSinceStep_ = true;
    }
    if (layers) {
        changedSinceStep_ = true;
        DropPairsNoLongerMeeting();
    }
}

// ---- stepping ----

btTransform PhysicsWorld::PoseOf(const Actor* a) const {
    if (!a->object) return Pose(a->root->position(), a->root->rotation());
    return a->object->getWorldTransform() * a->offset.inverse();
}

void PhysicsWorld::WriteBack() {
    for (auto& ap : actors_) {
        Actor* a = ap.get();
        if (a->kind != Actor::Kind::Body || !a->inWorld || !a->object) continue;
        const btTransform& now = a->object->getWorldTransform();
        if (SameTransform(now, a->lastWritten) && !a->pendingMove) continue;
        a->lastWritten = now;
        a->pendingMove = false;
        const btTransform pose = now * a->offset.inverse();
        Transform* t = a->root;
        t->SetPosition(Glm(pose.getOrigin()));
        t->SetRotation(Glm(pose.getRotation()));
        // The step moved the body, not the scene: the next sync must not take it for a teleport.
        a->cachedRoot = t->localToWorldMatrix();
        a->rootRevision = t->poseRevision();
        for (ColliderEntry* e : a->members) e->chainRevision = ChainRevision(e->collider->transform(), t);
    }
}

bool PhysicsWorld::AtRest() const {
    for (const auto& [b, a] : bodies_) {
        if (a->pendingMove) return false;
        if (a->inWorld && a->object && !b->isKinematic() && a->object->isActive()) return false;
    }
    return true;
}

void PhysicsWorld::Step(float dt) {
    if (dt <= 0) return;
    Sync();
    // A world where every body sleeps and nothing was moved, added, removed or changed since the last
    // step comes out of a step exactly as it went in: after one such step has run (it settles kinematic
    // speeds and the trigger pairs), later ones are skipped until something changes or wakes.
    const bool rest = !changedSinceStep_ && AtRest();
    changedSinceStep_ = false;
    if (rest && restStepped_) {
        ++skippedSteps_;
        return;
    }
    restStepped_ = rest;
    int iterations = 1;
    for (const auto& [b, a] : bodies_)
        iterations =
            std::max(iterations, b->solverIterations() + std::max(0, b->solverVelocityIterations() - 1));
    world_->getSolverInfo().m_numIterations = std::clamp(iterations, 1, 255);
    // Dynamic bodies asked to move are placed at the step.
    for (auto& [b, a] : bodies_) {
        if (!a->pendingMove || !a->object || b->isKinematic()) continue;
        a->object->setWorldTransform(a->motion.target);
        a->object->setInterpolationWorldTransform(a->motion.target);
        if (a->inWorld) world_->updateSingleAabb(a->object.get());
    }
    world_->stepSimulation(dt, 0, dt);
    WriteBack();
    ScanTriggers();
}

// ---- triggers ----

ColliderEntry* PhysicsWorld::MemberOf(const btCollisionObject* object, int childIndex) const {
    const Actor* a = ActorOf(object);
    if (!a || a->members.empty()) return nullptr;
    if (a->members.size() == 1) return a->members[0];
    if (a->compound && childIndex >= 0 && childIndex < a->compound->getNumChildShapes())
        return EntryOf(a->compound->getChildShape(childIndex));
    return nullptr;
}

void PhysicsWorld::ScanTriggers() {
    std::set<std::pair<ColliderEntry*, ColliderEntry*>> now;
    const int n = dispatcher_->getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        const Actor* a0 = ActorOf(m->getBody0());
        const Actor* a1 = ActorOf(m->getBody1());
        if (!a0 || !a1) continue;
        const bool t0 = a0->kind == Actor::Kind::Trigger, t1 = a1->kind == Actor::Kind::Trigger;
        if (t0 == t1) continue;
        for (int p = 0; p < m->getNumContacts(); ++p) {
            const btManifoldPoint& pt = m->getContactPoint(p);
            if (pt.getDistance() > 0) continue;
            ColliderEntry* e0 = MemberOf(m->getBody0(), pt.m_index0);
            ColliderEntry* e1 = MemberOf(m->getBody1(), pt.m_index1);
            if (!e0 || !e1 || !LayersMeet(e0->layer, e1->layer)) continue;
            now.insert(t0 ? std::make_pair(e0, e1) : std::make_pair(e1, e0));
        }
    }
    std::vector<std::pair<Collider*, Collider*>> exits, enters;
    for (const auto& p : triggerPairs_)
        if (!now.count(p)) exits.emplace_back(p.first->collider, p.second->collider);
    for (const auto& p : now)
        if (!triggerPairs_.count(p)) enters.emplace_back(p.first->collider, p.second->collider);
    triggerPairs_ = std::move(now);
    // Handlers may switch colliders off: each notice checks that both are still there.
    auto deliver = [&](const std::vector<std::pair<Collider*, Collider*>>& list, bool enter) {
        for (auto [trigger, other] : list) {
            auto ti = entries_.find(trigger);
            auto oi = entries_.find(other);
            if (ti == entries_.end() || oi == entries_.end()) continue;
            NotifyPair(ti->second.get(), oi->second.get(), enter);
        }
    };
    deliver(exits, false);
    deliver(enters, true);
}

void PhysicsWorld::DropPairsOf(ColliderEntry* e) {
    std::vector<std::pair<ColliderEntry*, ColliderEntry*>> gone;
    for (const auto& p : triggerPairs_)
        if (p.first == e || p.second == e) gone.push_back(p);
    for (const auto& p : gone) triggerPairs_.erase(p);
    for (const auto& [trigger, other] : gone) NotifyPair(trigger, other, false);
}

void PhysicsWorld::DropPairsNoLongerMeeting() {
    std::vector<std::pair<ColliderEntry*, ColliderEntry*>> gone;
    for (const auto& p : triggerPairs_)
        if (!LayersMeet(p.first->collider->gameObject()->layer(), p.second->collider->gameObject()->layer()))
            gone.push_back(p);
    for (const auto& p : gone) triggerPairs_.erase(p);
    for (const auto& [trigger, other] : gone) {
        if (entries_.count(trigger->collider) && entries_.count(other->collider))
            NotifyPair(trigger, other, false);
    }
}

// ---- bodies ----

btRigidBody* PhysicsWorld::ObjectOf(const Rigidbody* b) const {
    auto it = bodies_.find(b);
    return it == bodies_.end() ? nullptr : it->second->object.get();
}

void PhysicsWorld::ApplySettings(Rigidbody* b) {
    changedSinceStep_ = true;
    auto it = bodies_.find(b);
    if (it == bodies_.end() || !it->second->object) return;
    Actor* a = it->second;
    const bool kinematic =
        a->kind == Actor::Kind::Trigger || (a->kind == Actor::Kind::Body && b->isKinematic());
    if (a->inWorld && kinematic == a->kinematicNow) {
        // Mass, gravity, drag and the like change in place; only a switch of kind needs the object out.
        ApplyActorSettings(a);
        return;
    }
    const bool was = a->inWorld;
    RemoveFromWorld(a);
    ApplyActorSettings(a);
    if (was) AddToWorld(a);
}

void PhysicsWorld::SwitchKinematic(Rigidbody* b) {
    changedSinceStep_ = true;
    auto it = bodies_.find(b);
    if (it == bodies_.end() || !it->second->object) return;
    Actor* a = it->second;
    const btTransform pose = a->object->getWorldTransform();
    const bool was = a->inWorld;
    RemoveFromWorld(a);
    ApplyActorSettings(a);
    a->object->setLinearVelocity(btVector3(0, 0, 0));
    a->object->setAngularVelocity(btVector3(0, 0, 0));
    a->object->clearForces();
    a->object->setWorldTransform(pose);
    a->object->setInterpolationWorldTransform(pose);
    a->motion.target = pose;
    a->pendingMove = false;
    if (was && !a->readdPending) {
        a->readdPending = true;
        readd_.push_back(a);
    }
    a->object->activate(true);
}

void PhysicsWorld::ReaddSwitched() {
    for (Actor* a : readd_) {
        a->readdPending = false;
        if (a->object && !a->inWorld) {
            AddToWorld(a);
            a->object->activate(true);
        }
    }
    readd_.clear();
}

void PhysicsWorld::MoveBody(Rigidbody* b, const glm::vec3* position, const glm::quat* rotation) {
    changedSinceStep_ = true;
    auto it = bodies_.find(b);
    if (it == bodies_.end() || !it->second->object) return;
    Actor* a = it->second;
    if (!a->pendingMove) a->motion.target = a->object->getWorldTransform();
    btTransform pose = a->motion.target * a->offset.inverse();
    if (position && Finite(*position)) pose.setOrigin(Bt(*position));
    if (rotation && Finite(*rotation)) pose.setRotation(Bt(glm::normalize(*rotation)));
    a->motion.target = pose * a->offset;
    a->pendingMove = true;
    a->object->activate(true);
}

// ---- queries ----

namespace {
struct RayCallback : btCollisionWorld::ClosestRayResultCallback {
    RayCallback(const btVector3& from, const btVector3& to, int layerMask)
        : ClosestRayResultCallback(from, to), layerMask(layerMask) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const Actor* a = ActorOf(static_cast<btCollisionObject*>(proxy->m_clientObject));
        if (!a || a->kind == Actor::Kind::Trigger || a->members.empty()) return false;
        return (proxy->m_collisionFilterGroup & layerMask) != 0;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        const Actor* a = ActorOf(r.m_collisionObject);
        ColliderEntry* e = nullptr;
        if (a && a->members.size() == 1)
            e = a->members[0];
        else if (a && a->compound && r.m_localShapeInfo)
            e = EntryOf(a->compound->getChildShape(r.m_localShapeInfo->m_triangleIndex));
        if (!e || !((layerMask >> e->layer) & 1)) return m_closestHitFraction;
        hit = e;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
    }
    int layerMask;
    ColliderEntry* hit = nullptr;
};

// The objects whose boxes the ray enters, nearest entry first. Bullet's own ray test tries every shape
// along the ray in tree order; through a heap that is a dozen convex casts where the first one or two
// decide, so the query visits them by distance and stops once the next box starts beyond the best hit.
struct RayCandidates : btBroadphaseRayCallback {
    RayCandidates(const btVector3& from, const btVector3& to, const RayCallback& filter)
        : from(from), filter(filter) {
        btVector3 d = to - from;
        for (int i = 0; i < 3; ++i) m_rayDirectionInverse[i] = d[i] == 0 ? BT_LARGE_FLOAT : 1 / d[i];
        m_signs[0] = m_rayDirectionInverse[0] < 0;
        m_signs[1] = m_rayDirectionInverse[1] < 0;
        m_signs[2] = m_rayDirectionInverse[2] < 0;
        m_lambda_max = d.dot(d) > 0 ? 1 : 0;
    }
    bool process(const btBroadphaseProxy* proxy) override {
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (!filter.needsCollision(object->getBroadphaseHandle())) return true;
        // The fraction of the ray at which it enters the proxy's box (0 when it starts inside).
        btScalar enter = 0, leave = 1;
        for (int i = 0; i < 3; ++i) {
            btScalar t0 = (proxy->m_aabbMin[i] - from[i]) * m_rayDirectionInverse[i];
            btScalar t1 = (proxy->m_aabbMax[i] - from[i]) * m_rayDirectionInverse[i];
            if (t0 > t1) std::swap(t0, t1);
            enter = std::max(enter, t0);
            leave = std::min(leave, t1);
        }
        if (enter <= leave) found.emplace_back(enter, object);
        return true;
    }
    btVector3 from;
    const RayCallback& filter;
    std::vector<std::pair<btScalar, btCollisionObject*>> found;
};

void NearestFirstRayTest(btCollisionWorld& world, const btVector3& from, const btVector3& to,
                         RayCallback& cb) {
    RayCandidates candidates(from, to, cb);
    world.getBroadphase()->rayTest(from, to, candidates);
    std::sort(candidates.found.begin(), candidates.found.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    btTransform rayFrom, rayTo;
    rayFrom.setIdentity();
    rayFrom.setOrigin(from);
    rayTo.setIdentity();
    rayTo.setOrigin(to);
    for (const auto& [enter, object] : candidates.found) {
        if (enter > cb.m_closestHitFraction) break;
        btCollisionWorld::rayTestSingle(rayFrom, rayTo, object, object->getCollisionShape(),
                                        object->getWorldTransform(), cb);
    }
}

RaycastHit MakeHit(ColliderEntry* e, const btVector3& point, const btVector3& normal, float distance) {
    RaycastHit h;
    h.collider = e->collider;
    h.rigidbody = e->body;
    h.point = Glm(point);
    h.normal = glm::normalize(Glm(normal));
    h.distance = distance;
    return h;
}

float RayLength(float maxDistance) {
    return std::isfinite(maxDistance) ? std::max(maxDistance, 0.0f) : 1e6f;
}
}  // namespace

std::optional<RaycastHit> PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                                float maxDistance, int layerMask) {
    if (autoSync) Sync();
    float len = glm::length(direction);
    if (len < 1e-12f || !Finite(origin) || !std::isfinite(len)) return std::nullopt;
    const glm::vec3 dir = direction / len;
    const float dist = RayLength(maxDistance);
    const btVector3 from = Bt(origin), to = Bt(origin + dir * dist);
    RayCallback cb(from, to, layerMask);
    NearestFirstRayTest(*world_, from, to, cb);
    if (!cb.hasHit() || !cb.hit) return std::nullopt;
    return MakeHit(cb.hit, cb.m_hitPointWorld, cb.m_hitNormalWorld, cb.m_closestHitFraction * dist);
}

std::optional<RaycastHit> PhysicsWorld::RaycastCollider(const Collider* c, const glm::vec3& origin,
                                                        const glm::vec3& direction, float maxDistance) {
    if (autoSync) Sync();
    auto it = entries_.find(c);
    if (it == entries_.end()) return std::nullopt;
    ColliderEntry* e = it->second.get();
    if (!e->actor || !e->actor->object || !e->shape) return std::nullopt;
    float len = glm::length(direction);
    if (len < 1e-12f || !Finite(origin)) return std::nullopt;
    const glm::vec3 dir = direction / len;
    const float dist = RayLength(maxDistance);
    const btVector3 from = Bt(origin), to = Bt(origin + dir * dist);
    btTransform world = e->actor->object->getWorldTransform();
    if (e->actor->compound) world = world * e->local;
    btCollisionWorld::ClosestRayResultCallback cb(from, to);
    btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from),
                                    btTransform(btQuaternion::getIdentity(), to), e->actor->object.get(),
                                    e->shape.get(), world, cb);
    if (!cb.hasHit()) return std::nullopt;
    return MakeHit(e, cb.m_hitPointWorld, cb.m_hitNormalWorld, cb.m_closestHitFraction * dist);
}

std::vector<Collider*> PhysicsWorld::OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents,
                                                const glm::quat& orientation, int layerMask) {
    if (autoSync) Sync();
    btBoxShape box(SafeScale(halfExtents));
    box.setMargin(0);
    btCollisionObject query;
    query.setCollisionShape(&box);
    query.setWorldTransform(Pose(center, orientation));
    struct Callback : btCollisionWorld::ContactResultCallback {
        int layerMask = -1;
        const btCollisionObject* self = nullptr;
        std::vector<Collider*> found;
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            const Actor* a = ActorOf(static_cast<btCollisionObject*>(proxy->m_clientObject));
            return a && a->kind != Actor::Kind::Trigger && !a->members.empty() &&
                   (proxy->m_collisionFilterGroup & layerMask) != 0;
        }
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                                 const btCollisionObjectWrapper* w1, int, int) override {
            if (cp.getDistance() > 0) return 0;
            const btCollisionObjectWrapper* other = w0->getCollisionObject() == self ? w1 : w0;
            ColliderEntry* e = EntryOf(other->getCollisionShape());
            if (e && ((layerMask >> e->layer) & 1) &&
                std::find(found.begin(), found.end(), e->collider) == found.end())
                found.push_back(e->collider);
            return 0;
        }
    } cb;
    cb.layerMask = layerMask;
    cb.self = &query;
    world_->contactTest(&query, cb);
    return cb.found;
}

// ---- settings ----

glm::vec3 PhysicsWorld::gravity() const {
    return Glm(world_->getGravity());
}

void PhysicsWorld::SetGravity(const glm::vec3& g) {
    changedSinceStep_ = true;
    world_->setGravity(Bt(g));
    for (auto& [b, a] : bodies_)
        if (a->object && b->useGravity() && !b->isKinematic()) {
            a->object->setGravity(Bt(g));
            a->object->activate(true);
        }
}

void PhysicsWorld::RefreshFilter(Actor* a) {
    ComputeFilter(a);
    if (!a->inWorld) return;
    btBroadphaseProxy* proxy = a->object->getBroadphaseHandle();
    proxy->m_collisionFilterGroup = a->group;
    proxy->m_collisionFilterMask = a->mask;
    world_->refreshBroadphaseProxy(a->object.get());
}

void PhysicsWorld::RefreshLayerMatrix() {
    changedSinceStep_ = true;
    for (auto& ap : actors_) {
        Actor* a = ap.get();
        if (!a->object || a->members.empty()) continue;
        RefreshFilter(a);
    }
    DropPairsNoLongerMeeting();
}

int PhysicsWorld::solverIterations() const {
    return world_->getSolverInfo().m_numIterations;
}

int PhysicsWorld::bodyCount() const {
    int n = 0;
    for (const auto& [b, a] : bodies_) n += a->inWorld ? 1 : 0;
    return n;
}

int PhysicsWorld::awakeBodyCount() const {
    int n = 0;
    for (const auto& [b, a] : bodies_)
        if (a->inWorld && !b->isKinematic() && a->object->isActive()) ++n;
    return n;
}

}  // namespace engine::physics_detail

// ---- the layer matrix, for Physics ----
namespace engine::physics_detail {
std::array<unsigned, 32>& LayerMatrix() {
    return Matrix();
}
bool LayersCollide(int a, int b) {
    return LayersMeet(a, b);
}
}  // namespace engine::physics_detail
