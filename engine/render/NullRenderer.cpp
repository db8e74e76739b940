/*
 * Stands in for a drawing back end: it draws nothing, but counts the work and records each
 * accepted draw by name. BeginFrame empties the records and sets the frame size, which later
 * serves whenever a null target is given. Reading pixels back yields only the last clear colour.
 */
#include "engine/render/NullRenderer.h"

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshDrawCommand.h"
#include "engine/render/RenderTexture.h"

namespace engine {

void NullRenderer::BeginFrame(int width, int height) {
    frameWidth_ = targetWidth_ = width;
    frameHeight_ = targetHeight_ = height;
    frameDraws_.clear();
    frameMeshDraws_.clear();
    BeginFrameStats();
}

void NullRenderer::EndFrame() {
    // The returned ids are dropped, as this renderer creates nothing that would have to be deleted
    // for them.
    Texture::TakeReleasedIds();
    Mesh::TakeReleasedIds();
    EndFrameStats();
}

void NullRenderer::SetRenderTarget(RenderTexture* target) {
    ++stats_.targetSwitches;
    targetWidth_ = target ? target->width() : frameWidth_;
    targetHeight_ = target ? target->height() : frameHeight_;
}

void NullRenderer::Clear(const Color& color, bool, bool) {
    ++stats_.clears;
    lastClear_ = color;
}

void NullRenderer::Draw(const DrawCommand& c) {
    // Empty draws return before counting, so the statistics and the recorded list skip the same
    // commands.
    if (c.vertexCount == 0 || c.indexCount == 0) return;
    CountDraw(c);
    const Material* m = c.material ? c.material : Material::defaultUIMaterial();
    frameDraws_.push_back({m->shader() ? m->shader()->RawName() : std::string(),
                           c.texture ? c.texture->RawName() : std::string(), c.vertexCount, c.stencil,
                           c.scissor.has_value()});
}

void NullRenderer::DrawMesh(const MeshDrawCommand& c) {
    if (!c.mesh || c.mesh->GetTriangles(c.subMesh).empty()) return;
    CountMeshDraw(c);
    // Unlike Draw, no default material steps in: without one the recorded shader name is empty.
    const Shader* s = c.material ? c.material->shader() : nullptr;
    frameMeshDraws_.push_back({s ? s->RawName() : std::string(), c.mesh->RawName(), c.subMesh,
                               c.stencil != MeshStencil::Off, c.model});
}

void NullRenderer::Blit(Texture*, RenderTexture*, const Material*) {
    ++stats_.blits;
}

bool NullRenderer::ReadPixels(RenderTexture* source, int& width, int& height, std::vector<uint8_t>& rgba) {
    width = source ? source->width() : frameWidth_;
    height = source ? source->height() : frameHeight_;
    // On failure the sizes are already written, but `rgba` is untouched.
    if (width <= 0 || height <= 0) return false;
    Color32 c = lastClear_.ToColor32();
    // Four bytes per pixel, so 2 by 3 gives 24; widening first keeps the product out of int range
    // limits.
    rgba.resize(static_cast<size_t>(width) * height * 4);
    for (size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = c.r;
        rgba[i + 1] = c.g;
        rgba[i + 2] = c.b;
        rgba[i + 3] = 255;
    }
    return true;
}

std::unique_ptr<Renderer> CreateNullRenderer() {
    return std::make_unique<NullRenderer>();
}

}  // namespace engine
