/*
 * Builds the meshes that draw sprites and plain textures inside a rectangle, and answers whether a
 * screen point hits an opaque part of a sprite. Setters store a value and mark the vertices dirty;
 * the mesh is produced later, when OnPopulateMesh reads those fields together with the current
 * rectangle. Image picks one of three generators there, while RawImage emits a single quad. Each
 * vertex carries a texture coordinate and its position within the whole rectangle, from 0 to 1.
 * The generators append to the vertex helper without clearing it, so OnPopulateMesh has to clear
 * it first.
 */
#include "engine/ui/Image.h"

#include "engine/render/Texture2D.h"
#include "engine/ui/RectTransform.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

void Image::SetSprite(std::shared_ptr<Sprite> s) {
    // Setting the same sprite again costs neither a mesh rebuild nor a layout pass, both of which
    // SetVerticesDirty asks for.
    if (s == sprite_) return;
    sprite_ = std::move(s);
    SetVerticesDirty();
}
void Image::SetType(Type t) {
    type_ = t;
    SetVerticesDirty();
}
void Image::SetFillMethod(FillMethod m) {
    fillMethod_ = m;
    SetVerticesDirty();
}
void Image::SetFillAmount(float v) {
    // Clamping comes before the comparison, so 1.7 on an already full image counts as unchanged.
    v = std::clamp(v, 0.0f, 1.0f);
    if (v == fillAmount_) return;
    fillAmount_ = v;
    SetVerticesDirty();
}
void Image::SetFillClockwise(bool v) {
    fillClockwise_ = v;
    SetVerticesDirty();
}
void Image::SetFillOrigin(int v) {
    fillOrigin_ = v;
    SetVerticesDirty();
}
void Image::SetFillCenter(bool v) {
    fillCenter_ = v;
    SetVerticesDirty();
}
void Image::SetPreserveAspect(bool v) {
    preserveAspect_ = v;
    SetVerticesDirty();
}
void Image::SetPixelsPerUnitMultiplier(float v) {
    // The multiplier divides the borders and the preferred size, so it is kept above zero.
    ppuMultiplier_ = std::max(0.01f, v);
    SetVerticesDirty();
}

void Image::SetNativeSize() {
    auto* rt = rectTransform();
    if (!rt || !sprite_) return;
    // Both anchors go to the same point first, so that the size delta is the size itself and not
    // an offset from a stretched parent.
    rt->SetAnchors(rt->anchorMin(), rt->anchorMin());
    rt->SetSizeDelta(sprite_->size());
}

const Texture* Image::mainTexture() const {
    if (sprite_ && sprite_->texture()) return sprite_->texture();
    return Graphic::mainTexture();
}

void Image::OnPopulateMesh(VertexHelper& vh) {
    vh.Clear();
    RectTransform* rt = rectTransform();
    if (!rt) return;
    Rect r = rt->rect();
    // Without a sprite the base class's fill serves every type but Filled, whose partial shape
    // replaces it.
    if (!sprite_) {
        Graphic::OnPopulateMesh(vh);
        if (type_ == Type::Filled) {
            vh.Clear();
            GenerateFilled(vh, r);
        }
        return;
    }
    switch (type_) {
        case Type::Sliced:
        case Type::Tiled:
            // With no border there is nothing to keep at a fixed size, so one quad does, and
            // preserveAspect_ then applies.
            if (sprite_->hasBorder())
                GenerateSliced(vh, r);
            else
                GenerateSimple(vh, r);
            break;
        case Type::Filled:
            GenerateFilled(vh, r);
            break;
        default:
            GenerateSimple(vh, r);
            break;
    }
}

