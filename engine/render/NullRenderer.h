// The headless back end: draws nothing, counts every call (per frame and in total) so that tests can
// check what a screen asked for.
#pragma once

#include "engine/render/Renderer.h"

namespace engine {

class NullRenderer : public Renderer {
  public:
    const char* backendName() const override { return "null"; }
    void BeginFrame(int width, int height) override;
    void EndFrame() override;
    void SetRenderTarget(RenderTexture* target) override;
    void SetViewport(const RectInt&) override {}
    void Clear(const Color& color, bool clearColor = true, bool clearDepth = true) override;
    void Draw(const DrawCommand& command) override;
    void DrawMesh(const MeshDrawCommand& command) override;
    void Blit(Texture* source, RenderTexture* target, const Material* material) override;
    [[nodiscard]] bool ReadPixels(RenderTexture* source, int& width, int& height,
                                  std::vector<uint8_t>& rgba) override;

    // The draws of the current frame, kept for inspection.
    struct Recorded {
        std::string shader;
        std::string texture;
        uint32_t vertexCount;
        StencilMode stencil;
        bool scissored;
    };
    const std::vector<Recorded>& frameDraws() const { return frameDraws_; }
    // The mesh draws of the current frame.
    struct RecordedMesh {
        std::string shader;
        std::string mesh;
        int subMesh;
        bool stencil;
        glm::mat4 model;
    };
    const std::vector<RecordedMesh>& frameMeshDraws() const { return frameMeshDraws_; }

  private:
    std::vector<Recorded> frameDraws_;
    std::vector<RecordedMesh> frameMeshDraws_;
    Color lastClear_ = Color::black();
};

}  // namespace engine
