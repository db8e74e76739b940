#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/particles/ParticleAttractor.h"
#include "engine/particles/ParticleMesh.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/tween/Tweens.h"
#include "tests/support/RuntimeFixture.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class ParticleTest : public testing_support::RuntimeTest {
  protected:
    // A system that plays by hand, emits only by bursts, from a point, without gravity.
    ParticleSystem* MakeSystem(const char* name = "PS", Transform* parent = nullptr) {
        auto* ps = GameObject::Create(name, parent)->AddComponent<ParticleSystem>();
        ps->main.playOnAwake = false;
        ps->main.loop = false;
        ps->main.duration = 1;
        ps->main.startLifetime = 1;
        ps->main.startSpeed = 0;
        ps->emission.rateOverTime = 0;
        ps->shape.shapeType = ParticleShape::Point;
        ps->SetRandomSeed(7);
        return ps;
    }
    void Step(int frames, float dt = 1.0f / 60.0f) { StepFrames(frames, dt); }
};

TEST_F(ParticleTest, BurstParticlesReachTheAttractorWithOneNoticeEach) {
    auto* ps = MakeSystem();
    ps->main.startLifetime = 0.5f;  // shorter than the flight: pulled particles must live until they arrive
    ps->main.startSpeed = 3;
    ps->emission.bursts.push_back(Burst{0, 12, 1, 0.01f, 1});
    auto* attractor = GameObject::Create("Counter")->AddComponent<ParticleAttractor>();
    attractor->transform()->SetPosition({200, 50, 0});
    attractor->AddParticleSystem(ps);
    attractor->AddParticleSystem(ps);  // held once
    attractor->SetDelayRate(0.2f);
    attractor->SetMaxSpeed(0.5f);  // a two-second trip
    attractor->SetDestinationRadius(1);
    int notices = 0;
    attractor->onAttracted.Subscribe([&](ParticleSystem* from) {
        EXPECT_EQ(from, ps);
        ++notices;
    });
    ps->Play();
    Step(1);
    EXPECT_EQ(ps->particleCount(), 12);
    Step(60);
    EXPECT_EQ(notices, 0);
    EXPECT_EQ(ps->particleCount(), 12);  // past their lifetime, still flying
    Step(120);
    EXPECT_EQ(notices, 12);
    EXPECT_EQ(attractor->attractedCount(), 12);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->IsAlive());
    EXPECT_EQ(attractor->particleSystems().size(), 1u);
}

TEST_F(ParticleTest, ParticlesOfAnAttractorThatGoesAwayAgeOutAgain) {
    enum class Away { Disabled, Destroyed, SystemRemoved };
    for (Away away : {Away::Disabled, Away::Destroyed, Away::SystemRemoved}) {
        SCOPED_TRACE(static_cast<int>(away));
        auto* ps = MakeSystem();
        ps->main.startLifetime = 0.5f;
        ps->emission.bursts.push_back(Burst{0, 6, 1, 0.01f, 1});
        auto* attractor = GameObject::Create("Far")->AddComponent<ParticleAttractor>();
        attractor->transform()->SetPosition({500, 0, 0});
        attractor->SetMaxSpeed(0.1f);  // a ten-second trip
        attractor->AddParticleSystem(ps);
        ps->Play();
        Step(60);
        ASSERT_EQ(ps->particleCount(), 6) << "held past their lifetime while pulled";
        if (away == Away::Disabled) attractor->SetEnabled(false);
        if (away == Away::Destroyed) Object::Destroy(attractor->gameObject());
        if (away == Away::SystemRemoved) attractor->RemoveParticleSystem(ps);
        Step(2);
        EXPECT_EQ(ps->particleCount(), 0);
        EXPECT_EQ(attractor->IsDestroyed() ? 0 : attractor->attractedCount(), 0);
    }
}

