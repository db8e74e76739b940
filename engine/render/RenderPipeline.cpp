/*
 * Runs the registered passes in order for each camera, applies the camera's effects, then draws
 * the overlay passes into the back buffer. Camera and overlay passes share one list, told apart by
 * which of the two functions is set. A camera with effects is first drawn into a pooled texture,
 * and the effects carry the image on to the camera's own target. The shared state has no lock, so
 * calls must not run on several threads at once.
 */
#include "engine/render/RenderPipeline.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraEffect.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"

#include <algorithm>
#include <vector>

namespace engine {

namespace {
struct PassEntry {
    int id;
    int order;
    RenderPipeline::CameraPass camera;
    RenderPipeline::OverlayPass overlay;
};
std::vector<PassEntry>& Passes() {
    static std::vector<PassEntry> p;
    return p;
}
int nextId = 1;
Camera* drawing = nullptr;
uint64_t frames = 0;
Color fallbackClear(0.1f, 0.06f, 0.18f, 1);
}  // namespace

int RenderPipeline::AddCameraPass(int queue, CameraPass pass) {
    Passes().push_back({nextId, queue, std::move(pass), nullptr});
    return nextId++;
}
int RenderPipeline::AddOverlayPass(int order, OverlayPass pass) {
    Passes().push_back({nextId, order, nullptr, std::move(pass)});
    return nextId++;
}
void RenderPipeline::RemovePass(int id) {
    auto& p = Passes();
    p.erase(std::remove_if(p.begin(), p.end(), [id](const PassEntry& e) { return e.id == id; }), p.end());
}
uint64_t RenderPipeline::frameIndex() {
    return frames;
}
Camera* RenderPipeline::currentCamera() {
    return drawing;
}
void RenderPipeline::SetFallbackClearColor(float r, float g, float b) {
    fallbackClear = Color(r, g, b, 1);
}

void RenderPipeline::RenderFrame(Renderer& renderer, int width, int height) {
    Screen::SetSize(width, height);
    // Counted before any pass runs, so work stamped with the last frame's number is seen as stale;
    // the first frame is 1.
    ++frames;
    renderer.BeginFrame(width, height);
    // A copy, so passes may add or remove passes while running. The change shows from the next
    // frame, and a pass removed halfway can still be called in this one.
    std::vector<PassEntry> passes = Passes();
    // Stable, so passes with equal order keep the order in which they were added.
    std::stable_sort(passes.begin(), passes.end(), [](auto& a, auto& b) { return a.order < b.order; });
    auto cameras = Camera::allCameras();
    if (cameras.empty()) {
        renderer.SetRenderTarget(nullptr);
        renderer.Clear(fallbackClear);
    }
    for (Camera* cam : cameras) {
        drawing = cam;
        std::vector<CameraEffect*> effects;
        for (CameraEffect* e : cam->gameObject()->GetComponents<CameraEffect>())
            if (e->isActiveAndEnabled() && e->WantsToRender()) effects.push_back(e);
        RenderTexture* finalTarget = cam->targetTexture();
        std::shared_ptr<RenderTexture> scratch;
        if (!effects.empty()) scratch = RenderTexture::GetTemporary(cam->pixelWidth(), cam->pixelHeight());
        renderer.SetRenderTarget(scratch ? scratch.get() : finalTarget);
        Rect pr = cam->pixelRect();
        // The scratch texture is made to the camera's pixel width and height, so the camera's
        // offset is applied only when drawing straight into the target.
        if (!scratch)
            renderer.SetViewport({static_cast<int>(pr.x), static_cast<int>(pr.y), static_cast<int>(pr.width),
                                  static_cast<int>(pr.height)});
        switch (cam->clearFlags()) {
            case CameraClearFlags::SolidColor:
                renderer.Clear(cam->backgroundColor(), true, true);
                break;
            case CameraClearFlags::Depth:
                renderer.Clear(cam->backgroundColor(), false, true);
                break;
            case CameraClearFlags::Nothing:
                break;
        }
        for (auto& p : passes)
            if (p.camera) p.camera(renderer, *cam);
        if (scratch) {
            // The effects take turns between two textures, reading ping and writing pong. With
            // three effects the image goes from scratch to the second texture, back to scratch,
            // then to the final target. A single effect needs no second texture.
            std::shared_ptr<RenderTexture> ping = scratch, pong;
            for (size_t i = 0; i < effects.size(); ++i) {
                bool last = i + 1 == effects.size();
                if (!last && !pong) pong = RenderTexture::GetTemporary(ping->width(), ping->height());
                effects[i]->OnRenderImage(renderer, ping.get(), last ? finalTarget : pong.get());
                if (!last) std::swap(ping, pong);
            }
            RenderTexture::ReleaseTemporary(scratch);
            // After an odd number of swaps pong is the scratch texture, already released above, so
            // the second texture is then ping.
            if (pong) RenderTexture::ReleaseTemporary(pong == scratch ? ping : pong);
        }
    }
    drawing = nullptr;
    // The last camera may have drawn into a texture; overlays go to the back buffer.
    renderer.SetRenderTarget(nullptr);
    for (auto& p : passes)
        if (p.overlay) p.overlay(renderer);
    renderer.EndFrame();
}

std::string RenderPipeline::name() {
    const Renderer* renderer = Renderer::current();
    if (!renderer) return "Built-in / None";
    return std::string(renderer->backendName()) == "opengl" ? "OpenGL 3.3 Core" : "Null";
}

}  // namespace engine
