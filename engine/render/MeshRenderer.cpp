/*
 * Keeps one process-wide list of enabled renderers and, per renderer, the materials, overrides and
 * bounds a draw needs. Enabling calls the mesh pass's Ensure, then joins the list; disabling
 * leaves it. The material setters and material() share a flag telling whether slot 0 already holds
 * a private copy.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderPass.h"

#include <algorithm>

namespace engine {

namespace {
std::vector<MeshRenderer*>& Enabled() {
    static std::vector<MeshRenderer*> renderers;
    return renderers;
}
}  // namespace

MeshRenderer::MeshRenderer(const MeshRenderer& other)
    : ComponentBase<MeshRenderer>(other), materials_(other.materials_), block_(other.block_) {
    // A copied instance material stays the original's instance; the clone makes its own on request.
}

const std::vector<MeshRenderer*>& MeshRenderer::all() {
    return Enabled();
}

void MeshRenderer::OnEnable() {
    MeshRenderPass::Ensure();
    Enabled().push_back(this);
}

void MeshRenderer::OnDisable() {
    auto& v = Enabled();
    // Keeps the others in enable order. all() hands out this same vector, so disabling a renderer
    // while looping over it invalidates the loop's iterators.
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

void MeshRenderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    materials_ = std::move(materials);
    ownsFirstMaterial_ = false;
}

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    if (materials_.empty())
        materials_.push_back(std::move(material));
    else
        materials_[0] = std::move(material);
    // Slot 0 is shared again, so the next material() call must copy it before handing it out for
    // edits.
    ownsFirstMaterial_ = false;
}

Material* MeshRenderer::material() {
    if (materials_.empty()) return nullptr;
    // Copies once: later calls return the same instance until a setter replaces it. A null slot
    // stays null and unowned.
    if (!ownsFirstMaterial_ && materials_[0]) {
        materials_[0] = Material::CopyOf(*materials_[0]);
        ownsFirstMaterial_ = true;
    }
    return materials_[0].get();
}

void MeshRenderer::SetPropertyBlock(const MaterialPropertyBlock& block) {
    block_ = block;
}

void MeshRenderer::SetPropertyBlock(const MaterialPropertyBlock* block) {
    if (block)
        block_ = *block;
    else
        block_.Clear();
}

void MeshRenderer::GetPropertyBlock(MaterialPropertyBlock& out) const {
    out = block_;
}

Mesh* MeshRenderer::mesh() const {
    auto* filter = GetComponent<MeshFilter>();
    return filter ? filter->sharedMesh() : nullptr;
}

Bounds MeshRenderer::bounds() const {
    Mesh* m = mesh();
    if (!m) return Bounds(transform()->position(), glm::vec3(0));
    return m->bounds().Transformed(transform()->localToWorldMatrix());
}

}  // namespace engine