TEST_F(ParticleTest, TwoAttractorsNeverPullOneParticleBothWays) {
    auto* ps = MakeSystem();
    ps->main.startLifetime = 10;
    ps->emission.bursts.push_back(Burst{0, 4, 1, 0.01f, 1});
    auto* left = GameObject::Create("Left")->AddComponent<ParticleAttractor>();
    auto* right = GameObject::Create("Right")->AddComponent<ParticleAttractor>();
    left->transform()->SetPosition({-100, 0, 0});
    right->transform()->SetPosition({100, 0, 0});
    for (auto* a : {left, right}) {
        a->SetMaxSpeed(2);
        a->AddParticleSystem(ps);
    }
    ps->Play();
    Step(120);
    EXPECT_EQ(left->attractedCount() + right->attractedCount(), 4);
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(ParticleTest, SmoothAttractionOfALocalSystemUnderAMovedParent) {
    auto* holder = GameObject::Create("Holder")->transform();
    holder->SetPosition({-300, 0, 0});
    holder->SetLocalScale({2, 2, 2});
    auto* ps = MakeSystem("PS", holder);
    ps->main.startLifetime = 10;
    ps->emission.bursts.push_back(Burst{0, 5, 1, 0.01f, 1});
    auto* attractor = GameObject::Create("Target")->AddComponent<ParticleAttractor>();
    attractor->transform()->SetPosition({100, 0, 0});
    attractor->SetMovement(ParticleAttractor::Movement::Smooth);
    attractor->SetMaxSpeed(10);
    attractor->AddParticleSystem(ps);
    ps->Play();
    Step(10);
    ASSERT_EQ(ps->particleCount(), 5);
    glm::vec3 world = glm::vec3(ps->SimulationToWorld() * glm::vec4(ps->particles()[0].position, 1));
    EXPECT_GT(world.x, -300.0f);
    EXPECT_LT(world.x, 100.0f);
    Step(120);
    EXPECT_EQ(attractor->attractedCount(), 5);
    // The maximum speed can be tweened like any property.
    Tweens::To<float>(
        attractor, [attractor] { return attractor->maxSpeed(); },
        [attractor](const float& v) { attractor->SetMaxSpeed(v); }, 3.0f, 0.1f);
    Step(10);
    EXPECT_FLOAT_EQ(attractor->maxSpeed(), 3.0f);
}

TEST_F(ParticleTest, RateOverTimeStopsAtTheEndOfANonLoopingDuration) {
    auto* ps = MakeSystem();
    ps->emission.rateOverTime = 30;
    ps->main.startLifetime = 0.25f;
    ps->Play();
    Step(30);
    EXPECT_EQ(ps->emittedCount(), 15);
    Step(30);
    EXPECT_EQ(ps->emittedCount(), 30);
    Step(30);
    EXPECT_EQ(ps->emittedCount(), 30);
    EXPECT_FALSE(ps->IsAlive());
    EXPECT_FALSE(ps->isPlaying());
}

TEST_F(ParticleTest, LoopingBurstCyclesAndTheParticleCap) {
    auto* ps = MakeSystem();
    ps->main.loop = true;
    ps->main.duration = 0.5f;
    ps->main.startLifetime = 10;
    ps->main.maxParticles = 25;
    ps->emission.bursts.push_back(Burst{0.1f, 4, 2, 0.2f, 1});  // at 0.1 and 0.3 of each cycle
    ps->Play();
    Step(30);  // 0.5 s: one cycle
    EXPECT_EQ(ps->particleCount(), 8);
    Step(60);  // three cycles in all, then the cap
    EXPECT_EQ(ps->particleCount(), 24);
    Step(30);
    EXPECT_EQ(ps->particleCount(), 25);
    ps->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->IsAlive());
}

