/*
 * Collects vertices and triangles in growing arrays and turns them into a Mesh. The shape methods
 * reduce to a few helpers: flat shapes go through Face, curved ones through SmoothQuad, and both
 * end in AddVertex and AddTriangle, which apply the current matrix, colour and sub-mesh at that
 * moment. State set later therefore doesn't touch geometry already added. Shapes freely repeat
 * corners that neighbouring faces share, and Build merges the equal ones at the end.
 */
#include "engine/render/MeshBuilder.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <unordered_map>

namespace engine {

namespace {
constexpr float kPi = 3.14159265358979f;

// A vector too short to have a direction gives the fallback, so collapsed shapes don't divide by
// zero.
glm::vec3 SafeNormalize(const glm::vec3& v, const glm::vec3& fallback = {0, 1, 0}) {
    float len = glm::length(v);
    return len > 1e-12f ? v / len : fallback;
}
}  // namespace

// Grows the list up to the index, so AddTriangle can use subMesh_ without a check. Skipped indices
// become empty sub-meshes, and going back to a lower index keeps the later ones.
void MeshBuilder::SetSubMesh(int index) {
    if (index < 0) index = 0;
    if (index >= static_cast<int>(subMeshes_.size())) subMeshes_.resize(static_cast<size_t>(index) + 1);
    subMesh_ = index;
}

void MeshBuilder::PopMatrix() {
    // A pop without a matching push leaves the matrix as it is.
    if (stack_.empty()) return;
    matrix_ = stack_.back();
    stack_.pop_back();
}

// Uses the inverse transpose, which keeps normals perpendicular to their surface under uneven
// scaling. With a scale of (2, 1, 1), a normal along (1, 1, 0) turns into (0.5, 1, 0) before it is
// normalised, leaning away from the stretched axis.
glm::vec3 MeshBuilder::N(const glm::vec3& n) const {
    return SafeNormalize(glm::transpose(glm::inverse(glm::mat3(matrix_))) * n, n);
}

// The four arrays stay parallel: one entry in each per vertex, so a single index addresses them
// all. Build relies on this.
uint32_t MeshBuilder::AddVertex(const glm::vec3& p, const glm::vec3& n, const glm::vec2& uv) {
    positions_.push_back(P(p));
    normals_.push_back(N(n));
    uvs_.push_back(uv);
    colors_.push_back(color_);
    return static_cast<uint32_t>(positions_.size() - 1);
}

void MeshBuilder::AddTriangle(uint32_t a, uint32_t b, uint32_t c) {
    // Indices are stored as given, without a range check. They must come from AddVertex, and they
    // count across the whole builder, not per sub-mesh.
    auto& tris = subMeshes_[static_cast<size_t>(subMesh_)];
    tris.push_back(a);
    tris.push_back(b);
    tris.push_back(c);
}

namespace {
// Puts a face's corners in front (clockwise) order for its outward normal.
bool FacesOut(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& outward) {
    // Only tests the order; the caller does the reversing. In the left-handed world, clockwise
    // corners give a cross product pointing at the viewer: (0,0,0), (0,1,0), (1,1,0) give
    // (0,0,-1), the side a viewer looking along +z sees. A degenerate triangle gives 0 and counts
    // as facing out.
    return glm::dot(glm::cross(b - a, c - a), outward) >= 0;
}
}  // namespace

void MeshBuilder::AddQuad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d) {
    // The normal comes from a, b and c alone, so d is expected to lie in their plane.
    glm::vec3 n = SafeNormalize(glm::cross(b - a, c - a));
    uint32_t i = AddVertex(a, n, {0, 0});
    AddVertex(b, n, {0, 1});
    AddVertex(c, n, {1, 1});
    AddVertex(d, n, {1, 0});
    // AddVertex appends, so the four corners have consecutive indices from i. Both triangles share
    // the diagonal a-c.
    AddTriangle(i, i + 1, i + 2);
    AddTriangle(i, i + 2, i + 3);
}

