// Base of everything a canvas draws: a colour, a material, a texture and a mesh built in the object's
// rectangle. Subclasses (and custom graphics) build their vertices in OnPopulateMesh. A graphic is a
// ray-cast target unless told otherwise; IsRaycastLocationValid filters hits per point.
#pragma once

#include "engine/core/Component.h"
#include "engine/render/Color.h"
#include "engine/render/Material.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/VertexHelper.h"

#include <glm/vec4.hpp>

#include <memory>
#include <vector>

namespace engine {

class Canvas;
class RectTransform;
class Texture;

class Graphic : public ComponentBase<Graphic>, public ICanvasRaycastFilter {
  public:
    struct SubMesh {
        std::vector<UIVertex> vertices;
        std::vector<uint32_t> indices;
        const Texture* texture = nullptr;
        const Material* material = nullptr;
    };

    Graphic() = default;
    Graphic(const Graphic& other);

    Color color() const { return color_; }
    virtual void SetColor(const Color& c);
    float alpha() const { return color_.a; }
    void SetAlpha(float a) { SetColor(color_.WithAlpha(a)); }
    bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool v) { raycastTarget_ = v; }
    // Left, bottom, right, top; positive values shrink the hit area.
    glm::vec4 raycastPadding() const { return raycastPadding_; }
    void SetRaycastPadding(glm::vec4 p) { raycastPadding_ = p; }
    bool maskable() const { return maskable_; }
    void SetMaskable(bool v) { maskable_ = v; }

    // The material set on the graphic, else the default for its kind.
    virtual const Material* material() const;
    void SetMaterial(std::shared_ptr<Material> m);
    const std::shared_ptr<Material>& customMaterial() const { return material_; }
    // The material after the modifiers on the object (effects) had their say.
    const Material* materialForRendering() const;
    virtual const Texture* mainTexture() const;

    RectTransform* rectTransform() const;
    Canvas* canvas() const;
    // Order in which the canvas drew it last (higher is on top); -1 when not drawn.
    int depth() const { return depth_; }

    // A changed mesh may change the graphic's preferred size, so the layout looks again.
    void SetVerticesDirty() {
        verticesDirty_ = true;
        LayoutRebuilder::MarkLayoutDirty();
    }
    void SetAllDirty() { SetVerticesDirty(); }
    // Rebuilds the mesh now when something changed.
    void Rebuild();
    const std::vector<SubMesh>& meshes() const { return meshes_; }
    // Bumped whenever the meshes are built or rewritten; a canvas redraws from its last batches while
    // nothing it draws changed.
    uint64_t meshRevision() const { return meshRevision_; }

    bool IsRaycastLocationValid(glm::vec2 screenPoint, const Camera* eventCamera) override;
    // Whether the point hits this graphic's rectangle (with the padding).
    bool ContainsScreenPoint(glm::vec2 screenPoint, const Camera* eventCamera) const;

    // Crossfades the colour (instantly when duration <= 0; on unscaled time when ignoreTimeScale).
    void CrossFadeColor(const Color& target, float duration, bool ignoreTimeScale, bool useAlpha = true);
    // A colour cross-fade is under way.
    [[nodiscard]] bool IsFading() const { return fading_; }
    void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);

    // Every enabled graphic (the canvases walk their own trees; this is for effects and tests).
    static const std::vector<Graphic*>& all();

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnTransformParentChanged() override { SetVerticesDirty(); }

    // Builds the mesh in local space; the default fills the rectangle with the colour.
    virtual void OnPopulateMesh(VertexHelper& vh);
    // Builds every sub-mesh; graphics that draw with several textures (text) override this.
    virtual void RebuildMeshes();
    // Applies the mesh modifiers of the object to one built mesh.
    void ApplyModifiers(VertexHelper& vh);
    // Whether the mesh depends on something that changed since it was built (size, sprite, ...).
    virtual bool NeedsRebuild() const;

    std::vector<SubMesh> meshes_;
    // Subclasses that rewrite meshes_ outside Rebuild (text effects) call this.
    void MeshesChanged() { ++meshRevision_; }

  private:
    friend class Canvas;
    Color color_ = Color::white();
    bool raycastTarget_ = true;
    glm::vec4 raycastPadding_{0};
    bool maskable_ = true;
    std::shared_ptr<Material> material_;
    bool verticesDirty_ = true;
    uint64_t meshRevision_ = 1;
    uint64_t builtRectRevision_ = 0;
    glm::vec2 builtSize_{-1, -1};
    int depth_ = -1;
    // Colour cross-fade
    bool fading_ = false;
    Color fadeFrom_, fadeTo_;
    float fadeTime_ = 0, fadeDuration_ = 0;
    bool fadeUnscaled_ = false;
};

}  // namespace engine