TEST_F(ParticleTest, OverLifetimeSizeColourGravityAndVelocity) {
    auto* ps = MakeSystem();
    ps->main.startSize = 2;
    ps->main.startColor = Color(1, 0.5f, 0.5f, 1);
    ps->main.gravityModifier = 1;
    ps->sizeOverLifetime.enabled = true;
    ps->sizeOverLifetime.size = MinMaxCurve::Of(AnimationCurve::Linear(0, 1, 1, 0));
    ps->colorOverLifetime.enabled = true;
    ps->colorOverLifetime.color = Gradient::Between(Color(1, 1, 1, 1), Color(1, 1, 1, 0));
    ps->velocityOverLifetime.enabled = true;
    ps->velocityOverLifetime.x = 6;
    ps->Emit(1);
    ps->Simulate(0.5f);
    ASSERT_EQ(ps->particleCount(), 1);
    const Particle& p = ps->particles()[0];
    EXPECT_NEAR(ps->CurrentSize(p), 1.0f, 1e-4f);
    EXPECT_NEAR(ps->CurrentColor(p).a, 0.5f, 1e-4f);
    EXPECT_NEAR(ps->CurrentColor(p).g, 0.5f, 1e-4f);
    EXPECT_LT(p.position.y, -2.0f);  // fell
    EXPECT_NEAR(p.position.x, 3.0f, 1e-4f);
}

TEST_F(ParticleTest, ShapesPlaceAndAimParticles) {
    struct Case {
        ParticleShape shape;
        std::function<void(const Particle&)> check;
    };
    const Case cases[] = {
        {ParticleShape::Circle,
         [](const Particle& p) {
             EXPECT_LE(glm::length(p.position), 2.0f + 1e-4f);
             EXPECT_EQ(p.position.z, 0.0f);
             if (glm::length(p.position) > 1e-3f) {
                 EXPECT_NEAR(glm::dot(glm::normalize(p.velocity), glm::normalize(p.position)), 1.0f, 1e-4f);
             }
         }},
        {ParticleShape::Cone,
         [](const Particle& p) {
             EXPECT_EQ(p.position.z, 0.0f);
             EXPECT_GE(glm::normalize(p.velocity).z, std::cos(glm::radians(30.0f)) - 1e-4f);
         }},
        {ParticleShape::Edge,
         [](const Particle& p) {
             EXPECT_LE(std::abs(p.position.x), 2.0f);
             EXPECT_EQ(p.position.y, 0.0f);
             EXPECT_NEAR(glm::normalize(p.velocity).y, 1.0f, 1e-5f);
         }},
        {ParticleShape::Box,
         [](const Particle& p) {
             EXPECT_LE(std::abs(p.position.x), 1.5f);
             EXPECT_LE(std::abs(p.position.y), 0.5f);
         }},
        {ParticleShape::Point, [](const Particle& p) { EXPECT_EQ(p.position, glm::vec3(0)); }},
    };
    for (const auto& c : cases) {
        auto* ps = MakeSystem();
        ps->main.startSpeed = 1;
        ps->shape.shapeType = c.shape;
        ps->shape.radius = 2;
        ps->shape.angle = 30;
        ps->shape.scale = c.shape == ParticleShape::Box ? glm::vec3(3, 1, 1) : glm::vec3(1);
        ps->Emit(50);
        ASSERT_EQ(ps->particleCount(), 50);
        for (const auto& p : ps->particles()) c.check(p);
    }
}

TEST_F(ParticleTest, DeathSubEmittersWaitForTheirParent) {
    auto* parent = MakeSystem("Parent");
    parent->main.startLifetime = 0.2f;
    parent->emission.bursts.push_back(Burst{0, 3, 1, 0.01f, 1});
    auto* child = MakeSystem("Sparks", parent->transform());
    child->main.playOnAwake = true;
    child->main.loop = true;
    child->main.startLifetime = 5;
    child->emission.rateOverTime = 50;  // would flood by itself
    child->emission.bursts.push_back(Burst{0, 2, 1, 0.01f, 1});
    parent->subEmitters.AddSubEmitter(child, SubEmitterType::Death, InheritColor);
    parent->Play();
    Step(6);
    EXPECT_EQ(child->particleCount(), 0);
    Step(10);
    EXPECT_EQ(parent->particleCount(), 0);
    EXPECT_EQ(child->particleCount(), 6);
    Step(30);
    EXPECT_EQ(child->particleCount(), 6);
}

