// A pass of a camera's frame that draws the objects of some layers once more with a circle-mask
// material, before transparent objects, from the values the circle-mask controller publishes. Install
// adds it to the render pipeline; every camera then runs it.
#pragma once

#include "engine/render/MeshRenderPass.h"
#include "engine/render/RenderPipeline.h"

#include <glm/vec2.hpp>

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Camera;
class Material;
class Renderer;
}  // namespace engine

namespace game {

class CircleMaskRendererFeature {
  public:
    enum class RenderQueueType { Opaque = 0, Transparent = 1, All = 2 };

    struct Settings {
        int renderPassEvent = engine::RenderPipeline::BeforeTransparent;
        int layerMask = -1;
        bool useCustomCulling = false;
        std::shared_ptr<engine::Material> maskMaterial;
        RenderQueueType renderQueueType = RenderQueueType::Transparent;
    };

    class CircleMaskRenderPass {
      public:
        explicit CircleMaskRenderPass(const Settings& settings);
        // Answers how many sub-meshes were drawn.
        int Execute(engine::Renderer& renderer, engine::Camera& camera) const;

        Settings settings;
        engine::MeshRenderPass::OverrideDraw filteringSettings;
        // The shader passes drawn: every forward and unlit pass (ours have one pass each).
        std::vector<std::string> shaderTagIdList{"UniversalForward", "UniversalForwardOnly",
                                                 "SRPDefaultUnlit", "LightweightForward"};
        std::string passProfilingSampler = "CircleMask Pass";
    };

    // Shared by every camera: written by the controller, read by the pass.
    static inline float GlobalCircleRadius = 0;
    static inline glm::vec2 GlobalCircleCenter{0.5f, 0.5f};
    static inline float GlobalEdgeSoftness = 0.1f;

    CircleMaskRendererFeature() = default;
    ~CircleMaskRendererFeature();
    CircleMaskRendererFeature(const CircleMaskRendererFeature&) = delete;
    CircleMaskRendererFeature& operator=(const CircleMaskRendererFeature&) = delete;

    Settings settings;

    // Builds the pass from the settings.
    void Create();
    // Per camera and frame: hands the values to the material and the globals; false (with a warning)
    // when no mask material is set. Then Execute draws.
    bool AddRenderPasses(engine::Renderer& renderer, engine::Camera& camera);
    void Dispose() {}
    // Adds the pass to every camera's frame at settings.renderPassEvent (Create first), until removed.
    void Install();
    void Uninstall();
    [[nodiscard]] int lastDrawCount() const { return lastDrawn_; }

    // The mask shader "Unlit/CircleMask" (registered once).
    static void RegisterShader();

  private:
    std::unique_ptr<CircleMaskRenderPass> renderPass;
    int passId_ = -1;
    int lastDrawn_ = 0;
};

}  // namespace game