namespace {
// Appends a rectangle from its low corner p0 to its high corner p1, going up the left side and
// down the right. Indices are relative to the vertices already present, which lets GenerateSliced
// call this repeatedly on one mesh.
void Quad(VertexHelper& vh, glm::vec2 p0, glm::vec2 p1, glm::vec2 uv0, glm::vec2 uv1, glm::vec2 n0,
          glm::vec2 n1, const Color& c) {
    int s = vh.currentVertCount();
    vh.AddVert({p0.x, p0.y, 0}, c, {uv0.x, uv0.y}, {n0.x, n0.y});
    vh.AddVert({p0.x, p1.y, 0}, c, {uv0.x, uv1.y}, {n0.x, n1.y});
    vh.AddVert({p1.x, p1.y, 0}, c, {uv1.x, uv1.y}, {n1.x, n1.y});
    vh.AddVert({p1.x, p0.y, 0}, c, {uv1.x, uv0.y}, {n1.x, n0.y});
    vh.AddTriangle(s, s + 1, s + 2);
    vh.AddTriangle(s + 2, s + 3, s);
}
}  // namespace

void Image::GenerateSimple(VertexHelper& vh, const Rect& rect) {
    Rect r = rect;
    // The height checks guard the two divisions below. A 200x100 sprite (ratio 2) in a 100x100
    // rectangle gets h = 50 and moves up by 25, so it stays centred.
    if (preserveAspect_ && sprite_ && sprite_->rect().height > 0 && r.height > 0) {
        float spriteRatio = sprite_->rect().width / sprite_->rect().height;
        float rectRatio = r.width / r.height;
        if (spriteRatio > rectRatio) {
            float h = r.width / spriteRatio;
            r.y += (r.height - h) * 0.5f;
            r.height = h;
        } else {
            float w = r.height * spriteRatio;
            r.x += (r.width - w) * 0.5f;
            r.width = w;
        }
    }
    glm::vec4 uv = sprite_ ? sprite_->outerUV() : glm::vec4(0, 0, 1, 1);
    Quad(vh, r.min(), r.max(), {uv.x, uv.y}, {uv.z, uv.w}, {0, 0}, {1, 1}, color());
}

void Image::GenerateSliced(VertexHelper& vh, const Rect& r) {
    glm::vec4 outer = sprite_->outerUV(), inner = sprite_->innerUV();
    glm::vec4 b = sprite_->border() / ppuMultiplier_;  // left, bottom, right, top
    // Borders larger than the rectangle shrink proportionally, like a pill that gets too small.
    float sx = b.x + b.z > r.width && b.x + b.z > 0 ? r.width / (b.x + b.z) : 1.0f;
    float sy = b.y + b.w > r.height && b.y + b.w > 0 ? r.height / (b.y + b.w) : 1.0f;
    // Borders of 30 left and 30 right in a width of 40 give sx = 40/60: each becomes 20 and no
    // middle column is left. The texture cuts stay the same, so the corners are squeezed, not
    // cropped.
    b.x *= sx;
    b.z *= sx;
    b.y *= sy;
    b.w *= sy;
    // Four cuts per axis bound three columns and three rows; the same index in us and vs is the
    // matching cut in the texture.
    float xs[4] = {r.x, r.x + b.x, r.xMax() - b.z, r.xMax()};
    float ys[4] = {r.y, r.y + b.y, r.yMax() - b.w, r.yMax()};
    float us[4] = {outer.x, inner.x, inner.z, outer.z};
    float vs[4] = {outer.y, inner.y, inner.w, outer.w};
    Color c = color();
    for (int x = 0; x < 3; ++x) {
        for (int y = 0; y < 3; ++y) {
            if (!fillCenter_ && x == 1 && y == 1) continue;
            // Cells without area, as on a side with no border, add no vertices.
            if (xs[x + 1] - xs[x] <= 0 || ys[y + 1] - ys[y] <= 0) continue;
            // Measured against the whole rectangle and not the cell, so the values run on unbroken
            // across the nine quads.
            glm::vec2 n0((xs[x] - r.x) / std::max(1e-5f, r.width), (ys[y] - r.y) / std::max(1e-5f, r.height));
            glm::vec2 n1((xs[x + 1] - r.x) / std::max(1e-5f, r.width),
                         (ys[y + 1] - r.y) / std::max(1e-5f, r.height));
            Quad(vh, {xs[x], ys[y]}, {xs[x + 1], ys[y + 1]}, {us[x], vs[y]}, {us[x + 1], vs[y + 1]}, n0, n1,
                 c);
        }
    }
}

