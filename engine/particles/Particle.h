// One live particle of a particle system, in the system's simulation space, with its trail points.
#pragma once

#include "engine/render/Color.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <vector>

namespace engine {

struct TrailPoint {
    glm::vec3 position{0};
    float age = 0;  // the particle's time alive when the point was laid
};

struct Particle {
    glm::vec3 position{0};
    glm::vec3 velocity{0};
    float startLifetime = 1;
    float age = 0;
    // Seconds since birth; unlike age it keeps running while an attractor holds the age back, so
    // trails keep shrinking behind pulled particles.
    float timeAlive = 0;
    float startSize = 1;
    float rotation = 0;         // degrees about the view axis
    float angularVelocity = 0;  // degrees per second
    Color startColor = Color::white();
    float random = 0.5f;  // fixed per particle: picks between the two ends of random settings
    std::uint32_t id = 0;

    // Attraction: once pulled, the attractor moves the particle and it lives until it arrives, or
    // until that attractor lets it go (disabled, destroyed, or the system taken off its list).
    bool attracted = false;
    bool arrived = false;
    int attractor = 0;      // instance id of the attractor that pulls it
    float attractFrom = 0;  // distance to the target when the pull began

    bool hasTrail = false;
    float trailLifetime = 0;
    std::vector<TrailPoint> trail;

    float remainingLifetime() const { return startLifetime - age; }
    float normalizedAge() const { return startLifetime > 0 ? age / startLifetime : 1.0f; }
    bool dead() const { return age >= startLifetime; }
};

}  // namespace engine
