// The settings of a particle system, grouped as designers tune them: main, emission with bursts,
// shape, the over-lifetime modules, trails, sub-emitters and drawing.
#pragma once

#include "engine/object/Ref.h"
#include "engine/particles/MinMaxCurve.h"
#include "engine/particles/MinMaxGradient.h"

#include <glm/vec3.hpp>

#include <memory>
#include <vector>

namespace engine {

class Material;
class ParticleSystem;

// Local: particles live in the system's own space and move with it; World: they stay where emitted.
enum class ParticleSystemSimulationSpace { Local, World };

struct MainModule {
    float duration = 5;
    bool loop = true;
    MinMaxCurve startDelay = 0;
    MinMaxCurve startLifetime = 5;
    MinMaxCurve startSpeed = 5;
    MinMaxCurve startSize = 1;
    MinMaxCurve startRotation = 0;  // degrees
    MinMaxGradient startColor;
    float gravityModifier = 0;  // times 9.81 units per second squared, downwards
    ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::Local;
    float simulationSpeed = 1;
    bool useUnscaledTime = false;
    bool playOnAwake = true;
    int maxParticles = 1000;
    // World space only: start speed, start size and gravity are in the transform's units (its lossy
    // scale), as UI systems under a scaled canvas need; local systems scale with their transform anyway.
    bool scaleWithHierarchy = false;
};

struct Burst {
    float time = 0;
    MinMaxCurve count = 30;
    int cycleCount = 1;  // 0: every interval for the whole duration
    float repeatInterval = 0.01f;
    float probability = 1;
};

struct EmissionModule {
    bool enabled = true;
    MinMaxCurve rateOverTime = 10;  // particles per second, over the system's duration
    std::vector<Burst> bursts;
};

enum class ParticleShape {
    Point,   // from the centre in every direction
    Circle,  // in the XY plane, outwards from the centre
    Cone,    // along +Z, spreading by `angle`, from a disc of `radius`
    Box,     // from inside a box of `scale`, along +Z
    Edge,    // from a line of length 2 × radius along X, along +Y
    Sphere,  // from inside a sphere, outwards
};

struct ShapeModule {
    bool enabled = true;
    ParticleShape shapeType = ParticleShape::Cone;
    float radius = 1;
    float radiusThickness = 1;  // 1: the whole area; 0: the rim only
    float angle = 25;           // cone spread in degrees
    float arc = 360;            // circle and cone: the share of the turn used, in degrees
    glm::vec3 position{0};
    glm::vec3 rotation{0};  // degrees
    glm::vec3 scale{1};
    float randomDirectionAmount = 0;
};

struct VelocityOverLifetimeModule {
    bool enabled = false;
    MinMaxCurve x = 0, y = 0, z = 0;  // units per second, over the particle's life
    ParticleSystemSimulationSpace space = ParticleSystemSimulationSpace::Local;
};

struct SizeOverLifetimeModule {
    bool enabled = false;
    MinMaxCurve size = 1;  // multiplies the start size, over the particle's life
};

struct ColorOverLifetimeModule {
    bool enabled = false;
    MinMaxGradient color;  // multiplies the start colour, over the particle's life
};

struct RotationOverLifetimeModule {
    bool enabled = false;
    MinMaxCurve angularVelocity = 0;  // degrees per second
};

enum class TrailTextureMode { Stretch, Tile };

struct TrailModule {
    bool enabled = false;
    float ratio = 1;                 // the share of particles that get a trail
    MinMaxCurve lifetime = 1;        // how long a point lasts, as a share of the particle's life
    float minVertexDistance = 0.2f;  // a new point once the particle moved this far
    TrailTextureMode textureMode = TrailTextureMode::Stretch;
    bool worldSpace = false;  // points stay where laid even in a local system
    bool dieWithParticles = true;
    bool sizeAffectsWidth = true;
    bool sizeAffectsLifetime = false;
    bool inheritParticleColor = true;
    MinMaxCurve widthOverTrail = 1;    // from the head (0) to the tail (1)
    MinMaxGradient colorOverTrail;     // from the head (0) to the tail (1)
    MinMaxGradient colorOverLifetime;  // over the particle's life
};

enum class SubEmitterType { Birth, Death };
enum SubEmitterProperties : int {
    InheritNothing = 0,
    InheritColor = 1,
    InheritSize = 2,
    InheritRotation = 4
};

struct SubEmitter {
    Ref<ParticleSystem> system;
    SubEmitterType type = SubEmitterType::Death;
    int properties = InheritNothing;
    float probability = 1;
};

struct SubEmittersModule {
    bool enabled = true;
    std::vector<SubEmitter> emitters;
    void AddSubEmitter(ParticleSystem* system, SubEmitterType type, int properties = InheritNothing,
                       float probability = 1);
};

struct ParticleRendererModule {
    std::shared_ptr<Material> material;
    std::shared_ptr<Material> trailMaterial;
    int sortingOrder = 0;
    float maxParticleSize = 0;  // 0: no limit; otherwise in target units
};

}  // namespace engine