namespace {
// A flat polygon face, fanned from its first corner, oriented to `outward`.
void Face(MeshBuilder& mb, std::vector<glm::vec3> corners, const glm::vec3& outward) {
    // The corners are taken by value because they may be reversed here. The fan needs a convex
    // polygon, and its orientation is judged on the first three corners only.
    if (corners.size() < 3) return;
    if (!FacesOut(corners[0], corners[1], corners[2], outward)) std::reverse(corners.begin(), corners.end());
    // Shading uses the caller's direction, not the polygon's real normal, so a caller may pass an
    // approximate one. The corners aren't shared with other faces, which is what gives hard edges.
    glm::vec3 n = SafeNormalize(outward);
    uint32_t first = mb.AddVertex(corners[0], n);
    for (size_t i = 1; i < corners.size(); ++i) mb.AddVertex(corners[i], n);
    // n corners give n - 2 triangles: five corners give (0,1,2), (0,2,3) and (0,3,4).
    for (uint32_t i = 1; i + 1 < corners.size(); ++i) mb.AddTriangle(first, first + i, first + i + 1);
}

// A quad of a smooth surface with its four corner normals, oriented by their average.
void SmoothQuad(MeshBuilder& mb, const glm::vec3 p[4], const glm::vec3 n[4], const glm::vec2 uv[4]) {
    glm::vec3 avg = n[0] + n[1] + n[2] + n[3];
    int order[4] = {0, 1, 2, 3};
    // Judged on the larger of the two triangles (at a pole one of them is a sliver).
    glm::vec3 e1 = glm::cross(p[1] - p[0], p[2] - p[0]);
    glm::vec3 e2 = glm::cross(p[2] - p[0], p[3] - p[0]);
    glm::vec3 e = glm::length(e1) >= glm::length(e2) ? e1 : e2;
    // Swapping corners 1 and 3 reverses the winding but keeps the diagonal 0-2, so the triangles
    // measured above are still the ones drawn. Position, normal and uv are all read through
    // `order` and move together.
    if (glm::dot(e, avg) < 0) {
        order[1] = 3;
        order[3] = 1;
    }
    uint32_t v[4];
    for (int k = 0; k < 4; ++k) v[k] = mb.AddVertex(p[order[k]], n[order[k]], uv[order[k]]);
    auto area = [&](int a, int b, int c) {
        return glm::length(glm::cross(p[order[b]] - p[order[a]], p[order[c]] - p[order[a]]));
    };
    // Slivers (a pole's collapsed corner) are left out.
    const float tiny = 1e-4f * std::max(glm::length(e), 1e-12f);
    // The limit is relative to the larger triangle, so it works at any scale. If the whole quad
    // has collapsed, both areas are 0 and neither triangle is added.
    if (area(0, 1, 2) > tiny) mb.AddTriangle(v[0], v[1], v[2]);
    if (area(0, 2, 3) > tiny) mb.AddTriangle(v[0], v[2], v[3]);
}

// A surface of rows x cols smooth quads; `point(i, j, p, n, uv)` places the grid's corner (i, j).
template <class Point>
void SmoothGrid(MeshBuilder& mb, int rows, int cols, const Point& point) {
    // Cells are independent and ask for their corners anew, so `point` must accept i == rows and j
    // == cols. On a closed surface the last column lies on the first but has u = 1 instead of 0,
    // which keeps the texture from running backwards across the seam.
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < cols; ++j) {
            glm::vec3 p[4], n[4];
            glm::vec2 uv[4];
            point(i, j, p[0], n[0], uv[0]);
            point(i + 1, j, p[1], n[1], uv[1]);
            point(i + 1, j + 1, p[2], n[2], uv[2]);
            point(i, j + 1, p[3], n[3], uv[3]);
            SmoothQuad(mb, p, n, uv);
        }
}

}  // namespace

void MeshBuilder::AddBox(const glm::vec3& center, const glm::vec3& size) {
    // With no bevel only the six main faces are made, each with its own four vertices.
    AddBeveledBox(center, size, 0);
}

