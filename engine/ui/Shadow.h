// Mesh effects: a drop shadow (a tinted copy of the graphic's mesh drawn behind it, offset) and an
// outline (four such copies around it).
#pragma once

#include "engine/core/Component.h"
#include "engine/render/Color.h"
#include "engine/ui/VertexHelper.h"

#include <glm/vec2.hpp>

namespace engine {

class Shadow : public ComponentBase<Shadow>, public IMeshModifier {
  public:
    Color effectColor() const { return color_; }
    void SetEffectColor(const Color& c);
    glm::vec2 effectDistance() const { return distance_; }
    void SetEffectDistance(glm::vec2 d);
    bool useGraphicAlpha() const { return useGraphicAlpha_; }
    void SetUseGraphicAlpha(bool v) { useGraphicAlpha_ = v; }
    void ModifyMesh(VertexHelper& vh) override;

  protected:
    void OnEnable() override { Touch(); }
    void OnDisable() override { Touch(); }
    // Prepends one tinted copy of the first `count` vertices (and their triangles) moved by (x, y).
    void AppendCopy(VertexHelper& vh, const std::vector<UIVertex>& verts, const std::vector<uint32_t>& idx,
                    float x, float y) const;
    void Touch();

    Color color_ = Color(0, 0, 0, 0.5f);
    glm::vec2 distance_{1, -1};
    bool useGraphicAlpha_ = true;
};

// Named apart from the 3D Outline of engine/render, which the game knows by that name.
class UIOutline : public ComponentBase<UIOutline, Shadow> {
  public:
    void ModifyMesh(VertexHelper& vh) override;
};

}  // namespace engine
