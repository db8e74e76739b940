// The OpenGL 3.3 core back end: streams UI vertices, keeps a GPU copy of every texture it is given
// (re-uploading dirty rows), compiles shaders on first use and binds material values by uniform name.
#pragma once

#include "engine/render/GLFunctions.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/Renderer.h"

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

class Mesh;
class Shader;
class Texture2D;

class GLRenderer : public Renderer {
  public:
    explicit GLRenderer(SDL_Window* window);
    ~GLRenderer() override;

    // False when the entry points or the built-in shaders could not be set up.
    bool ok() const { return ok_; }

    const char* backendName() const override { return "opengl"; }
    [[nodiscard]] std::string deviceName() const override { return deviceName_; }
    void BeginFrame(int width, int height) override;
    void EndFrame() override;
    void SetRenderTarget(RenderTexture* target) override;
    void SetViewport(const RectInt& viewport) override;
    void Clear(const Color& color, bool clearColor = true, bool clearDepth = true) override;
    void Draw(const DrawCommand& command) override;
    void DrawMesh(const MeshDrawCommand& command) override;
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
    // Turns the stencil test on: writes through `writeMask`, passes where `func` holds against `ref`,
    // keeps the value where the stencil fails.
    void EnableStencil(GLuint writeMask, GLenum func, GLint ref, GLenum depthFail, GLenum pass);
    // Every write mask open again, as the next draw expects.
    void OpenWriteMasks();

    // The 3D path (GLMeshDraw.cpp): one vertex array per mesh revision, uniforms sorted by meaning.
    struct GpuMesh {
        GLuint vao = 0, vbo = 0, ibo = 0;
        uint64_t revision = 0;
        std::vector<std::pair<uint32_t, uint32_t>> ranges;  // first index and count per sub-mesh
    };
    struct MeshUniform {
        int kind;
        GLint location;
        GLenum type;
        int propertyId;
        std::string name;
    };
    struct MeshProgram {
        GLuint program = 0;
        uint64_t revision = 0;
        std::vector<MeshUniform> uniforms;
        // What the program's uniforms hold now (they keep their values between draws): the camera and
        // lights of the frame, and the material with its overrides.
        int sceneFrame = -1;
        glm::mat4 sceneViewProj{0.0f};
        glm::vec3 sceneCamera{0.0f};
        const void* sceneLighting = nullptr;
        int sceneWidth = 0, sceneHeight = 0;
        int materialId = 0;  // instance id: a new material at a freed address is another one
        uint64_t materialRevision = 0;
        bool hasBlock = false;
        MaterialPropertyBlock block;  // a copy: callers may reuse one block object for several draws
    };
    struct MeshCache {
        explicit MeshCache(gl::Functions* gl) : gl(gl) {}
        ~MeshCache();
        gl::Functions* gl;
        std::unordered_map<uint64_t, GpuMesh> meshes;
        std::unordered_map<const Shader*, MeshProgram> programs;
        int releasedAtFrame = -1;
    };
    GpuMesh* MeshFor(const Mesh* mesh);
    MeshProgram* MeshProgramFor(const Shader* shader, const Program& program);

    gl::Functions gl_;
    SDL_Window* window_;
    bool ok_ = false;
    std::string deviceName_ = "Unknown";
    GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
    RenderTexture* currentTarget_ = nullptr;
    std::unordered_map<const Shader*, Program> programs_;
    std::unordered_map<uint64_t, GpuTexture> textures_;
    MeshCache meshCache_{&gl_};
};

}  // namespace engine
