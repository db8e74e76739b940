// Draws one frame: every enabled camera by depth (clear, the passes registered for cameras, then its
// full-screen effects), then the passes drawn over everything (screen-overlay canvases). Modules add
// their passes here (the UI adds its canvases), so the renderer knows nothing of them.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace engine {

class Camera;
class Renderer;

class RenderPipeline {
  public:
    // Order of a camera pass within a camera: lower first.
    enum Queue { Opaque = 1000, BeforeTransparent = 2500, Transparent = 3000, AfterTransparent = 3500 };

    using CameraPass = std::function<void(Renderer&, Camera&)>;
    using OverlayPass = std::function<void(Renderer&)>;

    static int AddCameraPass(int queue, CameraPass pass);
    static int AddOverlayPass(int order, OverlayPass pass);
    static void RemovePass(int id);

    // The frame the runner asks for after Runtime::Step: BeginFrame, cameras, overlays, EndFrame.
    // Without any camera the back buffer is cleared to the clear colour below.
    static void RenderFrame(Renderer& renderer, int width, int height);
    // Counts RenderFrame calls (passes use it to do per-frame work once).
    static uint64_t frameIndex();
    // The camera being drawn (null in overlay passes).
    static Camera* currentCamera();

    static void SetFallbackClearColor(float r, float g, float b);
    // The back end frames are drawn with: "OpenGL 3.3 Core", "Null", or "Built-in / None" before any.
    static std::string name();
};

}  // namespace engine
