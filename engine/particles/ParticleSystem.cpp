/*
 * Keeps a pool of particles in one vector and steps it by time. Update scales the frame time and
 * calls Simulate, which emits for the elapsed part of the cycle, then moves, ages and compacts the
 * particles. Timed emission, Emit and sub-emitter events all end in EmitOne, which applies the
 * particle cap, samples the shape and fires Birth sub-emitters. Play, Stop and Pause only set
 * flags and timers that Simulate reads later, apart from the optional clearing in Stop. Positions
 * are kept in simulation space, so code outside must convert through SimulationToWorld or
 * WorldToSimulation.
 */
#include "engine/particles/ParticleSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/particles/ParticleWorldPass.h"

#include <glm/gtc/constants.hpp>
#include <glm/gtx/euler_angles.hpp>

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace engine {

// Holds the target through a Ref, which TriggerSubEmitters tests at each event before using it.
void SubEmittersModule::AddSubEmitter(ParticleSystem* system, SubEmitterType type, int properties,
                                      float probability) {
    emitters.push_back(SubEmitter{Ref<ParticleSystem>(system), type, properties, probability});
}

// Each system seeds its own generator, so two systems with equal settings do not emit in step.
ParticleSystem::ParticleSystem() : rng_(std::random_device{}()) {}

// A copy is a fresh system with the same settings: no particles, not playing.
ParticleSystem::ParticleSystem(const ParticleSystem& other)
    : ComponentBase<ParticleSystem>(other),
      main(other.main),
      emission(other.emission),
      shape(other.shape),
      velocityOverLifetime(other.velocityOverLifetime),
      sizeOverLifetime(other.sizeOverLifetime),
      colorOverLifetime(other.colorOverLifetime),
      rotationOverLifetime(other.rotationOverLifetime),
      trails(other.trails),
      subEmitters(other.subEmitters),
      renderer(other.renderer),
      rng_(std::random_device{}()) {}

// With children, this system is reached only through the lookup's result. A destroyed system acts
// on itself alone and leaves its game object untouched.
template <class F>
void ParticleSystem::ForEach(bool withChildren, F&& f) {
    if (!withChildren || IsDestroyed()) {
        f(*this);
        return;
    }
    auto systems = gameObject()->GetComponentsInChildren<ParticleSystem>(true);
    for (auto* s : systems) f(*s);
}

namespace {
// Enabled systems, as plain pointers that own nothing. The static inside the function is built on
// first use, whatever the order of other static objects.
std::vector<ParticleSystem*>& Registry() {
    static std::vector<ParticleSystem*> systems;
    return systems;
}
}  // namespace

// This is the live list: enabling or disabling a system while walking it invalidates the
// iterators.
const std::vector<ParticleSystem*>& ParticleSystem::all() {
    return Registry();
}

// Particles and play state are kept, so a system enabled again carries on where it was.
void ParticleSystem::OnDisable() {
    auto& r = Registry();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

void ParticleSystem::OnEnable() {
    // Registered before the playOnAwake test, because a system started later by hand must be
    // listed too.
    Registry().push_back(this);
    ParticleWorldPass::Ensure();
    if (!main.playOnAwake || playing_) return;
    // A sub-emitter of a system above it waits for that system's particles instead.
    for (Transform* t = transform()->parent(); t; t = t->parent()) {
        for (auto* s : t->gameObject()->GetComponents<ParticleSystem>()) {
            for (const auto& e : s->subEmitters.emitters)
                if (e.system.get() == this) subEmitterOnly_ = true;
        }
    }
    // Children are left out, as each decides in its own OnEnable. PlaySelf receives the flag found
    // above.
    Play(false);
}

// A simulation speed of zero gives a zero step, which Simulate ignores, so the particles freeze.
void ParticleSystem::Update() {
    float dt = main.useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
    Simulate(dt * main.simulationSpeed);
}

void ParticleSystem::Play(bool withChildren) {
    if (!withChildren) {
        PlaySelf(subEmitterOnly_);
        return;
    }
    // The targets are collected in a first pass, since a sub-emitter may be visited before the
    // system that names it. Starting it too early would let it emit on its own.
    std::unordered_set<const ParticleSystem*> subs;
    ForEach(true, [&](ParticleSystem& s) {
        for (const auto& e : s.subEmitters.emitters)
            if (auto* child = e.system.get()) subs.insert(child);
    });
    ForEach(true, [&](ParticleSystem& s) { s.PlaySelf(subs.count(&s) > 0); });
}

// Resumes a paused system with its timers intact, leaves one that still emits alone, and otherwise
// starts a new cycle. Particles from an earlier cycle stay alive beside the new ones.
void ParticleSystem::PlaySelf(bool asSubEmitter) {
    subEmitterOnly_ = asSubEmitter;
    stopped_ = false;
    if (paused_) {
        paused_ = false;
        playing_ = true;
        return;
    }
    if (playing_ && !emissionDone_) return;
    playing_ = true;
    emissionDone_ = false;
    time_ = 0;
    accumulator_ = 0;
    emitted_ = 0;
    // Drawn once per start, so loops after the first have no delay.
    delay_ = std::max(0.0f, main.startDelay.Evaluate(0, Random01()));
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
    ForEach(withChildren, [&](ParticleSystem& s) {
        // Ending emission leaves playing_ set while particles remain; Simulate clears it once the
        // last one is gone. Unpausing lets those particles age out.
        s.emissionDone_ = true;
        s.stopped_ = true;
        s.paused_ = false;
        if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) s.particles_.clear();
        if (s.particles_.empty()) s.playing_ = false;
    });
}

void ParticleSystem::Pause(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& s) {
        // An idle system must not be marked, or the next Play would resume it instead of starting
        // a cycle.
        if (s.playing_) s.paused_ = true;
    });
}

