// The drawing interface every back end implements: an OpenGL 3.3 one for the window and a null one that
// only counts what it was asked to draw (tests and headless runs). Callers submit indexed triangle
// lists in the UI vertex layout with a material, a texture, a clip rectangle and a stencil state.
#pragma once

#include "engine/render/Color.h"
#include "engine/render/Rect.h"
#include "engine/render/UIVertex.h"

#include <glm/mat4x4.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct SDL_Window;

namespace engine {

class Material;
struct MeshDrawCommand;
class RenderTexture;
class Texture;

enum class StencilMode {
    Off,
    // Draws the geometry into the stencil buffer (increments where drawn); colour written when asked.
    Write,
    // Draws only where the stencil value equals the reference.
    Test,
    // Takes a mask out again (decrements where drawn).
    Erase,
};

struct DrawCommand {
    const UIVertex* vertices = nullptr;
    uint32_t vertexCount = 0;
    const uint32_t* indices = nullptr;
    uint32_t indexCount = 0;
    const Material* material = nullptr;  // null: the default UI material
    const Texture* texture = nullptr;    // bound as "_MainTex"; null: the material's, else white
    glm::mat4 viewProj{1.0f};
    std::optional<RectInt> scissor;  // in pixels of the current target, lower-left origin
    StencilMode stencil = StencilMode::Off;
    int stencilRef = 0;
    bool colorWrite = true;
    bool depthTest = false;
};

struct RenderStats {
    int frames = 0;
    int drawCalls = 0;
    int64_t vertices = 0;
    int64_t triangles = 0;
    int textureUploads = 0;
    int targetSwitches = 0;
    int clears = 0;
    int blits = 0;
    int stencilDraws = 0;
    int scissoredDraws = 0;
    int meshDraws = 0;    // of drawCalls, the 3D mesh draws
    int meshUploads = 0;  // meshes copied to the GPU (a back end that caches copies each revision once)
    std::map<std::string, int> drawsByShader;
};

class Renderer {
  public:
    virtual ~Renderer() = default;

    virtual const char* backendName() const = 0;
    // The graphics device as the driver names it (the GL renderer string); "Null" without a device.
    [[nodiscard]] virtual std::string deviceName() const { return "Null"; }
    // Starts a frame drawn into a back buffer of that size.
    virtual void BeginFrame(int width, int height) = 0;
    // Ends the frame; the runner swaps the window's buffers afterwards.
    virtual void EndFrame() = 0;
    // Directs the following draws into a render texture (null: the back buffer).
    virtual void SetRenderTarget(RenderTexture* target) = 0;
    virtual void SetViewport(const RectInt& viewport) = 0;
    virtual void Clear(const Color& color, bool clearColor = true, bool clearDepth = true) = 0;
    virtual void Draw(const DrawCommand& command) = 0;
    // One sub-mesh of a mesh; the default only counts it (the null back end).
    virtual void DrawMesh(const MeshDrawCommand& command);
    // Copies `source` into `target` (null: the back buffer) through the material's shader ("Hidden/Blit"
    // when null), source bound as "_MainTex".
    virtual void Blit(Texture* source, RenderTexture* target, const Material* material) = 0;
    // The pixels of a render texture (null: the back buffer), RGBA8, rows top-down.
    [[nodiscard]] virtual bool ReadPixels(RenderTexture* source, int& width, int& height,
                                          std::vector<uint8_t>& rgba) = 0;

    int frameWidth() const { return frameWidth_; }
    int frameHeight() const { return frameHeight_; }
    // Size of the current target (back buffer or render texture).
    int targetWidth() const { return targetWidth_; }
    int targetHeight() const { return targetHeight_; }

    const RenderStats& stats() const { return stats_; }
    // Counters of the last finished frame.
    const RenderStats& lastFrameStats() const { return lastFrame_; }
    void ResetStats() { stats_ = {}; }

    // The renderer the frame is drawn with (set by whoever created it; null when none).
    static Renderer* current();
    static void SetCurrent(Renderer* renderer);

  protected:
    void CountDraw(const DrawCommand& c);
    void CountMeshDraw(const MeshDrawCommand& c);
    void BeginFrameStats() { frameStart_ = stats_; }
    void EndFrameStats();

    int frameWidth_ = 0, frameHeight_ = 0;
    int targetWidth_ = 0, targetHeight_ = 0;
    RenderStats stats_;
    RenderStats lastFrame_;
    RenderStats frameStart_;
};

// Needs a current OpenGL 3.3 core context on `window`; null with a log line when GL is not usable.
std::unique_ptr<Renderer> CreateGLRenderer(SDL_Window* window);
// Draws nothing; counts what it was asked to draw. ReadPixels gives a blank image of the frame's size.
std::unique_ptr<Renderer> CreateNullRenderer();

}  // namespace engine
