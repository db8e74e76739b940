// The frame cost with 150 gifts in the box while a refill falls into it, headless with physics running,
// against the same box at rest (the baseline of the same run). A refill of three gifts is dropped every
// 60 frames of the timed run, so some gifts are always falling. A further baseline: a bare Bullet world
// holding the same 150 shapes, as they lie once the heap has rested, in a still box of the same walls,
// stepped once a frame and nothing else; the level at rest should cost little more.
#include "tests/support/level/LevelHarness.h"

#include "game/Level/Director/GameManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

class RefillRun : public testing_support::LevelTest {
  public:
    void TestBody() override {}
    bool Begin() {
        SetUp();
        testing_support::LevelOptions options;
        options.totalModels = 200;  // 150 at start, 50 left for refills
        for (int id = 1001; id <= 1008; ++id) options.gifts.emplace_back(id, 25);
        options.physics = true;
        StartLevel(options);
        if (RunToEnd(3000) != game::InitialGameLoadState::Ready) return false;
        // The heap settles: the walls reach their place, then everything comes to rest (sleeps where the
        // physics lets it; 30 s at most).
        Step(600);
        while (settleFrames < 1200 && engine::Physics::awakeBodyCount() > 0) {
            Step();
            ++settleFrames;
        }
        return true;
    }
    int settleFrames = 0;
    void End() { TearDown(); }
    [[nodiscard]] size_t InBox() const { return Gifts().size(); }
    [[nodiscard]] std::vector<game::ElementPrefab*> BoxGifts() const { return Gifts(); }
    [[nodiscard]] game::GameManager* TheDirector() const { return Director(); }
};

void Frames(benchmark::State& state, bool refill) {
    RefillRun run;
    if (!run.Begin()) {
        state.SkipWithError("the level did not start");
        return;
    }
    game::GameManager* director = run.TheDirector();
    state.counters["gifts_at_start"] = static_cast<double>(run.InBox());
    state.counters["settle_s"] = 10 + run.settleFrames / 60.0;
    int frame = 0;
    double awake = 0;
    const long long skippedBefore = engine::physics_detail::PhysicsWorld::Get().skippedSteps();
    for (auto _ : state) {
        if (refill && frame % 60 == 0) director->CreateModelUnlimited(true, 0);
        engine::Runtime::Step(1.0f / 60.0f);
        awake += engine::Physics::awakeBodyCount();
        ++frame;
    }
    state.counters["gifts_at_end"] = static_cast<double>(run.InBox());
    state.counters["awake_bodies"] = awake / std::max(frame, 1);
    // Steps left out because nothing was awake or had changed.
    state.counters["steps_skipped"] =
        static_cast<double>(engine::physics_detail::PhysicsWorld::Get().skippedSteps() - skippedBefore);
    run.End();
}

// The bare world: the engine's own shapes of the rested gifts (shared, not copied) and of the walls,
// in a Bullet world of its own with Bullet's defaults, settled until it sleeps.
struct BareWorld {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<btBoxShape>> wallShapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    ~BareWorld() {
        for (auto& b : bodies) world.removeRigidBody(b.get());
    }
};

void BM_BareBulletWorldWith150RestedShapes(benchmark::State& state) {
    RefillRun run;
    if (!run.Begin()) {
        state.SkipWithError("the level did not start");
        return;
    }
    auto world = std::make_unique<BareWorld>();
    world->world.setGravity(btVector3(0, -9.81f, 0));
    auto& engineWorld = engine::physics_detail::PhysicsWorld::Get();
    for (game::ElementPrefab* gift : run.BoxGifts()) {
        btRigidBody* o = engineWorld.ObjectOf(gift->GetComponent<engine::Rigidbody>());
        if (!o || o->getInvMass() <= 0) continue;
        btVector3 inertia(0, 0, 0);
        const btScalar mass = 1 / o->getInvMass();
        o->getCollisionShape()->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, o->getCollisionShape(), inertia);
        info.m_startWorldTransform = o->getWorldTransform();
        auto body = std::make_unique<btRigidBody>(info);
        body->setSleepingThresholds(o->getLinearSleepingThreshold(), o->getAngularSleepingThreshold());
        world->world.addRigidBody(body.get());
        world->bodies.push_back(std::move(body));
    }
    const int gifts = static_cast<int>(world->bodies.size());
    // The box's walls and floor where they stand now, as static boxes.
    engine::Transform* box = run.TheDirector()->runtimeBox.get();
    for (engine::BoxCollider* c : box->gameObject()->GetComponentsInChildren<engine::BoxCollider>(false)) {
        if (c->isTrigger()) continue;
        engine::Transform* t = c->transform();
        const glm::vec3 half = glm::abs(c->size() * t->lossyScale()) * 0.5f;
        const glm::vec3 p = t->TransformPoint(c->center());
        const glm::quat q = t->rotation();
        world->wallShapes.push_back(std::make_unique<btBoxShape>(btVector3(half.x, half.y, half.z)));
        btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, world->wallShapes.back().get());
        info.m_startWorldTransform = btTransform(btQuaternion(q.x, q.y, q.z, q.w), btVector3(p.x, p.y, p.z));
        auto wall = std::make_unique<btRigidBody>(info);
        world->world.addRigidBody(wall.get());
        world->bodies.push_back(std::move(wall));
    }
    auto awake = [&] {
        int n = 0;
        for (int i = 0; i < gifts; ++i) n += world->bodies[static_cast<size_t>(i)]->isActive() ? 1 : 0;
        return n;
    };
    for (int i = 0; i < 1200 && awake() > 0; ++i) world->world.stepSimulation(1.0f / 60.0f, 0, 1.0f / 60.0f);
    state.counters["shapes"] = gifts;
    state.counters["awake_after_settling"] = awake();
    for (auto _ : state) world->world.stepSimulation(1.0f / 60.0f, 0, 1.0f / 60.0f);
    world.reset();
    run.End();
}

void BM_FrameWith150GiftsAtRest(benchmark::State& state) {
    Frames(state, false);
}
void BM_FrameWith150GiftsWhileARefillFalls(benchmark::State& state) {
    Frames(state, true);
}
BENCHMARK(BM_BareBulletWorldWith150RestedShapes)->Unit(benchmark::kMicrosecond)->Iterations(300);
BENCHMARK(BM_FrameWith150GiftsAtRest)->Unit(benchmark::kMicrosecond)->Iterations(300);
BENCHMARK(BM_FrameWith150GiftsWhileARefillFalls)->Unit(benchmark::kMicrosecond)->Iterations(300);

}  // namespace
BENCHMARK_MAIN();
