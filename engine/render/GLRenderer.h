// The OpenGL 3.3 core back end: streams UI vertices, keeps a GPU copy of every texture it is given
// (re-uploading dirty rows), compiles shaders on first use and binds material values by uniform name.
#pragma once

#include "engine/render/GLFunctions.h"
#include "engine/render/Renderer.h"

#include <unordered_map>

namespace engine {

class Shader;
class Texture2D;

class GLRenderer : public Renderer {
  public:
    explicit GLRenderer(SDL_Window* window);
    ~GLRenderer() override;

    // False when the entry points or the built-in shaders could not be set up.
    bool ok() const { return ok_; }

    const char* backendName() const override { return "opengl"; }
    void BeginFrame(int width, int height) override;
    void EndFrame() override;
    void SetRenderTarget(RenderTexture* target) override;
    void SetViewport(const RectInt& viewport) override;
    void Clear(const Color& color, bool clearColor = true, bool clearDepth = true) override;
    void Draw(const DrawCommand& command) override;
    void Blit(Texture* source, RenderTexture* target, const Material* material) override;
    [[nodiscard]] bool ReadPixels(RenderTexture* source, int& width, int& height,
                                  std::vector<uint8_t>& rgba) override;

  private:
    struct Uniform {
        std::string name;
        GLint location;
        GLenum type;
    };
    struct Program {
        GLuint id = 0;
        uint64_t revision = 0;
        bool failed = false;
        std::vector<Uniform> uniforms;
    };
    struct GpuTexture {
        GLuint id = 0;
        uint64_t revision = 0;
        int width = 0, height = 0;
        GLuint fbo = 0, depth = 0;
    };

    Program* ProgramFor(const Shader* shader);
    // A float, int, vec2, vec3, mat3 or mat4 parameter from the material (or the global values).
    void UploadValue(const Uniform& u, const Material& material);
    GLuint TextureFor(const Texture* texture);
    GpuTexture* TargetFor(RenderTexture* target);
    void ReleaseDeadTextures();
    void ApplyBlend(const Shader* shader);

    gl::Functions gl_;
    SDL_Window* window_;
    bool ok_ = false;
    GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
    RenderTexture* currentTarget_ = nullptr;
    std::unordered_map<const Shader*, Program> programs_;
    std::unordered_map<uint64_t, GpuTexture> textures_;
};

}  // namespace engine
