// Draws the mesh of the MeshFilter on the same object, sub-mesh i with material i (the last material
// serves the sub-meshes beyond the list), with optional per-renderer value overrides. Drawn by every
// camera whose culling mask holds the object's layer and whose view holds its bounds.
#pragma once

#include "engine/core/Component.h"
#include "engine/render/Bounds.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialPropertyBlock.h"

#include <memory>
#include <vector>

namespace engine {

class Mesh;

class MeshRenderer : public ComponentBase<MeshRenderer> {
  public:
    MeshRenderer() = default;
    MeshRenderer(const MeshRenderer& other);

    // Every enabled renderer of an active object, in the order they were enabled.
    static const std::vector<MeshRenderer*>& all();

    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return materials_; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
    Material* sharedMaterial() const { return materials_.empty() ? nullptr : materials_[0].get(); }
    void SetSharedMaterial(std::shared_ptr<Material> material);
    // The renderer's own copy of its first material, made on first use (the shared one stays as it is).
    Material* material();

    // Overrides drawn on top of the materials' values; a null or empty block removes them.
    void SetPropertyBlock(const MaterialPropertyBlock& block);
    void SetPropertyBlock(const MaterialPropertyBlock* block);
    // Copies the overrides into `out` (empty when there are none).
    void GetPropertyBlock(MaterialPropertyBlock& out) const;
    bool HasPropertyBlock() const { return !block_.isEmpty(); }
    const MaterialPropertyBlock& propertyBlock() const { return block_; }

    // The mesh of the MeshFilter on this object, or null.
    Mesh* mesh() const;
    // World-space bounds of the mesh (empty at the object's position without a mesh).
    Bounds bounds() const;

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    std::vector<std::shared_ptr<Material>> materials_;
    bool ownsFirstMaterial_ = false;
    MaterialPropertyBlock block_;
};

}  // namespace engine