// Timers and flags are untouched, so a playing system goes on emitting.
void ParticleSystem::Clear(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& s) { s.particles_.clear(); });
}

bool ParticleSystem::IsAlive(bool withChildren) const {
    auto alive = [](const ParticleSystem& s) { return !s.particles_.empty() || s.isEmitting(); };
    // Tests itself first, which often avoids the search through the children.
    if (alive(*this)) return true;
    if (!withChildren || IsDestroyed()) return false;
    for (auto* s : gameObject()->GetComponentsInChildren<ParticleSystem>(true))
        if (alive(*s)) return true;
    return false;
}

// Works without Play, because Simulate steps existing particles even when the system is not
// playing. The fraction picks the place on the start curves: 2.5 seconds into a duration of 5
// samples them at 0.5.
void ParticleSystem::Emit(int count) {
    const float fraction =
        main.duration > 0 ? std::clamp(static_cast<float>(time_) / main.duration, 0.0f, 1.0f) : 0.0f;
    for (int i = 0; i < count; ++i) EmitOne(fraction, nullptr, nullptr, InheritNothing);
}

// Start curves are sampled at 0, since an event has no place in this system's own cycle.
void ParticleSystem::EmitFrom(const glm::vec3& worldPosition, const Particle* parent, int properties) {
    const int n = SubEmitCount();
    for (int i = 0; i < n; ++i) EmitOne(0, &worldPosition, parent, properties);
}

// A sub-emitter emits its bursts at time 0 for each event, or one particle without bursts.
int ParticleSystem::SubEmitCount() {
    int n = 0;
    for (const auto& b : emission.bursts)
        if (b.time <= 0) n += std::max(0, static_cast<int>(std::lround(b.count.Evaluate(0, Random01()))));
    return n > 0 ? n : 1;
}

// Computed on demand from startSize, which stays unchanged. The particle's fixed random value
// keeps its choice between two curves steady from frame to frame.
float ParticleSystem::CurrentSize(const Particle& p) const {
    float size = p.startSize;
    if (sizeOverLifetime.enabled)
        size *= sizeOverLifetime.size.Evaluate(std::min(p.normalizedAge(), 1.0f), p.random);
    return size;
}

