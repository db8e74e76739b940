// Convex hulls of point sets: the hull's own vertices, thinned to a budget by keeping the points
// farthest out along evenly spread directions (so the silhouette survives).
#pragma once

#include <glm/vec3.hpp>

#include <cstdint>
#include <vector>

namespace engine {

class ConvexHull {
  public:
    // The vertices of the hull of `points`, at most `maxPoints` of them (at least 4 when there are).
    static std::vector<glm::vec3> Compute(const std::vector<glm::vec3>& points, int maxPoints);
    // The hull's surface as triangles (each face fanned from its first corner), for drawing a collider;
    // empty for fewer than four points or a flat set.
    static void Surface(const std::vector<glm::vec3>& points, std::vector<glm::vec3>& vertices,
                        std::vector<uint32_t>& triangles);
};

}  // namespace engine
