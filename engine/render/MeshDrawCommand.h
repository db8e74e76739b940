// One draw of a sub-mesh with a material: the matrices, the scene lighting the lit shaders read, and
// the depth, culling and stencil state (the outline passes need their own). The camera pass fills it;
// back ends draw it (GL) or count it (null).
#pragma once

#include "engine/render/Color.h"

#include <glm/glm.hpp>

#include <array>

namespace engine {

class Material;
class MaterialPropertyBlock;
class Mesh;

enum class DepthTest { Always, LessEqual, Greater };
enum class CullMode { Off, Back, Front };
enum class MeshStencil {
    Off,
    // Writes the reference where drawn (depth and colour as set).
    Replace,
    // Draws only where the stencil value differs from the reference.
    NotEqual,
};

// The lights the lit shaders use, gathered once per camera.
struct SceneLighting {
    static constexpr int kMaxPointLights = 4;
    bool hasDirectional = false;
    glm::vec3 directionToLight{0, 1, 0};      // world space, normalised
    Color directionalColor = Color::black();  // colour × intensity
    int pointLightCount = 0;
    std::array<glm::vec4, kMaxPointLights> pointPositions{};  // xyz position, w range
    std::array<Color, kMaxPointLights> pointColors{};
    Color ambientSky, ambientEquator, ambientGround;
    float time = 0;  // game time in seconds, for animated surfaces
};

struct MeshDrawCommand {
    const Mesh* mesh = nullptr;
    int subMesh = 0;
    const Material* material = nullptr;
    const MaterialPropertyBlock* properties = nullptr;  // overrides on top of the material, or null
    glm::mat4 model{1.0f};
    glm::mat4 viewProj{1.0f};
    glm::vec3 cameraPosition{0};
    const SceneLighting* lighting = nullptr;
    DepthTest depthTest = DepthTest::LessEqual;
    bool depthWrite = true;
    CullMode cull = CullMode::Back;
    MeshStencil stencil = MeshStencil::Off;
    int stencilRef = 0;
    bool colorWrite = true;
};

}  // namespace engine