void MeshBuilder::AddBeveledBox(const glm::vec3& center, const glm::vec3& size, float bevel) {
    const glm::vec3 h = glm::abs(size) * 0.5f;
    // Stopping at 95% of the smallest half size keeps every main face from vanishing. Size (2, 1,
    // 4) with bevel 1 has half sizes (1, 0.5, 2), so the bevel becomes 0.475 and `in` is (0.525,
    // 0.025, 1.525).
    bevel = std::clamp(bevel, 0.0f, std::min({h.x, h.y, h.z}) * 0.95f);
    const glm::vec3 in = h - glm::vec3(bevel);
    // Main faces.
    for (int a = 0; a < 3; ++a) {
        int b = (a + 1) % 3, c = (a + 2) % 3;
        for (float s : {-1.0f, 1.0f}) {
            std::vector<glm::vec3> q;
            // The signs walk round the rectangle; a row-by-row order would make the fan cross
            // itself. The same walk serves both sides, since Face reverses it where needed.
            for (auto [sb, sc] : {std::pair{-1.f, -1.f}, {1.f, -1.f}, {1.f, 1.f}, {-1.f, 1.f}}) {
                glm::vec3 p(0);
                p[a] = s * h[a];
                p[b] = sb * in[b];
                p[c] = sc * in[c];
                q.push_back(center + p);
            }
            glm::vec3 n(0);
            n[a] = s;
            Face(*this, q, n);
        }
    }
    // Without a bevel the bands and corners below would have no area. With one, the box totals 12
    // + 24 + 8 = 44 triangles.
    if (bevel <= 0) return;
    // Edge bands.
    for (int a = 0; a < 3; ++a) {
        // Three axis pairs with four sign pairs each cover the 12 edges. A band joins the rim of
        // face a to the rim of face b.
        int b = (a + 1) % 3, c = (a + 2) % 3;
        for (float sa : {-1.0f, 1.0f})
            for (float sb : {-1.0f, 1.0f}) {
                std::vector<glm::vec3> q;
                for (float sc : {-1.0f, 1.0f}) {
                    glm::vec3 p(0);
                    p[a] = sa * h[a];
                    p[b] = sb * in[b];
                    p[c] = sc * in[c];
                    q.push_back(center + p);
                }
                // Runs c the other way from the loop above, so the four corners go round the band
                // instead of forming a bow tie.
                for (float sc : {1.0f, -1.0f}) {
                    glm::vec3 p(0);
                    p[a] = sa * in[a];
                    p[b] = sb * h[b];
                    p[c] = sc * in[c];
                    q.push_back(center + p);
                }
                // Both axes are cut by the same amount, so the equal parts give the exact
                // 45-degree normal once Face normalises them.
                glm::vec3 n(0);
                n[a] = sa;
                n[b] = sb;
                Face(*this, q, n);
            }
    }
    // Corners.
    for (float sx : {-1.0f, 1.0f})
        for (float sy : {-1.0f, 1.0f})
            for (float sz : {-1.0f, 1.0f}) {
                glm::vec3 s(sx, sy, sz);
                // Each triangle joins the nearest corners of the three main faces that meet here.
                std::vector<glm::vec3> t = {center + s * glm::vec3(h.x, in.y, in.z),
                                            center + s * glm::vec3(in.x, h.y, in.z),
                                            center + s * glm::vec3(in.x, in.y, h.z)};
                Face(*this, t, s);
            }
}

void MeshBuilder::AddSphere(const glm::vec3& center, float radius, int segments, int rings) {
    AddEllipsoid(center, glm::vec3(radius), segments, rings);
}

void MeshBuilder::AddEllipsoid(const glm::vec3& center, const glm::vec3& radii, int segments, int rings) {
    // Fewer than three segments or two rings could not enclose a volume.
    segments = std::max(3, segments);
    rings = std::max(2, rings);
    auto point = [&](int ring, int seg, glm::vec3& p, glm::vec3& n, glm::vec2& uv) {
        float v = static_cast<float>(ring) / rings;
        float u = static_cast<float>(seg) / segments;
        float theta = v * kPi, phi = u * 2 * kPi;
        // Ring 0 is the bottom pole and the last ring the top one, so v rises with y. At the poles
        // a whole ring falls on one point, and SmoothQuad drops the resulting slivers.
        glm::vec3 unit(std::sin(theta) * std::cos(phi), -std::cos(theta), std::sin(theta) * std::sin(phi));
        p = center + unit * radii;
        // Dividing by the radii gives the ellipsoid's true normal; `unit` itself would be right
        // only for a sphere. Every radius must be non-zero.
        n = SafeNormalize(unit / radii);
        uv = {u, v};
    };
    SmoothGrid(*this, rings, segments, point);
}

void MeshBuilder::AddCylinder(const glm::vec3& base, float radius, float height, int segments, bool caps) {
    // AddLathe turns about the local y axis, so `base` is applied through the matrix. The caps are
    // profile stretches from and to the axis, and their right angles to the side keep the rims
    // hard.
    PushMatrix(glm::translate(glm::mat4(1), base));
    AddLathe(caps ? std::vector<glm::vec2>{{0, 0}, {radius, 0}, {radius, height}, {0, height}}
                  : std::vector<glm::vec2>{{radius, 0}, {radius, height}},
             segments);
    PopMatrix();
}

void MeshBuilder::AddCone(const glm::vec3& base, float radius, float height, int segments) {
    PushMatrix(glm::translate(glm::mat4(1), base));
    // The profile ends on the axis, so the tip needs no cap.
    AddLathe({{0, 0}, {radius, 0}, {0, height}}, segments);
    PopMatrix();
}

