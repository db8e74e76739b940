/*
 * Builds four meshes per gift, one for each upgrade stage, from simple solids whose colours come
 * from the spec. Build looks up the shape function by name and runs it once per stage with a new
 * MeshBuilder; the function adds parts as the stage rises: trim at 1, gold at 2, gems and sparkles
 * at 3. The builder keeps its current colour, sub-mesh and matrix between calls, so the order of
 * the calls matters. At the end, all the meshes are scaled and centred together.
 */
#include "game/Gifts/GiftModelBuilder.h"

#include "engine/render/MeshBuilder.h"

#include <fmt/format.h>
#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <functional>
#include <map>

namespace game {

namespace {

using engine::Color;
using engine::MeshBuilder;

constexpr float kPi = 3.14159265f;
// Gold: the vertex alpha of 0 tells the glossy shader the surface is metal.
const Color kGold(1.0f, 0.78f, 0.32f, 0.0f);
const Color kDark(0.08f, 0.06f, 0.06f, 1);

// Indices of the mesh's two sub-meshes. Gems and sparkles go to kGems, and only stage 3 puts
// anything there.
enum SubMesh { kBody = 0, kGems = 1 };

glm::mat4 At(glm::vec3 p) {
    return glm::translate(glm::mat4(1), p);
}
glm::mat4 Turn(float degrees, glm::vec3 axis) {
    return glm::rotate(glm::mat4(1), glm::radians(degrees), axis);
}

// What a shape function gets to work with. It holds references, so it is good only for the
// duration of the call.
struct Ctx {
    MeshBuilder& mb;
    int stage;
    const GiftModelSpec& spec;
    // Trim from stage 1, gold from stage 2.
    Color Trim() const { return stage >= 2 ? kGold : spec.trim; }
    // Choosing a colour also goes back to the body sub-mesh, so a part added after Paint cannot
    // land among the gems.
    void Paint(const Color& c) const {
        mb.SetSubMesh(kBody);
        mb.SetColor(c);
    }
    // The gem is made at the origin along y, turned, then moved to its place. Turn(-90, x) takes
    // +y to -z, which makes it face the front. Afterwards the sub-mesh is back on the body but the
    // colour is still the gem's, so call Paint before the next body part.
    void Gem(const glm::vec3& at, float radius, float height, const glm::mat4& turn = glm::mat4(1)) const {
        mb.SetSubMesh(kGems);
        mb.SetColor(spec.gem);
        mb.PushMatrix(At(at) * turn);
        mb.AddGem({0, 0, 0}, radius, height, 6);
        mb.PopMatrix();
        mb.SetSubMesh(kBody);
    }
    // Leaves its own near-white colour set, so here too a body part that follows needs a Paint
    // first.
    void Sparkles(std::initializer_list<glm::vec3> where, float size = 0.11f) const {
        mb.SetSubMesh(kGems);
        mb.SetColor(Color(1, 1, 0.92f, 1));
        for (const glm::vec3& p : where) mb.AddSparkle(p, size);
        mb.SetSubMesh(kBody);
    }
};

// The solid is made at the origin, so a plain rotation in turn spins it about its own centre; a
// turn that contains a move, like the rose petals', shifts it as well.
void Ellipsoid(MeshBuilder& mb, glm::vec3 at, glm::vec3 radii, const glm::mat4& turn = glm::mat4(1),
               int seg = 10, int rings = 6) {
    mb.PushMatrix(At(at) * turn);
    mb.AddEllipsoid({0, 0, 0}, radii, seg, rings);
    mb.PopMatrix();
}

// Walks a heart curve once round without repeating the first point. With t = 0 the result is the
// notch at (0, 0.5 halfWidth), as (5 + 3) / 16; a quarter turn gives (1, 0.4375) and half a turn
// the lower tip at (0, -0.875), all times halfWidth. The + 3 lifts the curve so that it sits
// closer to the centre.
std::vector<glm::vec2> HeartOutline(float halfWidth, int points) {
    std::vector<glm::vec2> out;
    for (int i = 0; i < points; ++i) {
        float t = 2 * kPi * static_cast<float>(i) / points;
        float x = 16 * std::pow(std::sin(t), 3.0f);
        float y = 13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t);
        out.emplace_back(x / 16 * halfWidth, (y + 3) / 16 * halfWidth);
    }
    return out;
}

// ---- the shapes: y up, the front faces -z (towards the default camera) ----

void Rose(const Ctx& c) {
    MeshBuilder& mb = c.mb;
    c.Paint(c.spec.secondary);
    mb.AddCylinder({0, -0.5f, 0}, 0.035f, 0.58f, 8, false);
    Ellipsoid(mb, {0.11f, -0.2f, 0}, {0.13f, 0.03f, 0.06f}, Turn(28, {0, 0, 1}), 8, 4);
    Ellipsoid(mb, {-0.11f, -0.28f, 0}, {0.13f, 0.03f, 0.06f}, Turn(-28, {0, 0, 1}), 8, 4);
    mb.AddCone({0, 0.02f, 0}, 0.13f, 0.09f, 10);  // the green cup under the bloom
    c.Paint(c.spec.primary);
    Ellipsoid(mb, {0, 0.25f, 0}, {0.1f, 0.13f, 0.1f});
    for (int k = 0; k < 5; ++k) {
        float a = 72.0f * k;
        // Read from right to left: lean the petal, push it out by 0.09, then swing it round the
        // stem. In another order the petals would not form a ring.
        glm::mat4 turn = Turn(a, {0, 1, 0}) * At({0, 0, 0.09f}) * Turn(-12, {1, 0, 0});
        Ellipsoid(mb, {0, 0.22f, 0}, {0.1f, 0.12f, 0.04f}, turn, 8, 4);
    }
    for (int k = 0; k < 6; ++k) {
        // Six outer petals at 30, 90, 150 degrees and so on, farther out and leaning more than the
        // five inner ones.
        float a = 60.0f * k + 30;
        glm::mat4 turn = Turn(a, {0, 1, 0}) * At({0, 0, 0.18f}) * Turn(-28, {1, 0, 0});
        Ellipsoid(mb, {0, 0.17f, 0}, {0.14f, 0.13f, 0.045f}, turn, 8, 4);
    }
    if (c.stage >= 1) {  // a ribbon bow on the stem
        c.Paint(c.Trim());
        mb.AddTorus({0, -0.12f, 0}, 0.045f, 0.016f, 12, 5);
        Ellipsoid(mb, {0.07f, -0.1f, -0.02f}, {0.06f, 0.035f, 0.02f}, Turn(20, {0, 0, 1}), 8, 4);
        Ellipsoid(mb, {-0.07f, -0.1f, -0.02f}, {0.06f, 0.035f, 0.02f}, Turn(-20, {0, 0, 1}), 8, 4);
    }
    if (c.stage >= 2) {  // a gold collar under the bloom
        c.Paint(kGold);
        mb.AddTorus({0, 0.05f, 0}, 0.1f, 0.018f, 14, 5);
    }
    if (c.stage >= 3) {
        for (int k = 0; k < 3; ++k) {
            float a = glm::radians(120.0f * k + 90);
            c.Gem({0.2f * std::cos(a), 0.27f, 0.2f * std::sin(a)}, 0.035f, 0.05f);
        }
        c.Sparkles({{0.26f, 0.38f, -0.05f}, {-0.24f, 0.33f, 0.06f}, {0.05f, 0.45f, -0.15f}});
    }
}

void Teddy(const Ctx& c) {
    MeshBuilder& mb = c.mb;
    c.Paint(c.spec.primary);
    // The limbs and ears come in mirrored pairs: x changes sign and so does the roll angle, so a
    // change on one side needs its twin on the other.
    Ellipsoid(mb, {0, -0.12f, 0}, {0.25f, 0.28f, 0.22f}, glm::mat4(1), 12, 8);
    Ellipsoid(mb, {0, 0.24f, 0}, glm::vec3(0.2f), glm::mat4(1), 12, 8);
    Ellipsoid(mb, {0.15f, 0.4f, 0.02f}, glm::vec3(0.075f), glm::mat4(1), 8, 5);
    Ellipsoid(mb, {-0.15f, 0.4f, 0.02f}, glm::vec3(0.075f), glm::mat4(1), 8, 5);
    Ellipsoid(mb, {0.25f, -0.05f, -0.03f}, {0.08f, 0.15f, 0.08f}, Turn(25, {0, 0, 1}), 8, 5);
    Ellipsoid(mb, {-0.25f, -0.05f, -0.03f}, {0.08f, 0.15f, 0.08f}, Turn(-25, {0, 0, 1}), 8, 5);
    Ellipsoid(mb, {0.13f, -0.36f, -0.07f}, {0.09f, 0.08f, 0.12f}, glm::mat4(1), 8, 5);
    Ellipsoid(mb, {-0.13f, -0.36f, -0.07f}, {0.09f, 0.08f, 0.12f}, glm::mat4(1), 8, 5);
    c.Paint(c.spec.secondary);
    // The lighter patches must stick out of the body towards -z or they would be hidden: the
    // muzzle reaches -0.15 - 0.07 = -0.22 where the head ends at -0.2, and the belly reaches -0.23
    // against -0.22.
    Ellipsoid(mb, {0, 0.19f, -0.15f}, {0.09f, 0.07f, 0.07f}, glm::mat4(1), 8, 5);
    Ellipsoid(mb, {0, -0.12f, -0.17f}, {0.15f, 0.17f, 0.06f}, glm::mat4(1), 8, 5);
    Ellipsoid(mb, {0.15f, 0.4f, -0.04f}, {0.045f, 0.045f, 0.02f}, glm::mat4(1), 6, 4);
    Ellipsoid(mb, {-0.15f, 0.4f, -0.04f}, {0.045f, 0.045f, 0.02f}, glm::mat4(1), 6, 4);
    c.Paint(kDark);
    Ellipsoid(mb, {0, 0.215f, -0.215f}, {0.035f, 0.025f, 0.02f}, glm::mat4(1), 6, 4);
    Ellipsoid(mb, {0.075f, 0.3f, -0.175f}, glm::vec3(0.024f), glm::mat4(1), 6, 4);
    Ellipsoid(mb, {-0.075f, 0.3f, -0.175f}, glm::vec3(0.024f), glm::mat4(1), 6, 4);
    if (c.stage >= 1) {  // a bow tie at the neck
        c.Paint(c.spec.trim);
        mb.PushMatrix(At({0.0f, 0.06f, -0.19f}) * Turn(-90, {0, 0, 1}));
        mb.AddCone({0, 0, 0}, 0.045f, 0.1f, 6);
        mb.PopMatrix();
        mb.PushMatrix(At({0.0f, 0.06f, -0.19f}) * Turn(90, {0, 0, 1}));
        mb.AddCone({0, 0, 0}, 0.045f, 0.1f, 6);
        mb.PopMatrix();
        c.Paint(c.Trim());
        Ellipsoid(mb, {0, 0.06f, -0.2f}, glm::vec3(0.03f), glm::mat4(1), 6, 4);
    }
    if (c.stage >= 2) {  // a gold heart on the belly
        c.Paint(kGold);
        mb.PushMatrix(At({0, -0.08f, -0.23f}));
        mb.AddExtrusion(HeartOutline(0.075f, 20), 0.03f);
        mb.PopMatrix();
    }
    if (c.stage >= 3) {
        c.Gem({0, -0.08f, -0.255f}, 0.055f, 0.045f, Turn(-90, {1, 0, 0}));
        c.Sparkles({{0.22f, 0.38f, -0.1f}, {-0.27f, 0.15f, -0.1f}, {0.2f, -0.3f, -0.18f}});
    }
}

void Perfume(const Ctx& c) {
    MeshBuilder& mb = c.mb;
    c.Paint(c.spec.primary);
    mb.AddBeveledBox({0, -0.2f, 0}, {0.56f, 0.5f, 0.26f}, 0.07f);
    mb.AddBeveledBox({0, 0.07f, 0}, {0.3f, 0.06f, 0.16f}, 0.02f);  // shoulder
    c.Paint(c.spec.secondary);
    mb.AddCylinder({0, 0.09f, 0}, 0.055f, 0.09f, 10);
    if (c.stage >= 1) {  // a label and a neck ring
        c.Paint(c.Trim());
        // The bottle's front is at -0.13, half of its 0.26 depth. A label 0.02 thick centred there
        // stands out by 0.01.
        mb.AddBeveledBox({0, -0.2f, -0.13f}, {0.32f, 0.22f, 0.02f}, 0.008f);
        mb.AddTorus({0, 0.13f, 0}, 0.06f, 0.015f, 12, 5);
    }
    // Painted before the branch because both kinds of stopper need the colour; at stage 3 a thin
    // collar and a gem take the place of the tall cap.
    c.Paint(c.stage >= 2 ? kGold : c.spec.secondary);
    if (c.stage >= 3) {
        mb.AddCylinder({0, 0.17f, 0}, 0.07f, 0.03f, 10);
        c.Gem({0, 0.27f, 0}, 0.11f, 0.16f);
        c.Sparkles({{0.24f, 0.12f, -0.14f}, {-0.25f, -0.35f, -0.14f}, {0.14f, 0.36f, -0.05f}});
    } else {
        mb.AddCylinder({0, 0.17f, 0}, 0.1f, 0.16f, 12);
    }
}

void RingBox(const Ctx& c) {
    MeshBuilder& mb = c.mb;
    c.Paint(c.spec.primary);
    mb.AddBeveledBox({0, -0.3f, 0}, {0.7f, 0.3f, 0.6f}, 0.05f);
    mb.AddBeveledBox({0, -0.06f, 0}, {0.72f, 0.14f, 0.62f}, 0.05f);
    // The ring stands upright on the lid.
    c.Paint(c.stage >= 2 ? kGold : c.spec.secondary);
    // Tips the flat torus up on its edge before it is lifted above the lid.
    mb.PushMatrix(At({0, 0.16f, 0}) * Turn(90, {1, 0, 0}));
    mb.AddTorus({0, 0, 0}, 0.15f, 0.03f, 18, 6);
    mb.PopMatrix();
    mb.AddCylinder({0, 0.3f, 0}, 0.045f, 0.05f, 8);
    if (c.stage >= 1) {  // a band where lid and box meet, and a clasp
        c.Paint(c.Trim());
        // Slightly larger than the lid, 0.735 against 0.72 wide, so it shows by 0.0075 on each
        // side instead of sharing the lid's surface.
        mb.AddBox({0, -0.14f, 0}, {0.735f, 0.035f, 0.635f});
        mb.AddBeveledBox({0, -0.17f, -0.31f}, {0.1f, 0.08f, 0.03f}, 0.01f);
    }
    if (c.stage >= 3) {
        c.Gem({0, 0.37f, 0}, 0.075f, 0.1f);
        c.Gem({0.3f, 0.02f, -0.25f}, 0.03f, 0.03f);
        c.Gem({-0.3f, 0.02f, -0.25f}, 0.03f, 0.03f);
        c.Sparkles({{0.2f, 0.35f, -0.05f}, {-0.22f, 0.25f, 0.0f}, {0.3f, -0.3f, -0.3f}});
    }
}

void Cupcake(const Ctx& c) {
    MeshBuilder& mb = c.mb;
    c.Paint(c.spec.primary);
    // Each pair is a radius and a height. Starting at radius 0 closes the bottom of the wrapper.
    mb.AddLathe({{0, -0.5f}, {0.22f, -0.5f}, {0.3f, -0.08f}, {0.27f, -0.06f}}, 14);
    c.Paint(c.spec.secondary);
    mb.AddTorus({0, -0.02f, 0}, 0.22f, 0.1f, 14, 7);
    mb.AddTorus({0, 0.1f, 0}, 0.15f, 0.09f, 12, 7);
    mb.AddTorus({0, 0.2f, 0}, 0.08f, 0.075f, 10, 6);
    mb.AddCone({0, 0.22f, 0}, 0.08f, 0.12f, 10);
    if (c.stage >= 1) {  // sprinkles
        c.Paint(c.spec.trim);
        for (int k = 0; k < 12; ++k) {
            // Odd sprinkles are shifted by 11 degrees and sit higher and closer in: k = 0 is at 0
            // degrees, radius 0.28, height 0.07, and k = 1 at 41 degrees, radius 0.2, height 0.17.
            float a = glm::radians(30.0f * k + (k % 2) * 11);
            float r = k % 2 ? 0.2f : 0.28f;
            float y = k % 2 ? 0.13f : 0.03f;
            mb.PushMatrix(At({r * std::cos(a), y + 0.04f, r * std::sin(a)}) *
                          Turn(37.0f * k, {0.3f, 1, 0.5f}));
            mb.AddBox({0, 0, 0}, {0.05f, 0.014f, 0.014f});
            mb.PopMatrix();
        }
    }
    if (c.stage >= 2) {  // a gold rim on the wrapper and a gold stem on the cherry
        c.Paint(kGold);
        mb.AddTorus({0, -0.07f, 0}, 0.285f, 0.016f, 16, 4);
        mb.AddCylinder({0.01f, 0.42f, 0}, 0.008f, 0.07f, 5, false);
    }
    if (c.stage >= 3) {
        // The cherry has the same place and colour at every stage, but at stage 3 it moves to the
        // gem sub-mesh. Sparkles below switches back to the body.
        mb.SetSubMesh(kGems);
        mb.SetColor(c.spec.gem);
        mb.AddSphere({0, 0.38f, 0}, 0.065f, 10, 6);
        c.Sparkles({{0.28f, 0.15f, -0.12f}, {-0.25f, 0.28f, -0.05f}, {0.12f, -0.25f, -0.3f}});
    } else {
        c.Paint(c.spec.gem);
        mb.AddSphere({0, 0.38f, 0}, 0.065f, 10, 6);
    }
}

void Present(const Ctx& c) {
    MeshBuilder& mb = c.mb;
    c.Paint(c.spec.primary);
    mb.AddBeveledBox({0, -0.2f, 0}, {0.66f, 0.52f, 0.66f}, 0.03f);
    mb.AddBeveledBox({0, 0.1f, 0}, {0.72f, 0.13f, 0.72f}, 0.03f);
    if (c.stage >= 1) {  // dots on the paper
        c.Paint(c.spec.trim);
        for (int side = 0; side < 4; ++side)
            for (int k = 0; k < 2; ++k) {
                // Each dot is placed on the front face and then swung round by quarter turns to
                // the other sides. The face is at 0.66 / 2 = 0.33, so a dot at 0.333 lies just on
                // it.
                glm::mat4 turn = Turn(90.0f * side, {0, 1, 0});
                mb.PushMatrix(turn * At({k ? 0.18f : -0.18f, k ? -0.08f : -0.3f, -0.333f}));
                mb.AddEllipsoid({0, 0, 0}, {0.05f, 0.05f, 0.01f}, 6, 3);
                mb.PopMatrix();
            }
    }
    c.Paint(c.stage >= 2 ? kGold : c.spec.secondary);
    // The ribbons are a little wider than the boxes they cross, 0.675 against 0.66 and 0.735
    // against 0.72, so they stand out by 0.0075 per side. Resize them together with the boxes.
    mb.AddBox({0, -0.2f, 0}, {0.12f, 0.53f, 0.675f});
    mb.AddBox({0, -0.2f, 0}, {0.675f, 0.53f, 0.12f});
    mb.AddBox({0, 0.1f, 0}, {0.12f, 0.14f, 0.735f});
    mb.AddBox({0, 0.1f, 0}, {0.735f, 0.14f, 0.12f});
    // One loop of the bow: stood upright first, then rolled 30 degrees. The other loop mirrors
    // both the x position and the roll.
    mb.PushMatrix(At({0.1f, 0.25f, 0}) * Turn(-30, {0, 0, 1}) * Turn(90, {1, 0, 0}));
    mb.AddTorus({0, 0, 0}, 0.1f, 0.032f, 12, 6);
    mb.PopMatrix();
    mb.PushMatrix(At({-0.1f, 0.25f, 0}) * Turn(30, {0, 0, 1}) * Turn(90, {1, 0, 0}));
    mb.AddTorus({0, 0, 0}, 0.1f, 0.032f, 12, 6);
    mb.PopMatrix();
    mb.AddSphere({0, 0.19f, 0}, 0.05f, 8, 5);
    if (c.stage >= 3) {
        c.Gem({0, 0.22f, -0.05f}, 0.07f, 0.07f, Turn(-90, {1, 0, 0}));
        c.Sparkles({{0.3f, 0.28f, -0.2f}, {-0.3f, -0.1f, -0.36f}, {0.25f, -0.4f, -0.36f}});
    }
}

void Heart(const Ctx& c) {
    MeshBuilder& mb = c.mb;
    c.Paint(c.spec.primary);
    mb.AddExtrusion(HeartOutline(0.46f, 36), 0.3f);
    if (c.stage >= 1) {  // a raised lid and a ribbon across it
        c.Paint(c.spec.secondary);
        mb.PushMatrix(At({0, 0.02f, -0.17f}));
        mb.AddExtrusion(HeartOutline(0.34f, 28), 0.05f);
        mb.PopMatrix();
        c.Paint(c.Trim());
        mb.PushMatrix(At({0.08f, 0.0f, -0.2f}) * Turn(-35, {0, 0, 1}));
        mb.AddBox({0, 0, 0}, {0.06f, 0.7f, 0.02f});
        mb.PopMatrix();
    }
    if (c.stage >= 2) {  // a gold rim round the front edge
        c.Paint(kGold);
        mb.PushMatrix(At({0, 0, -0.135f}));
        // Wider than the heart's 0.46 by 0.015 on each side; an equal outline would vanish into
        // the body's edge.
        mb.AddExtrusion(HeartOutline(0.475f, 36), 0.04f);
        mb.PopMatrix();
    }
    if (c.stage >= 3) {
        c.Gem({-0.12f, 0.08f, -0.205f}, 0.08f, 0.06f, Turn(-90, {1, 0, 0}));
        c.Gem({0.16f, 0.15f, -0.205f}, 0.05f, 0.045f, Turn(-90, {1, 0, 0}));
        c.Sparkles({{0.36f, 0.3f, -0.2f}, {-0.34f, 0.36f, -0.15f}, {0.05f, -0.38f, -0.22f}});
    }
}

void Crown(const Ctx& c) {
    MeshBuilder& mb = c.mb;
    c.Paint(c.spec.primary);
    Ellipsoid(mb, {0, -0.08f, 0}, {0.3f, 0.22f, 0.3f}, glm::mat4(1), 10, 6);
    const Color metal = c.stage >= 2 ? kGold : c.spec.secondary;
    c.Paint(metal);
    // The profile ends on its first point, which makes the band a closed ring with thickness
    // rather than a single skin.
    mb.AddLathe({{0.3f, -0.3f}, {0.37f, -0.3f}, {0.39f, -0.06f}, {0.32f, -0.06f}, {0.3f, -0.3f}}, 20);
    for (int k = 0; k < 6; ++k) {
        float a = glm::radians(60.0f * k + 30);
        // Six points at 30, 90, 150 degrees and so on. The ball is placed 0.23 above p, just over
        // the cone's height of 0.22.
        glm::vec3 p(0.355f * std::cos(a), -0.07f, 0.355f * std::sin(a));
        mb.AddCone(p, 0.075f, 0.22f, 4);
        Ellipsoid(mb, p + glm::vec3(0, 0.23f, 0), glm::vec3(0.035f), glm::mat4(1), 6, 4);
    }
    Ellipsoid(mb, {0, 0.16f, 0}, glm::vec3(0.05f), glm::mat4(1), 8, 5);
    if (c.stage >= 1) {  // a string of pearls round the band
        c.Paint(c.spec.trim);
        for (int k = 0; k < 10; ++k) {
            float a = glm::radians(36.0f * k);
            Ellipsoid(mb, {0.385f * std::cos(a), -0.18f, 0.385f * std::sin(a)}, glm::vec3(0.03f),
                      glm::mat4(1), 5, 3);
        }
    }
    if (c.stage >= 3) {
        for (int k = 0; k < 3; ++k) {
            // The angles 270, 390 and 510 are 270, 30 and 150 degrees, each of them the angle of a
            // crown point, so every gem sits below one. The first is at the front, since sin 270 =
            // -1 gives z = -0.39.
            float a = glm::radians(120.0f * k + 270);
            glm::vec3 p(0.39f * std::cos(a), -0.12f, 0.39f * std::sin(a));
            glm::vec3 out = glm::normalize(glm::vec3(p.x, 0, p.z));
            // The yaw that takes +z to the outward direction. The 90 degree turn applied before it
            // lays the gem's axis along +z, so together they point the gem away from the crown.
            float yaw = std::atan2(out.x, out.z);
            c.Gem(p, 0.06f, 0.05f, glm::rotate(glm::mat4(1), yaw, {0, 1, 0}) * Turn(90, {1, 0, 0}));
        }
        c.Sparkles({{0.3f, 0.25f, -0.25f}, {-0.35f, 0.1f, -0.2f}, {0.05f, 0.32f, -0.1f}});
    }
}

// The shape names a spec may use. The map is built once, on the first call, and lives on, so
// references to its entries stay valid.
const std::map<std::string, std::function<void(const Ctx&)>>& Shapes() {
    static const std::map<std::string, std::function<void(const Ctx&)>> shapes = {
        {"rose", Rose},       {"teddy", Teddy},     {"perfume", Perfume}, {"ringbox", RingBox},
        {"cupcake", Cupcake}, {"present", Present}, {"heart", Heart},     {"crown", Crown},
    };
    return shapes;
}

}  // namespace