void Image::GenerateFilled(VertexHelper& vh, const Rect& r) {
    if (fillAmount_ <= 0.001f) return;
    glm::vec4 uv = sprite_ ? sprite_->outerUV() : glm::vec4(0, 0, 1, 1);
    Color c = color();
    // Gives the texture coordinate and the 0 to 1 position of a point, so a partial fill crops the
    // picture instead of squeezing it.
    auto uvAt = [&](glm::vec2 p) {
        glm::vec2 n((p.x - r.x) / std::max(1e-5f, r.width), (p.y - r.y) / std::max(1e-5f, r.height));
        return std::pair{glm::vec2(uv.x + (uv.z - uv.x) * n.x, uv.y + (uv.w - uv.y) * n.y), n};
    };
    if (fillMethod_ == FillMethod::Horizontal || fillMethod_ == FillMethod::Vertical) {
        glm::vec2 p0 = r.min(), p1 = r.max();
        if (fillMethod_ == FillMethod::Horizontal) {
            // With width 200 and amount 0.25, origin 1 keeps the rightmost 50 units; any other
            // origin keeps the leftmost 50.
            if (fillOrigin_ == 1)
                p0.x = r.xMax() - r.width * fillAmount_;
            else
                p1.x = r.x + r.width * fillAmount_;
        } else {
            if (fillOrigin_ == 1)
                p0.y = r.yMax() - r.height * fillAmount_;
            else
                p1.y = r.y + r.height * fillAmount_;
        }
        auto [uv0, n0] = uvAt(p0);
        auto [uv1, n1] = uvAt(p1);
        Quad(vh, p0, p1, uv0, uv1, n0, n1, c);
        return;
    }
    // Radial fills: a fan from the centre (rect centre, an edge middle or a corner) sweeping the fill angle.
    glm::vec2 centre = r.center();
    float start = 0, total = glm::two_pi<float>();
    const float hp = glm::half_pi<float>(), pi = glm::pi<float>();
    if (fillMethod_ == FillMethod::Radial360) {
        const float starts[4] = {-hp, 0, hp, pi};  // bottom, right, top, left
        // SetFillOrigin stores any integer, so the index is clamped before it reaches the tables.
        start = starts[std::clamp(fillOrigin_, 0, 3)];
    } else if (fillMethod_ == FillMethod::Radial180) {
        total = pi;
        const glm::vec2 centres[4] = {
            {r.center().x, r.y}, {r.x, r.center().y}, {r.center().x, r.yMax()}, {r.xMax(), r.center().y}};
        const float starts[4] = {pi, hp, 0, -hp};
        int o = std::clamp(fillOrigin_, 0, 3);
        centre = centres[o];
        // Counter-clockwise covers the same half from its other end: for the bottom origin,
        // clockwise runs from pi down to 0 and counter-clockwise from 0 up to pi.
        start = fillClockwise_ ? starts[o] : starts[o] - pi;
    } else {
        total = hp;
        const glm::vec2 centres[4] = {{r.x, r.y}, {r.x, r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.y}};
        const float startsCw[4] = {hp, 0, -hp, pi};
        int o = std::clamp(fillOrigin_, 0, 3);
        centre = centres[o];
        start = fillClockwise_ ? startsCw[o] : startsCw[o] - hp;
    }
    const float sweep = total * fillAmount_;
    const float turn = fillClockwise_ ? -1.0f : 1.0f;  // clockwise turns towards smaller angles
    // Point where the ray from the centre at angle a leaves the rectangle.
    auto edge = [&](float a) {
        glm::vec2 d(std::cos(a), std::sin(a));
        float t = 1e9f;
        // The nearest side the ray faces wins. The small thresholds matter when the centre lies on
        // an edge: sin(pi) in floats is slightly off zero, and dividing the zero distance to that
        // edge by it would collapse the ray onto the centre.
        if (d.x > 1e-6f) t = std::min(t, (r.xMax() - centre.x) / d.x);
        if (d.x < -1e-6f) t = std::min(t, (r.x - centre.x) / d.x);
        if (d.y > 1e-6f) t = std::min(t, (r.yMax() - centre.y) / d.y);
        if (d.y < -1e-6f) t = std::min(t, (r.y - centre.y) / d.y);
        if (t > 1e8f) t = 0;
        return centre + d * t;
    };
    // The outline between the start and end rays runs along the rectangle's edges, so the fan needs
    // only the two ray ends and every corner swept on the way (in sweep order).
    float stops[6] = {0};
    // Slot 0 is the start ray; with up to four corners and the end ray, the six slots suffice.
    int stopCount = 1;
    const glm::vec2 corners[4] = {r.min(), {r.x, r.yMax()}, r.max(), {r.xMax(), r.y}};
    for (const glm::vec2& corner : corners) {
        glm::vec2 d = corner - centre;
        if (glm::length(d) < 1e-4f) continue;  // the fan's own centre
        // Angle travelled from the start ray in the turning direction. On a square with Radial360
        // from the bottom, clockwise, the bottom-left corner is at (-3pi/4 + pi/2) * -1 = pi/4. A
        // fill of 0.25 sweeps pi/2, so only that corner is kept.
        float along = std::fmod((std::atan2(d.y, d.x) - start) * turn, glm::two_pi<float>());
        // fmod keeps the sign of its input, so negative results are wrapped into one full turn.
        if (along < 0) along += glm::two_pi<float>();
        // Corners on either end ray are dropped, since they would only add triangles with no area.
        if (along <= 1e-4f || along >= sweep - 1e-4f) continue;
        int at = stopCount++;  // insertion in sweep order (at most four corners)
        for (; at > 1 && stops[at - 1] > along; --at) stops[at] = stops[at - 1];
        stops[at] = along;
    }
    stops[stopCount++] = sweep;

    auto [cuv, cn] = uvAt(centre);
    int ci = vh.currentVertCount();
    vh.AddVert({centre.x, centre.y, 0}, c, cuv, cn);
    for (int i = 0; i < stopCount; ++i) {
        glm::vec2 p = edge(start + turn * stops[i]);
        auto [puv, pn] = uvAt(p);
        vh.AddVert({p.x, p.y, 0}, c, puv, pn);
        // Vertex ci is the centre and stop i is vertex ci + i + 1, so each triangle joins the
        // centre to the previous and current stops; the first stop has no predecessor.
        if (i > 0) vh.AddTriangle(ci, ci + i, ci + i + 1);
    }
}