Color ParticleSystem::CurrentColor(const Particle& p) const {
    Color c = p.startColor;
    if (colorOverLifetime.enabled)
        c = c * colorOverLifetime.color.Evaluate(std::min(p.normalizedAge(), 1.0f), p.random);
    return c;
}

float ParticleSystem::HierarchyScale() const {
    // Uses X alone; the absolute value keeps a mirrored transform from reversing speeds and sizes.
    return std::abs(transform()->lossyScale().x);
}

// The identity for world systems, so callers need not tell the two cases apart.
glm::mat4 ParticleSystem::SimulationToWorld() const {
    if (main.simulationSpace == ParticleSystemSimulationSpace::World) return glm::mat4(1.0f);
    return transform()->localToWorldMatrix();
}

glm::vec3 ParticleSystem::WorldToSimulation(const glm::vec3& world) const {
    if (main.simulationSpace == ParticleSystemSimulationSpace::World) return world;
    return transform()->InverseTransformPoint(world);
}

// Gives a start point and direction in the system's own space; EmitOne converts them for world
// systems.
void ParticleSystem::SampleShape(glm::vec3& pos, glm::vec3& dir) {
    pos = glm::vec3(0);
    dir = glm::vec3(0, 0, 1);
    if (!shape.enabled) return;
    const float r = shape.radius;
    auto radial = [&](float radius) {
        // Uniform over the ring between (1 - thickness) × radius and radius.
        float inner = std::clamp(1.0f - shape.radiusThickness, 0.0f, 1.0f);
        // The square root evens out the density over the area. With thickness 0.5, inner is 0.5, u
        // runs from 0.25 to 1 and the result from half the radius to the full one.
        float u = inner * inner + (1 - inner * inner) * Random01();
        return radius * std::sqrt(u);
    };
    auto randomUnit = [&] {
        // A uniform height and a uniform angle give directions spread evenly over the sphere,
        // without crowding at the poles.
        float z = Random01() * 2 - 1;
        float a = Random01() * glm::two_pi<float>();
        float s = std::sqrt(std::max(0.0f, 1 - z * z));
        return glm::vec3(s * std::cos(a), s * std::sin(a), z);
    };
    switch (shape.shapeType) {
        case ParticleShape::Point:
            dir = randomUnit();
            break;
        case ParticleShape::Circle: {
            float a = glm::radians(shape.arc) * Random01();
            glm::vec3 out(std::cos(a), std::sin(a), 0);
            pos = out * radial(r);
            dir = out;
            break;
        }
        case ParticleShape::Cone: {
            float a = glm::radians(shape.arc) * Random01();
            float d = radial(r);
            glm::vec3 out(std::cos(a), std::sin(a), 0);
            pos = out * d;
            // Directions spread with the distance from the axis, up to the cone angle at the rim.
            float spread = r > 0 ? d / r : Random01();
            // With an angle of 25, a particle that starts halfway to the rim is tilted by 12.5
            // degrees.
            float tilt = glm::radians(std::clamp(shape.angle, 0.0f, 90.0f)) * spread;
            dir = glm::normalize(glm::vec3(out.x * std::sin(tilt), out.y * std::sin(tilt), std::cos(tilt)));
            break;
        }
        case ParticleShape::Box:
            // A unit box around the centre; without rotation, a scale of 4 on X later spreads it
            // from -2 to 2.
            pos = glm::vec3(Random01() - 0.5f, Random01() - 0.5f, Random01() - 0.5f);
            dir = glm::vec3(0, 0, 1);
            break;
        case ParticleShape::Edge:
            pos = glm::vec3((Random01() * 2 - 1) * r, 0, 0);
            dir = glm::vec3(0, 1, 0);
            break;
        case ParticleShape::Sphere: {
            glm::vec3 u = randomUnit();
            pos = u *
                  std::cbrt(std::max(
                      0.0f,
                      1 - std::pow(1 - std::clamp(shape.radiusThickness, 0.0f, 1.0f), 3.0f) * Random01())) *
                  r;
            if (glm::length(pos) > 1e-6f) u = glm::normalize(pos);
            dir = u;
            break;
        }
    }
    if (shape.rotation != glm::vec3(0)) {
        glm::vec3 rad = glm::radians(shape.rotation);
        // Turns about Z first, then X, then Y, for point and direction alike.
        glm::mat3 rot(glm::eulerAngleYXZ(rad.y, rad.x, rad.z));
        pos = rot * pos;
        dir = rot * dir;
    }
    pos = pos * shape.scale + shape.position;
    if (shape.randomDirectionAmount > 0) {
        glm::vec3 mixed = glm::mix(dir, randomUnit(), std::clamp(shape.randomDirectionAmount, 0.0f, 1.0f));
        // Opposite directions can cancel out when mixed; then the shape's direction is kept, as a
        // zero vector cannot be normalised.
        if (glm::length(mixed) > 1e-6f) dir = glm::normalize(mixed);
    }
}