std::array<std::shared_ptr<engine::Mesh>, GiftModelBuilder::kStageCount> GiftModelBuilder::Build(
    const GiftModelSpec& spec) {
    auto it = Shapes().find(spec.shape);
    // An unknown name falls back to the present box, so that entry must stay in the map, or at()
    // throws.
    const auto& shape = it != Shapes().end() ? it->second : Shapes().at("present");
    std::array<std::shared_ptr<engine::Mesh>, kStageCount> meshes;
    engine::Bounds all;
    bool first = true;
    for (int stage = 0; stage < kStageCount; ++stage) {
        // A new builder for each stage, so no geometry, colour or matrix carries over from the
        // stage before.
        MeshBuilder mb;
        shape(Ctx{mb, stage, spec});
        meshes[static_cast<size_t>(stage)] = mb.Build(fmt::format("Gift_{}_{}", spec.id, stage));
        const engine::Bounds b = meshes[static_cast<size_t>(stage)]->bounds();
        // The first box is copied, not merged, so the default value of all has no part in the
        // union.
        if (first)
            all = b;
        else
            all.Encapsulate(b);
        first = false;
    }
    // One placement for all four: the union of their bounds fills the unit cube, centred.
    const glm::vec3 size = all.size();
    // The longest side becomes 1: a union of 0.5 x 1.25 x 0.4 gives a scale of 0.8 and ends as 0.4
    // x 1 x 0.32. The floor of 1e-4 prevents a division by zero for empty meshes. Scaling each
    // stage by its own bounds would make the gift jump in size between stages.
    const float scale = 1.0f / std::max({size.x, size.y, size.z, 1e-4f});
    for (auto& mesh : meshes) {
        std::vector<glm::vec3> v = mesh->vertices();
        // An even scale and a shift leave the directions of the normals as they were, so only the
        // positions are rewritten.
        for (auto& p : v) p = (p - all.center) * scale;
        mesh->SetVertices(std::move(v));
        // The stored bounds still describe the old positions until this call.
        mesh->RecalculateBounds();
    }
    return meshes;
}

}  // namespace game