bool Image::IsRaycastLocationValid(glm::vec2 screenPoint, const Camera* eventCamera) {
    // With no threshold or no pixels to read, the alpha test does not refuse the point.
    if (alphaThreshold_ <= 0 || !sprite_ || !sprite_->texture()) return true;
    RectTransform* rt = rectTransform();
    glm::vec2 local;
    if (!rt || !RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, screenPoint, eventCamera, local))
        return false;
    Rect r = rt->rect();
    float nx = (local.x - r.x) / std::max(1e-5f, r.width), ny = (local.y - r.y) / std::max(1e-5f, r.height);
    const Rect& sr = sprite_->rect();
    // The position in the rectangle is scaled to the sprite's area of its texture: a quarter of
    // the way across a sprite 64 pixels wide starting at x = 128 reads column 144.
    Color c = sprite_->texture()->GetPixel(static_cast<int>(sr.x + nx * sr.width),
                                           static_cast<int>(sr.y + ny * sr.height));
    return c.a >= alphaThreshold_;
}

void RawImage::SetTexture(std::shared_ptr<Texture> t) {
    texture_ = std::move(t);
    SetVerticesDirty();
}

void RawImage::SetUvRect(const Rect& r) {
    uvRect_ = r;
    SetVerticesDirty();
}

const Texture* RawImage::mainTexture() const {
    // Without a texture of its own it falls back to the base class's choice.
    return texture_ ? texture_.get() : Graphic::mainTexture();
}

void RawImage::OnPopulateMesh(VertexHelper& vh) {
    vh.Clear();
    RectTransform* rt = rectTransform();
    if (!rt) return;
    Rect r = rt->rect();
    // The uv rectangle selects the part of the texture stretched over the whole rectangle; its
    // default of 0, 0, 1, 1 shows all of it.
    Quad(vh, r.min(), r.max(), uvRect_.min(), uvRect_.max(), {0, 0}, {1, 1}, color());
}

}  // namespace engine
