/*
 * Keeps the pointer to the current renderer and the draw counters shared by the back ends. The
 * totals run on across frames; a frame's figures come from subtracting the copy that
 * BeginFrameStats took, so EndFrameStats must come after the frame's last counted draw, with no
 * reset in between.
 */
#include "engine/render/Renderer.h"

#include "engine/render/Material.h"

namespace engine {

namespace {
Renderer* currentRenderer = nullptr;
}

Renderer* Renderer::current() {
    return currentRenderer;
}
// The pointer is not owned, so it must be replaced or set to null before the renderer is
// destroyed.
void Renderer::SetCurrent(Renderer* renderer) {
    currentRenderer = renderer;
}

void Renderer::CountDraw(const DrawCommand& c) {
    ++stats_.drawCalls;
    stats_.vertices += c.vertexCount;
    // Three indices make a triangle: a quad with 6 indices counts as 2.
    stats_.triangles += c.indexCount / 3;
    if (c.stencil != StencilMode::Off) ++stats_.stencilDraws;
    if (c.scissor) ++stats_.scissoredDraws;
    const Material* m = c.material ? c.material : Material::defaultUIMaterial();
    ++stats_.drawsByShader[m->shader() ? m->shader()->RawName() : std::string("<none>")];
}

void Renderer::EndFrameStats() {
    ++stats_.frames;
    lastFrame_ = {};
    lastFrame_.frames = 1;
    lastFrame_.drawCalls = stats_.drawCalls - frameStart_.drawCalls;
    lastFrame_.vertices = stats_.vertices - frameStart_.vertices;
    lastFrame_.triangles = stats_.triangles - frameStart_.triangles;
    lastFrame_.textureUploads = stats_.textureUploads - frameStart_.textureUploads;
    lastFrame_.targetSwitches = stats_.targetSwitches - frameStart_.targetSwitches;
    lastFrame_.clears = stats_.clears - frameStart_.clears;
    lastFrame_.blits = stats_.blits - frameStart_.blits;
    lastFrame_.stencilDraws = stats_.stencilDraws - frameStart_.stencilDraws;
    lastFrame_.scissoredDraws = stats_.scissoredDraws - frameStart_.scissoredDraws;
    lastFrame_.meshDraws = stats_.meshDraws - frameStart_.meshDraws;
    lastFrame_.meshUploads = stats_.meshUploads - frameStart_.meshUploads;
    for (const auto& [k, v] : stats_.drawsByShader) {
        // A shader missing from the starting copy counts from 0. One that went from 3 to 5 draws
        // is listed with 2, and one whose count did not change is left out.
        int before = 0;
        if (auto it = frameStart_.drawsByShader.find(k); it != frameStart_.drawsByShader.end())
            before = it->second;
        if (v - before) lastFrame_.drawsByShader[k] = v - before;
    }
}

}  // namespace engine
