/*
 * Builds convex hulls with Bullet's hull computer. Compute returns only corner points and, when
 * there are too many, thins them by sampling directions and bisecting on how many to sample.
 * Surface returns corners and triangle indices instead, with no thinning, so its vertices can
 * outnumber those Compute gives for the same points.
 */
#include "engine/physics/ConvexHull.h"

#include <LinearMath/btConvexHullComputer.h>

#include <glm/glm.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

std::vector<glm::vec3> ConvexHull::Compute(const std::vector<glm::vec3>& points, int maxPoints) {
    if (points.empty()) return {};
    // Four points are the fewest that can enclose a volume, so smaller budgets are raised to that.
    maxPoints = std::max(maxPoints, 4);
    btConvexHullComputer hull;
    // The stride lets Bullet read the vectors in place, from the first one's x on; the two zeros
    // ask for no shrinking.
    hull.compute(&points[0].x, sizeof(glm::vec3), static_cast<int>(points.size()), 0, 0);
    std::vector<glm::vec3> verts;
    verts.reserve(static_cast<size_t>(hull.vertices.size()));
    for (int i = 0; i < hull.vertices.size(); ++i)
        verts.emplace_back(hull.vertices[i].x(), hull.vertices[i].y(), hull.vertices[i].z());
    if (verts.empty()) verts = points;  // flat or degenerate input: keep what there is
    if (static_cast<int>(verts.size()) <= maxPoints) return verts;

    // Keep the farthest point along directions spread evenly over the sphere (a golden spiral): the
    // most directions that still give no more distinct points than the budget (found by bisection).
    glm::vec3 centroid(0);
    for (const glm::vec3& v : verts) centroid += v;
    centroid /= static_cast<float>(verts.size());
    auto pick = [&](int directions) {
        std::vector<int> chosen;
        for (int k = 0; k < directions; ++k) {
            // Heights sit in the middle of equal bands, so no direction falls on a pole: 4
            // directions give y = 0.75, 0.25, -0.25 and -0.75.
            float y = 1 - 2 * (static_cast<float>(k) + 0.5f) / static_cast<float>(directions);
            float r = std::sqrt(std::max(0.0f, 1 - y * y));
            float phi = 2.39996323f * static_cast<float>(k);
            glm::vec3 d(r * std::cos(phi), y, r * std::sin(phi));
            int arg = 0;
            float far = -1e30f;
            for (size_t i = 0; i < verts.size(); ++i) {
                float v = glm::dot(verts[i] - centroid, d);
                if (v > far) {
                    far = v;
                    arg = static_cast<int>(i);
                }
            }
            // Neighbouring directions often reach the same vertex, so the result can be shorter
            // than the number of directions.
            if (std::find(chosen.begin(), chosen.end(), arg) == chosen.end()) chosen.push_back(arg);
        }
        return chosen;
    };
    // As many directions as the budget can never pick too many points, so best is valid before the
    // search starts.
    int lo = maxPoints, hi = maxPoints * 16;
    std::vector<int> best = pick(lo);
    while (lo < hi) {
        // Rounding up makes lo = mid always advance: lo = 8 and hi = 9 give mid = 9, where
        // rounding down would give 8 forever.
        int mid = (lo + hi + 1) / 2;
        std::vector<int> chosen = pick(mid);
        if (static_cast<int>(chosen.size()) <= maxPoints) {
            best = std::move(chosen);
            lo = mid;
        } else {
            hi = mid - 1;
        }
    }
    std::vector<glm::vec3> out;
    for (int i : best) out.push_back(verts[static_cast<size_t>(i)]);
    return out;
}

void ConvexHull::Surface(const std::vector<glm::vec3>& points, std::vector<glm::vec3>& vertices,
                         std::vector<uint32_t>& triangles) {
    vertices.clear();
    triangles.clear();
    if (points.size() < 4) return;
    btConvexHullComputer hull;
    if (hull.compute(&points[0].x, sizeof(glm::vec3), static_cast<int>(points.size()), 0, 0) < 0) return;
    for (int i = 0; i < hull.vertices.size(); ++i)
        vertices.emplace_back(hull.vertices[i].x(), hull.vertices[i].y(), hull.vertices[i].z());
    for (int f = 0; f < hull.faces.size(); ++f) {
        const btConvexHullComputer::Edge* first = &hull.edges[hull.faces[f]];
        const int a = first->getSourceVertex();
        const btConvexHullComputer::Edge* edge = first->getNextEdgeOfFace();
        int b = edge->getSourceVertex();
        // Corner a stays fixed while b and c walk round the face, so n corners give n - 2
        // triangles: 0, 1, 2, 3 becomes (0, 2, 1) and (0, 3, 2).
        for (edge = edge->getNextEdgeOfFace(); edge != first; edge = edge->getNextEdgeOfFace()) {
            const int c = edge->getSourceVertex();
            // Bullet's faces wind the other way round from the meshes' front faces.
            triangles.insert(triangles.end(),
                             {static_cast<uint32_t>(a), static_cast<uint32_t>(c), static_cast<uint32_t>(b)});
            b = c;
        }
    }
}

}  // namespace engine