void MeshBuilder::AddTorus(const glm::vec3& center, float majorRadius, float minorRadius, int segments,
                           int sides) {
    segments = std::max(3, segments);
    sides = std::max(3, sides);
    auto point = [&](int i, int j, glm::vec3& p, glm::vec3& n, glm::vec2& uv) {
        float theta = 2 * kPi * static_cast<float>(i) / segments;
        float phi = 2 * kPi * static_cast<float>(j) / sides;
        glm::vec3 radial(std::cos(theta), 0, std::sin(theta));
        // `radial` and the y axis are perpendicular unit vectors, so this is already of unit
        // length. phi = 0 is the outer rim.
        n = radial * std::cos(phi) + glm::vec3(0, std::sin(phi), 0);
        p = center + radial * majorRadius + n * minorRadius;
        uv = {static_cast<float>(i) / segments, static_cast<float>(j) / sides};
    };
    SmoothGrid(*this, segments, sides, point);
}

void MeshBuilder::AddLathe(const std::vector<glm::vec2>& profile, int segments) {
    if (profile.size() < 2) return;
    segments = std::max(3, segments);
    const size_t n = profile.size();
    // Outward normal of each profile segment in the (radius, height) plane.
    std::vector<glm::vec2> segN(n - 1);
    for (size_t i = 0; i + 1 < n; ++i) {
        glm::vec2 t = profile[i + 1] - profile[i];
        // Turning the direction a quarter clockwise points it away from the axis when the profile
        // runs upwards: (0, 2) gives (2, 0). A profile running downwards gets inward normals, and
        // its triangles turn with them. Repeated points fall back to (1, 0).
        glm::vec2 nn(t.y, -t.x);
        float len = glm::length(nn);
        segN[i] = len > 1e-9f ? nn / len : glm::vec2(1, 0);
    }
    // Corner normals: shared across a gentle bend, split at a sharp one (more than about 40 degrees).
    auto cornerNormal = [&](size_t seg, bool atEnd) {
        // For the first segment `seg - 1` wraps to a huge value, so `hasOther` must be tested
        // before `other` is used as an index.
        size_t other = atEnd ? seg + 1 : seg - 1;
        bool hasOther = atEnd ? seg + 1 < segN.size() : seg > 0;
        // The dot product is the cosine of the bend: 30 degrees gives 0.87 and is smoothed, 90
        // degrees gives 0 and is split. It also means the sum below is never zero.
        if (!hasOther || glm::dot(segN[seg], segN[other]) < 0.76f) return segN[seg];
        return glm::normalize(segN[seg] + segN[other]);
    };
    for (size_t i = 0; i + 1 < n; ++i) {
        glm::vec2 n0 = cornerNormal(i, false), n1 = cornerNormal(i, true);
        for (int s = 0; s < segments; ++s) {
            float a0 = 2 * kPi * static_cast<float>(s) / segments;
            float a1 = 2 * kPi * static_cast<float>(s + 1) / segments;
            auto at = [&](const glm::vec2& pr, float a) {
                return glm::vec3(pr.x * std::cos(a), pr.y, pr.x * std::sin(a));
            };
            auto nrm = [&](const glm::vec2& nr, float a) {
                return glm::vec3(nr.x * std::cos(a), nr.y, nr.x * std::sin(a));
            };
            // Positions, normals and uvs list the corners in the same order: lower and upper at
            // a0, then upper and lower at a1.
            glm::vec3 p[4] = {at(profile[i], a0), at(profile[i + 1], a0), at(profile[i + 1], a1),
                              at(profile[i], a1)};
            glm::vec3 nv[4] = {nrm(n0, a0), nrm(n1, a0), nrm(n1, a1), nrm(n0, a1)};
            // v counts profile points, not length along the profile. A capped cylinder has four
            // points, so its side covers v from 1/3 to 2/3.
            float v0 = static_cast<float>(i) / (n - 1), v1 = static_cast<float>(i + 1) / (n - 1);
            float u0 = static_cast<float>(s) / segments, u1 = static_cast<float>(s + 1) / segments;
            glm::vec2 uv[4] = {{u0, v0}, {u0, v1}, {u1, v1}, {u1, v0}};
            SmoothQuad(*this, p, nv, uv);
        }
    }
}

