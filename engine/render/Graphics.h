// Meshes drawn for one frame only, outside any MeshRenderer: a second look over an object (a glow)
// drawn with another material. A draw queued now is drawn by the next frame's cameras (one camera when
// given, else every camera whose culling mask holds the layer) and then dropped.
#pragma once

#include "engine/render/MaterialPropertyBlock.h"

#include <glm/mat4x4.hpp>

#include <memory>
#include <vector>

namespace engine {

class Camera;
class Material;
class Mesh;

class Graphics {
  public:
    // subMesh -1 draws every sub-mesh with the same material.
    static void DrawMesh(std::shared_ptr<Mesh> mesh, const glm::mat4& matrix,
                         std::shared_ptr<Material> material, int layer, Camera* camera = nullptr,
                         int subMesh = -1, const MaterialPropertyBlock* properties = nullptr);

    struct QueuedDraw {
        std::shared_ptr<Mesh> mesh;
        glm::mat4 matrix;
        std::shared_ptr<Material> material;
        int layer;
        Camera* camera;
        int subMesh;
        MaterialPropertyBlock properties;
        uint64_t frame;  // RenderPipeline::frameIndex() when queued
    };
    // The draws for the frame being rendered (older ones are dropped here).
    static const std::vector<QueuedDraw>& DrawsForCurrentFrame();
};

}  // namespace engine