void ParticleSystem::EmitOne(float fraction, const glm::vec3* at, const Particle* parent, int properties) {
    // At the cap the request is dropped silently, and no Birth event fires.
    if (static_cast<int>(particles_.size()) >= main.maxParticles) return;
    Particle p;
    p.id = nextId_++;
    p.random = Random01();
    // The floor keeps a newborn from counting as dead at age 0.
    p.startLifetime = std::max(1e-4f, main.startLifetime.Evaluate(fraction, Random01()));
    float speed = main.startSpeed.Evaluate(fraction, Random01());
    p.startSize = main.startSize.Evaluate(fraction, Random01());
    p.rotation = main.startRotation.Evaluate(fraction, Random01());
    p.startColor = main.startColor.Evaluate(fraction, Random01());
    // Inherits the parent's start values, not its current ones: a parent size of 2 and an own size
    // of 0.5 give 1, while rotations add up.
    if (parent) {
        if (properties & InheritColor) p.startColor = p.startColor * parent->startColor;
        if (properties & InheritSize) p.startSize *= parent->startSize;
        if (properties & InheritRotation) p.rotation += parent->rotation;
    }
    glm::vec3 pos, dir;
    SampleShape(pos, dir);
    const bool world = main.simulationSpace == ParticleSystemSimulationSpace::World;
    const Transform* t = transform();
    if (world && main.scaleWithHierarchy) {
        // The direction carries no scale, so speed must take it here: 5 at scale 3 becomes 15.
        const float s = HierarchyScale();
        speed *= s;
        p.startSize *= s;
    }
    if (at) {
        // Around a given world point, in this system's orientation.
        glm::vec3 offset = t->TransformVector(pos);
        glm::vec3 worldPos = *at + offset;
        pos = world ? worldPos : t->InverseTransformPoint(worldPos);
        if (world) dir = t->TransformDirection(dir);
    } else if (world) {
        pos = t->TransformPoint(pos);
        dir = t->TransformDirection(dir);
    }
    p.position = pos;
    p.velocity = dir * speed;
    if (trails.enabled && Random01() < trails.ratio) {
        p.hasTrail = true;
        // A share of 0.5 and a particle life of 4 seconds keep points for 2 seconds.
        p.trailLifetime = trails.lifetime.Evaluate(fraction, Random01()) * p.startLifetime;
        if (trails.sizeAffectsLifetime) p.trailLifetime *= p.startSize;
        const bool worldTrail = trails.worldSpace && !world;
        p.trail.push_back(TrailPoint{worldTrail ? t->TransformPoint(p.position) : p.position, 0});
    }
    // Stored before the Birth event, which may emit back into this system through other ones; p is
    // moved from and must not be read below.
    particles_.push_back(std::move(p));
    ++emitted_;
    if (subEmitters.enabled && !subEmitters.emitters.empty())
        TriggerSubEmitters(SubEmitterType::Birth, particles_.back());
}