void MeshBuilder::AddExtrusion(const std::vector<glm::vec2>& shape, float depth) {
    if (shape.size() < 3) return;
    // Counter-clockwise (x right, y up), whichever way it was given.
    std::vector<glm::vec2> outline = shape;
    float area = 0;
    for (size_t i = 0; i < outline.size(); ++i) {
        const glm::vec2& a = outline[i];
        const glm::vec2& b = outline[(i + 1) % outline.size()];
        // Sums twice the signed area, positive for counter-clockwise; the unit square gives 2. The
        // side normals below depend on this order.
        area += a.x * b.y - b.x * a.y;
    }
    if (area < 0) std::reverse(outline.begin(), outline.end());
    const float z0 = -depth * 0.5f, z1 = depth * 0.5f;
    glm::vec2 c(0);
    for (const auto& p : outline) c += p;
    // This is the mean of the corner points, so extra points along one side pull it that way. The
    // caps fan out from it, and it must see every edge.
    c /= static_cast<float>(outline.size());
    for (float z : {z0, z1}) {
        // Follows the sign of z rather than the loop order, so a negative depth still gets outward
        // caps.
        glm::vec3 n(0, 0, z < 0 ? -1.0f : 1.0f);
        for (size_t i = 0; i < outline.size(); ++i) {
            const glm::vec2& a = outline[i];
            const glm::vec2& b = outline[(i + 1) % outline.size()];
            Face(*this, {glm::vec3(c, z), glm::vec3(a, z), glm::vec3(b, z)}, n);
        }
    }
    for (size_t i = 0; i < outline.size(); ++i) {
        const glm::vec2& a = outline[i];
        const glm::vec2& b = outline[(i + 1) % outline.size()];
        glm::vec2 e = b - a;
        // For a counter-clockwise outline the right-hand side of an edge is outside: the bottom
        // edge (1, 0) gives (0, -1).
        glm::vec3 out = SafeNormalize(glm::vec3(e.y, -e.x, 0));
        Face(*this, {glm::vec3(a, z0), glm::vec3(b, z0), glm::vec3(b, z1), glm::vec3(a, z1)}, out);
    }
}

void MeshBuilder::AddGem(const glm::vec3& center, float radius, float height, int facets) {
    facets = std::max(3, facets);
    // `center` lies in the girdle's plane, not at half height: a gem of height 1 reaches from
    // -0.65 to +0.35.
    const float crown = height * 0.35f, pavilion = height * 0.65f, table = radius * 0.55f;
    auto ring = [&](float r, float y, int i, float offset) {
        float a = 2 * kPi * (static_cast<float>(i) + offset) / facets;
        return center + glm::vec3(r * std::cos(a), y, r * std::sin(a));
    };
    std::vector<glm::vec3> top;
    // The half-step offset puts each table corner above the middle of a girdle edge.
    for (int i = 0; i < facets; ++i) top.push_back(ring(table, crown, i, 0.5f));
    Face(*this, top, {0, 1, 0});
    const glm::vec3 culet = center + glm::vec3(0, -pavilion, 0);
    for (int i = 0; i < facets; ++i) {
        glm::vec3 g0 = ring(radius, 0, i, 0), g1 = ring(radius, 0, i + 1, 0);
        // Indices -1 and `facets` need no wrapping, because the angle is periodic.
        glm::vec3 t0 = ring(table, crown, i, 0.5f), tPrev = ring(table, crown, i - 1, 0.5f);
        // Crown: a kite between two table corners and the girdle, split in two flat triangles.
        glm::vec3 mid = (g0 + g1) * 0.5f - center;
        // The normals are estimates that ignore `height`, so a taller gem is shaded the same.
        // Eight facets give 6 table triangles and 24 around it.
        Face(*this, {g0, g1, t0}, SafeNormalize(glm::vec3(mid.x, radius * 0.8f, mid.z)));
        glm::vec3 side = g0 - center;
        Face(*this, {tPrev, g0, t0}, SafeNormalize(glm::vec3(side.x, radius * 1.2f, side.z)));
        Face(*this, {g0, g1, culet}, SafeNormalize(glm::vec3(mid.x, -radius * 0.7f, mid.z)));
    }
}

