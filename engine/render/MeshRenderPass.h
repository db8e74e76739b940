// The cameras' 3D pass: every enabled MeshRenderer (and every one-frame mesh draw) whose layer the
// camera draws and whose bounds lie in its view, opaque surfaces first (grouped by shader and
// material), then blended ones back to front, then the outlines.
#pragma once

#include "engine/render/MeshDrawCommand.h"

#include <vector>

namespace engine {

class Camera;
class Material;
class Renderer;

class MeshRenderPass {
  public:
    // Registers the passes with the render pipeline (once per process).
    static void Ensure();

    // What the last camera pass drew and culled (tests and benchmarks read it).
    struct Stats {
        int visibleRenderers = 0;
        int culledByLayer = 0;
        int culledByFrustum = 0;
        int outlines = 0;
    };
    static const Stats& lastStats();

    // The lights a camera's lit shaders get this frame: those whose culling mask shares a layer with
    // the camera's (every light when no camera is given).
    static SceneLighting GatherLighting(const Camera* camera = nullptr);

    // A second drawing of part of a camera's scene with one material in place of every object's own
    // (masks, highlights). Blended surfaces are the transparent range, the others the opaque range.
    enum class QueueRange { Opaque, Transparent, All };
    struct OverrideDraw {
        const Material* material = nullptr;
        int layerMask = -1;
        QueueRange range = QueueRange::Transparent;
        // Cull again over every renderer on a layer of `layerMask`, not only those the camera draws.
        bool customCulling = false;
    };
    // Draws (transparent back to front, opaque front to back); answers how many sub-meshes were drawn.
    static int DrawOverride(Renderer& renderer, Camera& camera, const OverrideDraw& draw);
};

}  // namespace engine