TEST_F(ParticleTest, LocalParticlesFollowTheirSystemAndWorldParticlesStay) {
    auto* local = MakeSystem("Local");
    auto* world = MakeSystem("World");
    world->main.simulationSpace = ParticleSystemSimulationSpace::World;
    local->Emit(1);
    world->Emit(1);
    local->transform()->SetPosition({10, 0, 0});
    world->transform()->SetPosition({10, 0, 0});
    auto worldOf = [](ParticleSystem* ps) {
        return glm::vec3(ps->SimulationToWorld() * glm::vec4(ps->particles()[0].position, 1));
    };
    EXPECT_EQ(worldOf(local), glm::vec3(10, 0, 0));
    EXPECT_EQ(worldOf(world), glm::vec3(0, 0, 0));
}

TEST_F(ParticleTest, UnscaledSystemsRunWhileTimeIsStoppedAndPauseHolds) {
    auto* scaled = MakeSystem("Scaled");
    auto* unscaled = MakeSystem("Unscaled");
    unscaled->main.useUnscaledTime = true;
    for (auto* ps : {scaled, unscaled}) {
        ps->emission.rateOverTime = 60;
        ps->main.startLifetime = 10;
        ps->Play();
    }
    Time::SetTimeScale(0);
    Step(30);
    EXPECT_EQ(scaled->particleCount(), 0);
    EXPECT_EQ(unscaled->particleCount(), 30);
    unscaled->Pause();
    Step(30);
    EXPECT_EQ(unscaled->particleCount(), 30);
    unscaled->Play();
    Step(30);
    EXPECT_EQ(unscaled->particleCount(), 60);
    Time::SetTimeScale(1);
}

TEST_F(ParticleTest, TrailsLayPointsAndBuildRibbons) {
    auto* ps = MakeSystem();
    ps->main.startSpeed = 10;
    ps->main.startLifetime = 2;
    ps->shape.shapeType = ParticleShape::Edge;
    ps->shape.radius = 0;
    ps->trails.enabled = true;
    ps->trails.lifetime = 0.25f;  // half a second of points
    ps->trails.minVertexDistance = 0.5f;
    ps->trails.widthOverTrail = MinMaxCurve::Of(AnimationCurve::Linear(0, 1, 1, 0));
    ps->Emit(1);
    for (int i = 0; i < 60; ++i) ps->Simulate(1.0f / 60);
    const Particle& p = ps->particles()[0];
    ASSERT_TRUE(p.hasTrail);
    EXPECT_GE(p.trail.size(), 4u);
    EXPECT_LE(p.age - p.trail.front().age, 0.5f + 1e-3f);
    std::vector<UIVertex> ribbon, quads;
    ParticleMesh::AppendTrails(*ps, glm::mat4(1.0f), ribbon);
    ParticleMesh::AppendQuads(*ps, glm::scale(glm::mat4(1.0f), glm::vec3(2.0f)), quads);
    EXPECT_EQ(ribbon.size() % 4, 0u);
    EXPECT_GE(ribbon.size(), 12u);
    ASSERT_EQ(quads.size(), 4u);
    // A unit particle drawn at twice the scale is two units wide, centred on the particle.
    EXPECT_NEAR(quads[2].position.x - quads[0].position.x, 2.0f, 1e-4f);
    EXPECT_NEAR((quads[0].position.y + quads[2].position.y) / 2, 2 * p.position.y, 1e-3f);
}

TEST_F(ParticleTest, StoppedSystemsLetTheirParticlesFinishAndWorldTrailsStayBehind) {
    auto* ps = MakeSystem();
    ps->main.loop = true;
    ps->main.startLifetime = 0.5f;
    ps->main.startSpeed = 0;
    ps->emission.rateOverTime = 60;
    ps->trails.enabled = true;
    ps->trails.worldSpace = true;
    ps->trails.minVertexDistance = 0.1f;
    ps->Play();
    Step(20);
    ps->Stop();
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_TRUE(ps->IsAlive());
    int left = ps->particleCount();
    ps->transform()->SetPosition({3, 0, 0});
    Step(1);
    // The particles moved with their local system; their first trail points stayed in the world.
    const Particle& p = ps->particles().back();
    EXPECT_EQ(p.trail.front().position, glm::vec3(0, 0, 0));
    EXPECT_EQ(p.trail.back().position, glm::vec3(3, 0, 0));
    EXPECT_LE(ps->particleCount(), left);
    Step(40);
    EXPECT_EQ(ps->particleCount(), 0);
    ps->Play();
    EXPECT_TRUE(ps->isPlaying());
    Step(5);
    EXPECT_GT(ps->particleCount(), 0);
}