void ParticleSystem::TriggerSubEmitters(SubEmitterType type, const Particle& p) {
    if (!subEmitters.enabled) return;
    glm::vec3 world = glm::vec3(SimulationToWorld() * glm::vec4(p.position, 1.0f));
    Particle copy = p;  // the emit below may grow the vector that holds p
    for (auto& e : subEmitters.emitters) {
        if (e.type != type) continue;
        ParticleSystem* child = e.system.get();
        // Skipping itself prevents a Birth emitter from setting itself off again without end.
        if (!child || child == this) continue;
        if (e.probability < 1 && Random01() >= e.probability) continue;
        child->EmitFrom(world, &copy, e.properties);
    }
}

// Emits for the half-open span [from, to) of one cycle, so a burst on the border of two steps
// fires once.
void ParticleSystem::EmitRange(double from, double to, double) {
    const float d = main.duration;
    if (emission.enabled && to > from) {
        float fraction = d > 0 ? static_cast<float>(from / d) : 0.0f;
        // The remainder carries over: at 10 per second and steps of 0.016, the sum reaches 1.12 on
        // the seventh step, emits one and keeps 0.12.
        accumulator_ += std::max(0.0f, emission.rateOverTime.Evaluate(fraction, Random01())) * (to - from);
        int n = static_cast<int>(accumulator_);
        accumulator_ -= n;
        for (int i = 0; i < n; ++i) EmitOne(fraction, nullptr, nullptr, InheritNothing);
    }
    if (!emission.enabled) return;
    for (const auto& b : emission.bursts) {
        const int cycles = b.cycleCount <= 0 ? 1 << 30 : b.cycleCount;
        // The floor makes time advance between cycles, so an endless burst still reaches the end
        // of the span.
        const double interval = std::max(1e-3f, b.repeatInterval);
        for (int c = 0; c < cycles; ++c) {
            double at = b.time + c * interval;
            // Later cycles only lie further ahead, so the loop can stop; those before the span
            // have had their turn and are passed over.
            if (at >= to || (d > 0 && at > d)) break;
            if (at < from) continue;
            if (b.probability < 1 && Random01() >= b.probability) continue;
            float fraction = d > 0 ? static_cast<float>(at / d) : 0.0f;
            int n = std::max(0, static_cast<int>(std::lround(b.count.Evaluate(fraction, Random01()))));
            for (int i = 0; i < n; ++i) EmitOne(fraction, nullptr, nullptr, InheritNothing);
        }
    }
}

