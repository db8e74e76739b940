#include "engine/ui/Shadow.h"

#include "engine/ui/Graphic.h"

namespace engine {

void Shadow::Touch() {
    if (auto* g = GetComponent<Graphic>()) g->SetVerticesDirty();
}
void Shadow::SetEffectColor(const Color& c) {
    color_ = c;
    Touch();
}
void Shadow::SetEffectDistance(glm::vec2 d) {
    distance_ = d;
    Touch();
}

void Shadow::AppendCopy(VertexHelper& vh, const std::vector<UIVertex>& verts,
                        const std::vector<uint32_t>& idx, float x, float y) const {
    uint32_t base = static_cast<uint32_t>(vh.vertices().size());
    for (UIVertex v : verts) {
        v.position.x += x;
        v.position.y += y;
        float a = useGraphicAlpha_ ? v.color.a * color_.a : color_.a;
        v.color = color_.WithAlpha(a);
        v.color2 = v.color2.WithAlpha(v.color2.a * color_.a);
        if (v.color2.a > 0) v.color2 = color_.WithAlpha(v.color2.a);
        vh.vertices().push_back(v);
    }
    for (uint32_t i : idx) vh.indices().push_back(base + i);
}

void Shadow::ModifyMesh(VertexHelper& vh) {
    if (!isActiveAndEnabled() || vh.vertices().empty()) return;
    std::vector<UIVertex> verts = vh.vertices();
    std::vector<uint32_t> idx = vh.indices();
    vh.Clear();
    AppendCopy(vh, verts, idx, distance_.x, distance_.y);
    AppendCopy(vh, verts, idx, 0, 0);
    // The second copy is the graphic itself: restore its colours.
    size_t n = verts.size();
    for (size_t i = 0; i < n; ++i) vh.vertices()[n + i] = verts[i];
}

void UIOutline::ModifyMesh(VertexHelper& vh) {
    if (!isActiveAndEnabled() || vh.vertices().empty()) return;
    std::vector<UIVertex> verts = vh.vertices();
    std::vector<uint32_t> idx = vh.indices();
    vh.Clear();
    const float dx = distance_.x, dy = distance_.y;
    AppendCopy(vh, verts, idx, dx, dy);
    AppendCopy(vh, verts, idx, dx, -dy);
    AppendCopy(vh, verts, idx, -dx, dy);
    AppendCopy(vh, verts, idx, -dx, -dy);
    uint32_t base = static_cast<uint32_t>(vh.vertices().size());
    for (const UIVertex& v : verts) vh.vertices().push_back(v);
    for (uint32_t i : idx) vh.indices().push_back(base + i);
}

}  // namespace engine