TEST_F(ParticleTest, PlayWithChildrenAndCopiesStartEmpty) {
    auto* parent = MakeSystem("Parent");
    auto* child = MakeSystem("Child", parent->transform());
    for (auto* ps : {parent, child}) ps->emission.bursts.push_back(Burst{0, 3, 1, 0.01f, 1});
    parent->Play();
    Step(1);
    EXPECT_EQ(child->particleCount(), 3);
    EXPECT_TRUE(parent->IsAlive());
    parent->Clear();
    EXPECT_EQ(child->particleCount(), 0);
    ParticleSystem copy(*parent);
    EXPECT_EQ(copy.particleCount(), 0);
    EXPECT_FALSE(copy.isPlaying());
    EXPECT_EQ(copy.emission.bursts.size(), 1u);
}

}  // namespace

namespace {

// A world-space system under a scaled parent (a UI system under a scaled canvas) moves and sizes its
// particles in the parent's units only when asked to.
TEST_F(ParticleTest, WorldSystemsScaleSpeedAndSizeWithTheirHierarchyOnlyWhenAsked) {
    for (bool scaled : {false, true}) {
        auto* root = GameObject::Create("Canvas");
        root->transform()->SetLocalScale(glm::vec3(0.5f));
        auto* ps = MakeSystem("PS", root->transform());
        ps->main.simulationSpace = ParticleSystemSimulationSpace::World;
        ps->main.scaleWithHierarchy = scaled;
        ps->main.startSpeed = 100;
        ps->main.startSize = 40;
        ps->shape.shapeType = ParticleShape::Edge;  // along +Y
        ps->shape.radius = 0;
        ps->emission.bursts.push_back(Burst{0, 1, 1, 0.01f, 1});
        ps->Play();
        Step(1, 0.1f);
        ASSERT_EQ(ps->particleCount(), 1);
        const Particle& p = ps->particles()[0];
        const float k = scaled ? 0.5f : 1.0f;
        EXPECT_NEAR(glm::length(p.velocity), 100 * k, 1e-3f) << scaled;
        EXPECT_NEAR(p.startSize, 40 * k, 1e-3f) << scaled;
        Object::DestroyImmediate(root);
    }
}

// An attractor holds a pulled particle's age back so that it lives until it arrives; its trail must
// still shrink behind it rather than grow along the whole way.
TEST_F(ParticleTest, TrailsOfPulledParticlesKeepTheirLength) {
    auto* ps = MakeSystem();
    ps->main.startSpeed = 100;
    ps->shape.shapeType = ParticleShape::Edge;
    ps->shape.radius = 0;
    ps->trails.enabled = true;
    ps->trails.lifetime = 0.2f;  // 0.2 s of a 1 s life
    ps->trails.minVertexDistance = 0.01f;
    ps->emission.bursts.push_back(Burst{0, 1, 1, 0.01f, 1});
    auto* attractor = GameObject::Create("Far")->AddComponent<ParticleAttractor>();
    attractor->transform()->SetPosition({1000, 0, 0});
    attractor->AddParticleSystem(ps);
    attractor->SetDelayRate(0.1f);
    attractor->SetMaxSpeed(0.2f);  // a five-second trip
    ps->Play();
    Step(150);  // 2.5 s: long past the particle's own lifetime
    ASSERT_EQ(ps->particleCount(), 1);
    const Particle& p = ps->particles()[0];
    ASSERT_TRUE(p.attracted);
    ASSERT_FALSE(p.trail.empty());
    EXPECT_GE(p.trail.front().age, p.timeAlive - 0.2f - 1.0f / 30.0f);
    EXPECT_LE(p.trail.size(), 20u);
}

}  // namespace