// Emission comes first, so particles born in this step are also moved and aged by the full dt.
void ParticleSystem::Simulate(float dt) {
    if (paused_ || dt <= 0) return;
    if (!playing_ && particles_.empty()) return;

    // Emission over [from, to) of the cycle, wrapping the duration when looping.
    if (playing_ && !emissionDone_ && !subEmitterOnly_) {
        // time_ includes the start delay, so the span is negative while waiting. With a delay of
        // 1, time 0.9 and dt 0.2 it is -0.1 to 0.1, cut below to 0 to 0.1.
        double from = time_ - delay_;
        time_ += dt;
        double to = time_ - delay_;
        const double d = std::max(1e-3f, main.duration);
        if (to > 0) {
            from = std::max(0.0, from);
            int guard = 0;
            // A step across the end is split: from 4.9 to 5.2 with a duration of 5 emits [4.9, 5)
            // and then [0, 0.2). The guard limits how many cycles one long step can replay.
            while (to > d && guard++ < 64) {
                if (from < d) EmitRange(from, d, 0);
                if (!main.loop) {
                    emissionDone_ = true;
                    break;
                }
                from = 0;
                to -= d;
                time_ -= d;
            }
            if (!emissionDone_) EmitRange(from, to, 0);
        }
    }

    // Movement and ageing.
    glm::vec3 gravity(0, -9.81f * main.gravityModifier, 0);
    const bool local = main.simulationSpace == ParticleSystemSimulationSpace::Local;
    // Turned into local axes, so particles of a tilted system still fall down in the world.
    if (local && main.gravityModifier != 0) gravity = transform()->InverseTransformDirection(gravity);
    if (!local && main.scaleWithHierarchy) gravity *= HierarchyScale();
    const bool animateVelocity = velocityOverLifetime.enabled;
    // Stays the identity when the velocity module and the simulation use the same space.
    glm::mat3 velocityToSim(1.0f);
    if (animateVelocity && local && velocityOverLifetime.space == ParticleSystemSimulationSpace::World)
        velocityToSim = glm::mat3(glm::inverse(transform()->localToWorldMatrix()));
    else if (animateVelocity && !local && velocityOverLifetime.space == ParticleSystemSimulationSpace::Local)
        velocityToSim = glm::mat3(transform()->localToWorldMatrix());

    const bool worldTrail = trails.enabled && trails.worldSpace && local;
    const glm::mat4 simToWorld = worldTrail ? SimulationToWorld() : glm::mat4(1.0f);

    // Survivors are moved down over the dead in place, keeping their order: if the second of four
    // dies, the third and fourth move to slots 1 and 2.
    std::size_t out = 0;
    const std::size_t n = particles_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Particle& p = particles_[i];
        p.timeAlive += dt;
        if (p.attracted && !p.arrived) {
            // The attractor moves it and ends it; it must not die on the way.
            p.age = std::min(p.age + dt, p.startLifetime * 0.999f);
        } else {
            // Arrived particles come here with their full lifetime already reached, so the test
            // below removes them.
            p.age += dt;
        }
        if (p.dead()) {
            // Arrival at an attractor fires no Death event. The emission may reallocate the
            // vector, so p must not be used afterwards.
            if (!p.arrived && !subEmitters.emitters.empty()) TriggerSubEmitters(SubEmitterType::Death, p);
            continue;
        }
        const float life = p.normalizedAge();
        if (!p.attracted) {
            p.velocity += gravity * dt;
            // The module's velocity goes into a copy; added to p.velocity it would build up step
            // after step.
            glm::vec3 v = p.velocity;
            if (animateVelocity) {
                glm::vec3 extra(velocityOverLifetime.x.Evaluate(life, p.random),
                                velocityOverLifetime.y.Evaluate(life, p.random),
                                velocityOverLifetime.z.Evaluate(life, p.random));
                v += velocityToSim * extra;
            }
            p.position += v * dt;
        }
        float spin = p.angularVelocity;
        if (rotationOverLifetime.enabled)
            spin += rotationOverLifetime.angularVelocity.Evaluate(life, p.random);
        p.rotation += spin * dt;
        if (p.hasTrail) {
            // Points of a world-space trail stay where they were laid when the system moves.
            const glm::vec3 at =
                worldTrail ? glm::vec3(simToWorld * glm::vec4(p.position, 1.0f)) : p.position;
            if (p.trail.empty() || glm::length(at - p.trail.back().position) >= trails.minVertexDistance)
                p.trail.push_back(TrailPoint{at, p.timeAlive});
            // Points lie oldest first, so the expired ones are at the front. The newest is kept
            // whatever its age.
            std::size_t drop = 0;
            while (drop + 1 < p.trail.size() && p.timeAlive - p.trail[drop].age > p.trailLifetime) ++drop;
            if (drop > 0) p.trail.erase(p.trail.begin(), p.trail.begin() + static_cast<long>(drop));
        }
        // The test avoids moving a particle onto itself, which could lose its trail.
        if (out != i) particles_[out] = std::move(p);
        ++out;
    }
    // Particles emitted by sub-emitters of this very system during the pass sit after n.
    for (std::size_t i = n; i < particles_.size(); ++i) {
        if (out != i) particles_[out] = std::move(particles_[i]);
        ++out;
    }
    particles_.resize(out);

    // A system that waits for sub-emitter events does not finish its emission by itself, so it
    // stays playing until Stop.
    if (emissionDone_ && particles_.empty()) playing_ = false;
}

}  // namespace engine