void MeshBuilder::AddSparkle(const glm::vec3& center, float size) {
    const float s = size * 0.5f, w = size * 0.12f;
    for (int plane = 0; plane < 2; ++plane) {
        glm::vec3 side = plane == 0 ? glm::vec3(1, 0, 0) : glm::vec3(0, 0, 1);
        glm::vec3 normal = plane == 0 ? glm::vec3(0, 0, -1) : glm::vec3(1, 0, 0);
        glm::vec3 up(0, 1, 0);
        std::vector<glm::vec3> tips = {center + up * s, center + side * s, center - up * s,
                                       center - side * s};
        // waist[i] lies between tips[i] and tips[i + 1], so the one before tip i is (i + 3) % 4.
        std::vector<glm::vec3> waist = {center + (up + side) * w, center + (side - up) * w,
                                        center - (up + side) * w, center + (up - side) * w};
        // Every triangle is added once per side, so the star survives back-face culling from both
        // directions.
        for (float facing : {1.0f, -1.0f})
            for (int i = 0; i < 4; ++i) {
                Face(*this, {center, tips[static_cast<size_t>(i)], waist[static_cast<size_t>(i)]},
                     normal * facing);
                Face(*this, {center, waist[static_cast<size_t>((i + 3) % 4)], tips[static_cast<size_t>(i)]},
                     normal * facing);
            }
    }
}

int MeshBuilder::triangleCount() const {
    size_t n = 0;
    for (const auto& s : subMeshes_) n += s.size() / 3;
    return static_cast<int>(n);
}

// Leaves the builder unchanged, so more can be added and built again.
std::shared_ptr<Mesh> MeshBuilder::Build(std::string name) const {
    // Corners that agree in every attribute become one vertex (neighbouring quads of a smooth surface
    // share their edges), so the GPU shades each once.
    struct Key {
        // Three values each for position and normal, two for uv and four for colour.
        std::array<int32_t, 12> q;
        bool operator==(const Key& o) const { return q == o.q; }
    };
    struct KeyHash {
        size_t operator()(const Key& k) const {
            size_t h = 1469598103934665603ull;
            for (int32_t v : k.q) h = (h ^ static_cast<uint32_t>(v)) * 1099511628211ull;
            return h;
        }
    };
    // Rounding to a grid lets corners computed along different routes match despite float error.
    // At a step of 1e-5, 0.123456 becomes 12346; the 32-bit result holds positions up to about
    // 21474 units from the origin.
    auto quantise = [](float v, float step) { return static_cast<int32_t>(std::lround(v / step)); };
    std::unordered_map<Key, uint32_t, KeyHash> seen;
    std::vector<uint32_t> remap(positions_.size());
    std::vector<glm::vec3> pos, nrm;
    std::vector<glm::vec2> uv;
    std::vector<Color> col;
    for (size_t i = 0; i < positions_.size(); ++i) {
        const glm::vec3& p = positions_[i];
        const glm::vec3& n = normals_[i];
        const Color& c = colors_[i];
        Key k{{quantise(p.x, 1e-5f), quantise(p.y, 1e-5f), quantise(p.z, 1e-5f), quantise(n.x, 1e-3f),
               quantise(n.y, 1e-3f), quantise(n.z, 1e-3f), quantise(uvs_[i].x, 1e-4f),
               quantise(uvs_[i].y, 1e-4f), quantise(c.r, 1e-3f), quantise(c.g, 1e-3f), quantise(c.b, 1e-3f),
               quantise(c.a, 1e-3f)}};
        // The value offered is the index the vertex would get if new. For a known key emplace
        // changes nothing and returns the earlier entry, whose unrounded attributes are the ones
        // kept.
        auto [it, added] = seen.emplace(k, static_cast<uint32_t>(pos.size()));
        if (added) {
            pos.push_back(p);
            nrm.push_back(n);
            uv.push_back(uvs_[i]);
            col.push_back(c);
        }
        remap[i] = it->second;
    }
    auto mesh = Mesh::Create(std::move(name));
    mesh->SetVertices(std::move(pos));
    mesh->SetNormals(std::move(nrm));
    mesh->SetUVs(std::move(uv));
    mesh->SetColors(std::move(col));
    // The sub-meshes must exist and the vertices be in place before the triangles, since
    // SetTriangles drops indices out of range.
    mesh->SetSubMeshCount(static_cast<int>(subMeshes_.size()));
    for (size_t i = 0; i < subMeshes_.size(); ++i) {
        std::vector<uint32_t> tris = subMeshes_[i];
        for (uint32_t& t : tris) t = remap[t];
        mesh->SetTriangles(std::move(tris), static_cast<int>(i));
    }
    mesh->RecalculateBounds();
    return mesh;
}

// Also resets the colour, matrix, matrix stack and current sub-mesh, not just the geometry.
void MeshBuilder::Clear() {
    *this = MeshBuilder();
}

}  // namespace engine
